// SPDX-License-Identifier: GPL-3.0-or-later
// The display window at 100 % and 400 %: one data step from the click to the
// repainted scaled window, and the processor time of a running scroll of the
// stop name (a share of one core over wall-clock time, as the counter "cpu_%").
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "elements/ChimeiCtl_DX.h"
#include "operation/AppState.h"
#include "operation/Form1.h"
#include "operation/Hy3Format.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "settings/frmOption.h"

using k72::appState;

namespace {

double cpuMs() { return bench::clockMs(CLOCK_PROCESS_CPUTIME_ID); }
using bench::click;

// Until the window and, when scaled, its stage have painted what changed.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A started program with a 301-row route set from section 1 (every cell holds a fare).
struct RouteProgram {
    QTemporaryDir dir;
    k72::Program program;
    bool ok = false;

    RouteProgram() {
        platform::setPauseHook([](int) {});
        QList<hy3::Record> rows;
        for (int r = 1; r <= 301; ++r) {
            hy3::Record rec;
            rec.name =
                platform::toCp932(r % 2 ? QStringLiteral("中央駅前北口広場") : QStringLiteral("市民病院前東入口"));
            rec.ticketNo = int16_t(r);
            for (int i = 0; i < hy3::kDataColumns; ++i) rec.cols[size_t(i)] = int16_t(100 + 10 * ((r + i) % 90));
            rows.append(rec);
        }
        QFile f(dir.filePath(QStringLiteral("1.hy3")));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(hy3::encodeFile(rows));
        f.close();
        program.endProgram = [] {};
        program.start();
        program.options()->Text2[0]->setText(dir.path());
        frmCtl* panel = program.panel();
        for (int k : {10, 1, 11, 1}) panel->CommandButton1_Click(k);
        click(panel->Command1[1]);
        ok = appState().RowCount == 301 && panel->Command2[1]->isEnabled();
    }
    ~RouteProgram() { platform::setPauseHook({}); }
};

void BM_StepAtScale(benchmark::State& state) {
    RouteProgram run;
    if (!run.ok) {
        state.SkipWithError("route not set");
        return;
    }
    Form1* display = run.program.display();
    display->setDisplayScale(int(state.range(0)));
    settle();
    for (auto _ : state) {
        if (appState().CurrentRow >= 300) {
            state.PauseTiming();
            appState().CurrentRow = 0;
            state.ResumeTiming();
        }
        click(run.program.panel()->Command2[1]);
        settle();  // the stage and the window paint what changed
    }
}
BENCHMARK(BM_StepAtScale)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The processor time of the whole process (all its threads) while the name scrolls.
// Args: scale, Speed. Speed 5 is the element's default; at 200 the strip moves every frame.
void BM_ScrollCpuAtScale(benchmark::State& state) {
    Form1 display;
    display.setDisplayScale(int(state.range(0)));
    display.show();
    display.ChimeiCtl->setSpeed(int16_t(state.range(1)));
    display.ChimeiCtl->setScrollStartWait(0);
    display.ChimeiCtl->SetChimei(QStringLiteral("県立中央病院前東口バス停留所"));
    settle();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        QEventLoop loop;
        QTimer::singleShot(1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuMs() - c0;
        wall += double(t.elapsed());
    }
    if (!display.ChimeiCtl->scrolling()) state.SkipWithError("the name did not scroll");
    state.counters["cpu_%"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_ScrollCpuAtScale)
    ->Args({1, 5})
    ->Args({4, 5})
    ->Args({1, 200})
    ->Args({4, 200})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
