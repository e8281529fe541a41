// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 chart of a 50-stop route with 50 ticket numbers, every cell a fare: the chart drawn
// into SVG and into PNG in this process, and the hy3 program run whole for each, against
// the same program run to print its version (its start and end alone).
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "bench_support.h"
#include "chart.h"
#include "chartdraw.h"
#include "operation/Hy3Format.h"

namespace {

QList<hy3::Record> fiftyStops() {
    QList<hy3::Record> records(50);
    for (int r = 0; r < 50; ++r) {
        records[r].name = QByteArray("\x92\xe2\x97\xaf\x8f\x8a") + QByteArray::number(r + 1);  // 停留所N
        records[r].ticketNo = qint16(r + 1);
        for (int c = 0; c <= r; ++c) records[r].cols[size_t(c)] = qint16(150 + 30 * (r - c));
    }
    return records;
}

struct Route {
    QTemporaryDir dir;
    QString file = dir.filePath("50.hy3");
    Route() {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(hy3::encodeFile(fiftyStops()));
    }
};

const Route& route() {
    static const Route r;
    return r;
}

void BM_ChartSvgInProcess(benchmark::State& state) {
    const hy3::chart::Chart c = hy3::chart::build(fiftyStops(), QStringLiteral("50"));
    qint64 bytes = 0;
    for (auto _ : state) bytes = hy3::chart::toSvg(c).size();
    state.counters["kb"] = double(bytes) / 1024;
}

void BM_ChartPngInProcess(benchmark::State& state) {
    const hy3::chart::Chart c = hy3::chart::build(fiftyStops(), QStringLiteral("50"));
    qint64 bytes = 0;
    for (auto _ : state) bytes = hy3::chart::toPng(c).size();
    state.counters["kb"] = double(bytes) / 1024;
}

// The hy3 program from its start to its end.
void runHy3(benchmark::State& state, const QStringList& args) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start(QStringLiteral(K72_BINARY_DIR "/hy3"), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("hy3 failed");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_Hy3Version(benchmark::State& state) { runHy3(state, {"--version"}); }
void BM_Hy3ChartSvg(benchmark::State& state) {
    runHy3(state, {"chart", route().file, "--out", route().dir.filePath("50.svg")});
}
void BM_Hy3ChartPng(benchmark::State& state) {
    runHy3(state, {"chart", route().file, "--out", route().dir.filePath("50.png")});
}

BENCHMARK(BM_ChartSvgInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPngInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hy3Version)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hy3ChartSvg)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hy3ChartPng)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
