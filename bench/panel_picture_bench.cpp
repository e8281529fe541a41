// SPDX-License-Identifier: GPL-3.0-or-later
// A user panel picture of the largest size a panel may have (4096 x 4096 pixels) in each
// format: the first load (decode) with the peak memory it takes and the memory it keeps,
// and a later backlight click on the same state (the picture shown again).
#include "bench_support.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>

#include "panel/Backlight.h"

namespace {

// A resident-memory figure of this process from /proc/self/status, in MB.
double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Resets the peak resident memory (VmHWM) to the present figure.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

QString pictureFile(const QTemporaryDir& dir, const char* format, bool progressive) {
    QImage image(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    const QString path = dir.filePath(QStringLiteral("%1%2").arg(format, progressive ? "-progressive" : ""));
    QImageWriter writer(path, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return path;
}

void panelPicture(benchmark::State& state, const char* format, bool progressive) {
    QTemporaryDir dir;
    const QString path = pictureFile(dir, format, progressive);
    const double before = statusMb("VmRSS:");
    resetPeak();
    const double t0 = bench::clockMs(CLOCK_MONOTONIC);
    QPixmap shown = QPixmap::fromImage(mdlK72_000::loadPanelPicture(path).image);
    const double firstMs = bench::clockMs(CLOCK_MONOTONIC) - t0;
    const double peak = statusMb("VmHWM:") - before;
    const double kept = statusMb("VmRSS:") - before;
    if (shown.isNull()) state.SkipWithError("the picture did not load");
    for (auto _ : state) {
        shown = QPixmap::fromImage(mdlK72_000::loadPanelPicture(path).image);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["first_load_ms"] = firstMs;
    state.counters["peak_MB"] = peak;
    state.counters["kept_MB"] = kept;
}

void BM_PanelPictureJpeg(benchmark::State& state) { panelPicture(state, "jpeg", false); }
void BM_PanelPictureProgressiveJpeg(benchmark::State& state) { panelPicture(state, "jpeg", true); }
void BM_PanelPictureBmp(benchmark::State& state) { panelPicture(state, "bmp", false); }

}  // namespace

BENCHMARK(BM_PanelPictureJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelPictureProgressiveJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelPictureBmp)->Unit(benchmark::kMillisecond);

K72_BENCHMARK_MAIN();
