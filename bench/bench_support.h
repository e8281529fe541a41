#pragma once
// main() for the benchmark programs: an offscreen QApplication with the
// program's fonts, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/fonts.h"

#define K72_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char** argv) {                                                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);                                                         \
        platform::installFonts();                                                             \
        ::benchmark::Initialize(&argc, argv);                                                 \
        ::benchmark::RunSpecifiedBenchmarks();                                                \
        ::benchmark::Shutdown();                                                              \
        return 0;                                                                             \
    }
