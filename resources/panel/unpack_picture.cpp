// Build step: turns the committed panel PNG into raw 8-bit grey pixels (rows
// top to bottom, each padded to a multiple of 4 bytes, no header), so that the
// program shows the panel without starting an image decoder at start-up and
// holds a quarter of the bytes a 32-bit copy would. The panel is drawn in
// greys only; a picture with any other colour is refused.
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE.png OUT.gray8\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    const qsizetype stride = (image.width() + 3) / 4 * 4;
    QByteArray pixels(stride * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) {
                std::fprintf(stderr, "%s: pixel (%d, %d) is not grey\n", argv[1], x, y);
                return 1;
            }
            pixels[y * stride + x] = char(qRed(c));
        }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(pixels) != pixels.size()) return 1;
    return out.flush() ? 0 : 1;
}
