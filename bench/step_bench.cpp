// SPDX-License-Identifier: GPL-3.0-or-later
// One data step from the click on "データ送り" to the repainted display window,
// and the start-up to both windows shown against an empty Qt Widgets program:
// inside this process (the windows only) and as whole processes (launch,
// QApplication, fonts and windows), both measured in the same run.
#include "bench_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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

extern char** environ;

namespace {

double monotonicMs() { return bench::clockMs(CLOCK_MONOTONIC); }
using bench::click;

// Eight-cell stop names, a different one on each row.
const char16_t* const kNames[] = {u"中央駅前北口広場", u"市民病院前東入口", u"県庁舎前西交差点",
                                  u"大学正門前南広場", u"市役所前東口広場", u"総合運動公園入口"};

void BM_StepForward_ClickToRepaint(benchmark::State& state) {
    platform::setPauseHook([](int) {});  // the lamp test of the route setting takes no time
    QTemporaryDir dir;
    QList<hy3::Record> rows;
    for (int r = 1; r <= 301; ++r) {
        hy3::Record rec;
        rec.name = platform::toCp932(QString::fromUtf16(kNames[r % 6]));
        rec.ticketNo = int16_t(r);
        for (int i = 0; i < hy3::kDataColumns; ++i) rec.cols[size_t(i)] = int16_t(100 + 10 * ((r + i) % 90));
        rows.append(rec);
    }
    {
        QFile f(dir.filePath(QStringLiteral("1.hy3")));
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the fare file");
            return;
        }
        f.write(hy3::encodeFile(rows));
    }
    k72::Program program;
    program.endProgram = [] {};
    program.start();
    program.options()->Text2[0]->setText(dir.path());
    frmCtl* panel = program.panel();
    panel->CommandButton1_Click(10);  // "系統" 1, "区間" 1: every cell holds a fare
    panel->CommandButton1_Click(1);
    panel->CommandButton1_Click(11);
    panel->CommandButton1_Click(1);
    click(panel->Command1[1]);
    if (appState().RowCount != 301 || !panel->Command2[1]->isEnabled()) {
        state.SkipWithError("route not set");
        return;
    }
    Form1* display = program.display();
    display->repaint();
    for (auto _ : state) {
        if (appState().CurrentRow >= 300) {
            state.PauseTiming();
            appState().CurrentRow = 0;
            state.ResumeTiming();
        }
        click(panel->Command2[1]);
        display->repaint();
    }
    platform::setPauseHook({});
}
BENCHMARK(BM_StepForward_ClickToRepaint)->Unit(benchmark::kMicrosecond);

// In this process: the windows of K72 against one empty QWidget, alternately.
void BM_Startup_InProcess_K72VsEmptyWidget(benchmark::State& state) {
    double k72Ms = 0, emptyMs = 0;
    for (auto _ : state) {
        double t0 = monotonicMs();
        {
            QWidget w;
            w.show();
            QCoreApplication::processEvents();
            emptyMs += monotonicMs() - t0;
            state.PauseTiming();
        }
        state.ResumeTiming();
        t0 = monotonicMs();
        {
            k72::Program program;
            program.endProgram = [] {};
            program.start();
            QCoreApplication::processEvents();
            k72Ms += monotonicMs() - t0;
            state.PauseTiming();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["k72_ms"] = k72Ms / n;
    state.counters["empty_ms"] = emptyMs / n;
    state.counters["ratio"] = k72Ms / std::max(emptyMs, 1e-9);
}
BENCHMARK(BM_Startup_InProcess_K72VsEmptyWidget)->Unit(benchmark::kMillisecond)->Iterations(20);

// As whole processes: this program started again as a child that shows K72's
// windows or one empty QWidget and prints the moment they are shown.
constexpr const char* kChildVar = "K72_STEP_BENCH_CHILD";

double runChild(const char* self, const char* mode) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, kChildVar, strlen(kChildVar)) != 0) env.emplace_back(*e);
    env.push_back(std::string(kChildVar) + "=" + mode);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self), nullptr};
    const double start = monotonicMs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    char buf[64] = {};
    const ssize_t got = read(out[0], buf, sizeof buf - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0) return -1;
    return atof(buf) - start;
}

void BM_Startup_Process_K72VsEmptyWidget(benchmark::State& state) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("no path of this program");
        return;
    }
    double k72Ms = 0, emptyMs = 0;
    for (auto _ : state) {
        const double e = runChild(self, "empty");
        const double k = runChild(self, "k72");
        if (e < 0 || k < 0) {
            state.SkipWithError("child failed");
            return;
        }
        emptyMs += e;
        k72Ms += k;
    }
    const double n = double(state.iterations());
    state.counters["k72_ms"] = k72Ms / n;
    state.counters["empty_ms"] = emptyMs / n;
    state.counters["ratio"] = k72Ms / std::max(emptyMs, 1e-9);
}
BENCHMARK(BM_Startup_Process_K72VsEmptyWidget)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The child: K72 starts as its own main() does (QApplication, fonts, start-up);
// the empty program only shows a QWidget. It prints the moment the windows are
// shown and ends without tearing down.
bool k72BenchChildMain(int argc, char** argv) {
    const char* mode = getenv(kChildVar);
    if (!mode) return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> empty;
    std::unique_ptr<k72::Program> program;
    if (strcmp(mode, "k72") == 0) {
        platform::installFonts();
        program = std::make_unique<k72::Program>();
        program->endProgram = [] {};
        program->start();
    } else {
        empty = std::make_unique<QWidget>();
        empty->show();
    }
    QCoreApplication::processEvents();
    printf("%.3f\n", monotonicMs());
    fflush(stdout);
    _exit(0);
}

K72_BENCHMARK_MAIN()
