#pragma once
// main() for the benchmark programs: an offscreen QApplication with the
// program's fonts, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/fonts.h"

// A benchmark program that starts itself again as a child process defines this:
// it runs first, before the QApplication exists, and ends the program when it
// returns true.
bool k72BenchChildMain(int argc, char** argv) __attribute__((weak));

#define K72_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char** argv) {                                                         \
        if (k72BenchChildMain && k72BenchChildMain(argc, argv)) return 0;                     \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);                                                         \
        platform::installFonts();                                                             \
        ::benchmark::Initialize(&argc, argv);                                                 \
        ::benchmark::RunSpecifiedBenchmarks();                                                \
        ::benchmark::Shutdown();                                                              \
        return 0;                                                                             \
    }
