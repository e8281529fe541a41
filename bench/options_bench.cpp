// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: its creation at start-up (hidden, controls readable) and
// the first showing of each page, which is where its look is paid for.
#include "bench_support.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>

#include "settings/frmOption.h"

namespace {

void BM_OptionsDialog_CreateHidden(benchmark::State& state) {
    for (auto _ : state) {
        frmOption dlg;
        benchmark::DoNotOptimize(dlg.Combo2);
        state.PauseTiming();
        {
            frmOption* gone = &dlg;
            benchmark::DoNotOptimize(gone);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OptionsDialog_CreateHidden)->Unit(benchmark::kMillisecond);

void BM_OptionsDialog_ShowEveryPage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* dlg = new frmOption;
        state.ResumeTiming();
        dlg->show();
        for (QPushButton* page : dlg->Option1) {
            page->click();
            dlg->grab();
        }
        state.PauseTiming();
        delete dlg;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OptionsDialog_ShowEveryPage)->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN()
