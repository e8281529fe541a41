// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// main() for the benchmark programs: an offscreen QApplication with the
// program's fonts, then Google Benchmark; and the helpers they share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <ctime>

#include "platform/fonts.h"

namespace bench {

// A clock in milliseconds: CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID, ...
inline double clockMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A left-button click as the window system delivers it.
inline void click(QWidget* w) {
    const QPointF p = QRectF(w->rect()).center();
    const QPointF g = w->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

}  // namespace bench

// A benchmark program that starts itself again as a child process defines this:
// it runs first, before the QApplication exists, and ends the program when it
// returns true.
bool k72BenchChildMain(int argc, char** argv) __attribute__((weak));

#define K72_BENCHMARK_MAIN()                                                                         \
    int main(int argc, char** argv) {                                                                \
        if (k72BenchChildMain && k72BenchChildMain(argc, argv)) return 0;                            \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);                                                                \
        platform::installFonts();                                                                    \
        ::benchmark::Initialize(&argc, argv);                                                        \
        ::benchmark::RunSpecifiedBenchmarks();                                                       \
        ::benchmark::Shutdown();                                                                     \
        return 0;                                                                                    \
    }
