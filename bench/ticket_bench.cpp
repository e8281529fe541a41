// Drawing the ticket preview at a step: the plug-in file read and checked,
// the ticket drawn with its barcode. It runs at every data step.
#include "bench_support.h"

#include <QFile>
#include <QImage>

#include "platform/QRB4Res.h"
#include "platform/TicketPlugin.h"
#include "platform/cp932.h"

namespace {

const QString kFull = QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP");

void BM_DrawSeiriken_FullSample(benchmark::State& state) {
    const QString path = kFull;
    const QByteArray stop = platform::toCp932(QStringLiteral("県立総合運動公園入口"));
    QImage image(224, 116, QImage::Format_RGB32);
    int16_t ticket = 1;
    for (auto _ : state) {
        image.fill(Qt::white);
        QRB4Res::QR4_DrawSeiriken(path, &image, stop, "12-20-2026", "07:05:00", 12, ticket, ticket, 0);
        ticket = int16_t(ticket % 50 + 1);
    }
}
BENCHMARK(BM_DrawSeiriken_FullSample)->Unit(benchmark::kMicrosecond);

void BM_ParsePlugin_FullSample(benchmark::State& state) {
    QFile f(kFull);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) benchmark::DoNotOptimize(QRB4Res::parseTicketPlugin(bytes));
}
BENCHMARK(BM_ParsePlugin_FullSample)->Unit(benchmark::kMicrosecond);

}  // namespace

K72_BENCHMARK_MAIN();
