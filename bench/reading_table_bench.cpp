// SPDX-License-Identifier: GPL-3.0-or-later
// The reading table at its bounds: loading a table file of the most phrases it takes, and
// applying it to an announcement (2 KB) of ordinary text and of the phrase with the
// longest reading repeated.
#include "bench_support.h"

#include <QFile>
#include <QTemporaryDir>

#include "announce/SpeechText.h"

namespace {

using announce::ReadingTable;

// A table file of a megabyte of short lines (more phrases than a table takes), of many lengths.
QString fullTable(const QTemporaryDir& dir) {
    QByteArray text;
    for (int i = 0; text.size() < ReadingTable::kMaxTableBytes - 200; ++i)
        text += (QString(i % 8, u'x') + QString::number(i) + u'\t' + QString::number(i) + u'\n').toUtf8();
    const QString path = dir.filePath(QStringLiteral("readings.txt"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

void BM_ReadingTableLoadFull(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = fullTable(dir);
    int size = 0;
    for (auto _ : state) {
        ReadingTable table;
        table.load(path);
        size = table.size();
    }
    state.counters["phrases"] = size;
}

void BM_ReadingTableApplyFull(benchmark::State& state) {
    QTemporaryDir dir;
    ReadingTable table;
    table.load(fullTable(dir));
    QString announcement;
    while (announcement.size() < 2048)
        announcement += QStringLiteral("次は、xxx1234前です。お降りの方はお知らせください。");
    for (auto _ : state) benchmark::DoNotOptimize(table.apply(announcement, true));
}

void BM_ReadingTableApplyLongestReading(benchmark::State& state) {
    ReadingTable table;
    table.add(QStringLiteral("あ"), QString(ReadingTable::kMaxReadingLength, u'い'));
    const QString announcement(2048, u'あ');
    qsizetype out = 0;
    for (auto _ : state) out = table.apply(announcement, true).size();
    state.counters["characters_out"] = double(out);
}

}  // namespace

BENCHMARK(BM_ReadingTableLoadFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingTableApplyFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingTableApplyLongestReading)->Unit(benchmark::kMillisecond);

K72_BENCHMARK_MAIN();
