// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a stop name, and the processor time a running scroll costs.
#include "bench_support.h"

#include <sys/resource.h>
#include <QEventLoop>
#include <QTimer>

#include "elements/ChimeiCtl_DX.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void drawName(benchmark::State& state, const QString& name, int prefixMode) {
    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    w.setTsugiwaMode(int16_t(prefixMode));
    w.show();
    // Cells are rendered when painted: the grab paints the frame as the screen would.
    for (auto _ : state) {
        w.SetChimei(name);
        benchmark::DoNotOptimize(w.grab());
    }
}

void BM_SetChimei_EightCells(benchmark::State& state) { drawName(state, QStringLiteral("中央駅前北口広場"), 0); }
BENCHMARK(BM_SetChimei_EightCells)->Unit(benchmark::kMicrosecond);

void BM_SetChimei_EightCellsWithPrefix(benchmark::State& state) { drawName(state, QStringLiteral("市民病院前広"), 1); }
BENCHMARK(BM_SetChimei_EightCellsWithPrefix)->Unit(benchmark::kMicrosecond);

void BM_SetChimei_TwentyCells(benchmark::State& state) {
    drawName(state, QStringLiteral("県立中央病院前北口バスターミナル東西線"), 0);
}
BENCHMARK(BM_SetChimei_TwentyCells)->Unit(benchmark::kMicrosecond);

// Glyphs never seen before: each name is written on the scratch and read back.
void BM_SetChimei_EightNewGlyphs(benchmark::State& state) {
    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    w.show();
    char16_t c = 0x4E00;  // a run of CJK ideographs
    for (auto _ : state) {
        QString name;
        for (int k = 0; k < 8; ++k) name += QChar(c++);
        if (c > 0x9F00) c = 0x4E00;
        w.SetChimei(name);
        benchmark::DoNotOptimize(w.grab());
    }
}
BENCHMARK(BM_SetChimei_EightNewGlyphs)->Unit(benchmark::kMicrosecond);

// The longest name a fare file holds (65535 bytes): the layout, and the frame's first paint.
void BM_SetChimei_LongestName(benchmark::State& state) {
    const QString kanji = QStringLiteral("中央駅前北口広場東西南市役所病院県立");
    QString name;
    for (int k = 0; k < 32767; ++k) name += kanji[k % kanji.size()];
    name += u'A';
    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    w.show();
    for (auto _ : state) {
        w.SetChimei(name);
        benchmark::DoNotOptimize(w.grab());
    }
}
BENCHMARK(BM_SetChimei_LongestName)->Unit(benchmark::kMillisecond);

// A long name scrolling at the panel's default speed for ten seconds of real time.
void BM_ScrollTenSecondsCpu(benchmark::State& state) {
    for (auto _ : state) {
        ChimeiCtl_DX w;
        w.show();
        w.SetChimei(QStringLiteral("県立中央病院前北口バスターミナル"));
        const double before = cpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(10000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const double used = cpuSeconds() - before;
        state.counters["cpu_percent"] = 100.0 * used / 10.0;
        state.counters["steps"] = double(w.scrollSteps());
        w.SetChimei(QStringLiteral("港"));
    }
}
BENCHMARK(BM_ScrollTenSecondsCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

K72_BENCHMARK_MAIN();
