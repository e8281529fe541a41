// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: turns the committed panel PNG into raw 32-bit pixels (RGB32,
// rows top to bottom, no header), so that the program shows the panel without
// starting an image decoder at start-up.
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE.png OUT.rgb32\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    for (int y = 0; y < image.height(); ++y)
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4) < 0) return 1;
    return out.flush() ? 0 : 1;
}
