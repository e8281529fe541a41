// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an announcement file of one 100 MB line: the code page 932 decoding and the
// record split that a route setting runs before it reads the fare data.
#include "announce/mdlR_Tape.h"
#include "bench_support.h"
#include "platform/cp932.h"

namespace {

QByteArray oneLongLine(bool quoted) {
    const QByteArray unit = platform::toCp932(QStringLiteral("次は市役所前です、ｼﾔｸｼｮﾏｴ"));
    QByteArray bytes = quoted ? "\"" : "";
    bytes.reserve(100 << 20);
    while (bytes.size() < (100 << 20)) bytes += unit;
    return bytes + (quoted ? "\",1,2\r\n" : ",1,2\r\n");
}

void BM_Decode100MB(benchmark::State& state) {
    const QByteArray bytes = oneLongLine(false);
    for (auto _ : state) benchmark::DoNotOptimize(platform::fromCp932(bytes).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode100MB)->Unit(benchmark::kMillisecond);

void BM_ParseTapeFileOneLine100MB(benchmark::State& state) {
    const QByteArray bytes = oneLongLine(state.range(0) != 0);
    for (auto _ : state) {
        mdlR_Tape::TapeTable table;
        benchmark::DoNotOptimize(mdlR_Tape::ParseTapeFile(bytes, table));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseTapeFileOneLine100MB)->Arg(0)->Arg(1)->ArgName("quoted")->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
