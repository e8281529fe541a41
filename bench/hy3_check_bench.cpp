// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 check over 1000 route files, as the command runs by default: the sample route, and
// routes of the full 301 stops.
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "check.h"
#include "glyphs.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"

namespace {

QByteArray fullRoute() {
    QList<hy3::Record> records(301);
    for (int r = 0; r < 301; ++r) {
        records[r].name = platform::toCp932(QStringLiteral("停留所第%1番前").arg(r + 1));
        records[r].ticketNo = qint16(r + 1);
        // Row r fills columns 0 to r, at most 50 of them, and the fare falls by 10 per column: row
        // 2 gets 170, 160, 150. The highest, row 300 in column 0, is 3150 and fits qint16.
        for (int c = 0; c < 50 && c <= r; ++c) records[r].cols[c] = qint16(150 + 10 * (r - c));
    }
    return hy3::encodeFile(records);
}

void BM_Check1000Files(benchmark::State& state) {
    QByteArray bytes;
    if (state.range(0) == 0) {
        QFile sample(QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3"));
        if (sample.open(QIODevice::ReadOnly)) bytes = sample.readAll();
    } else {
        bytes = fullRoute();
    }
    // The copies are written before the timed loop, so their creation is not measured; the folder
    // is deleted when the function returns.
    QTemporaryDir dir;
    QStringList files;
    for (int i = 1; i <= 1000; ++i) {
        files << dir.filePath(QStringLiteral("%1.hy3").arg(i));
        QFile f(files.back());
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // Built once, outside the timing. The lambda below holds it by reference, so it must outlive
    // every checkFile call.
    const hy3::glyphs::Faces faces;
    hy3::check::Options options;
    options.glyphs = [&faces](char32_t c) { return faces.missing(c); };
    for (auto _ : state) {
        qsizetype findings = 0;
        for (const QString& file : files) findings += hy3::check::checkFile(file, options).size();
        benchmark::DoNotOptimize(findings);
    }
    // Counts 1000 files per iteration, which makes the reported rate files per second.
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_Check1000Files)->Arg(0)->Arg(1)->ArgName("full")->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
