// SPDX-License-Identifier: GPL-3.0-or-later
// Redraw cost of the seven-segment digit element: one fare cell, and the
// fifty fare cells of one data step.
#include <memory>
#include <vector>

#include "bench_support.h"
#include "elements/R_Degit.h"

namespace {

void BM_OneCellRedraw(benchmark::State& state) {
    R_Degit cell;
    cell.setDegitStyle(1);
    int16_t fare = 100;
    for (auto _ : state) {
        cell.setValue(fare);
        fare = fare >= 990 ? int16_t(100) : int16_t(fare + 10);
        benchmark::DoNotOptimize(cell.image().constBits());
    }
}
BENCHMARK(BM_OneCellRedraw);

void BM_FiftyCellsDataStep(benchmark::State& state) {
    std::vector<std::unique_ptr<R_Degit>> cells;
    for (int i = 0; i < 50; ++i) {
        cells.push_back(std::make_unique<R_Degit>());
        cells.back()->setDegitStyle(1);
    }
    int step = 0;
    for (auto _ : state) {
        // A step's row: zeros (blank) before the section, fares after it.
        for (int i = 0; i < 50; ++i) cells[i]->setValue(i < step % 20 ? int16_t(0) : int16_t(150 + 10 * i + step % 7));
        ++step;
        benchmark::DoNotOptimize(cells[49]->image().constBits());
    }
}
BENCHMARK(BM_FiftyCellsDataStep)->Unit(benchmark::kMicrosecond);

}  // namespace

K72_BENCHMARK_MAIN();
