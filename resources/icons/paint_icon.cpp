// SPDX-License-Identifier: GPL-3.0-or-later
// Paints K72's icon: the scalable k72.svg and the hicolor PNG sizes from 48 px
// up, all from the one list of shapes below, so the picture and its renderings
// agree. The small sizes are a simpler drawing (paint_small_icons.py).
//
// The results are committed beside this program, so the build never runs it.
// To repaint them after a change here:
//   cmake -S . -B build -DK72_BUILD_ICON_PAINTER=ON && cmake --build build --target paint_icon
//   build/paint_icon resources/icons
//
// The picture, on a 256-unit square: the display's dark housing; above, the
// stop-name dot matrix showing "K72" in amber; below, two fare cells, each a
// light ticket-number strip over a grey face with three seven-segment digits
// in the display's lit colour over its unlit segments.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

namespace {

struct Shape {
    enum Kind { RoundRect, Circle, Polygon } kind;
    QColor color;
    QRectF rect;       // RoundRect, and Circle's bounding square
    double radius;     // RoundRect's corner radius
    QPolygonF points;  // Polygon
};

const QColor kHousing(0x2e, 0x2e, 0x2e);
const QColor kPanel(0x00, 0x00, 0x00);
const QColor kDotLit(0xff, 0x9f, 0x1c);
const QColor kDotUnlit(0x3a, 0x2c, 0x18);
const QColor kLabel(0xe8, 0xe8, 0xe8);
const QColor kLabelDigit(0x20, 0x20, 0x20);
const QColor kFace(0x50, 0x50, 0x50);
const QColor kSegLit(0xf8, 0xd2, 0x72);    // the digit element's default lit colour
const QColor kSegUnlit(0x66, 0x66, 0x66);  // unlit segments, darker than the display's for contrast

// "K72" in a 3 x 5 dot font, one column apart, centred on 21 x 5 dots.
const char* const kMatrix[5] = {
    ".....1.1.111.111.....", ".....1.1...1...1.....", ".....11...1..111.....",
    ".....1.1..1..1.......", ".....1.1..1..111.....",
};

// Segments a to g of each digit 0..9, as bits 0 to 6.
constexpr int kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

QPolygonF horizontal(double yc, double x0, double x1, double t) {
    return QPolygonF({{x0, yc},
                      {x0 + t / 2, yc - t / 2},
                      {x1 - t / 2, yc - t / 2},
                      {x1, yc},
                      {x1 - t / 2, yc + t / 2},
                      {x0 + t / 2, yc + t / 2}});
}

QPolygonF vertical(double xc, double y0, double y1, double t) {
    return QPolygonF({{xc, y0},
                      {xc + t / 2, y0 + t / 2},
                      {xc + t / 2, y1 - t / 2},
                      {xc, y1},
                      {xc - t / 2, y1 - t / 2},
                      {xc - t / 2, y0 + t / 2}});
}

// One digit in box r with strokes t: the unlit segments first (none when
// unlit is invalid), then the lit.
void addDigit(std::vector<Shape>& shapes, QRectF r, int digit, double t, QColor lit, QColor unlit) {
    const double g = t * 0.18;  // the gap where two segments meet
    const double xl = r.left() + t / 2, xr = r.right() - t / 2;
    const double yt = r.top() + t / 2, ym = r.center().y(), yb = r.bottom() - t / 2;
    const QPolygonF seg[7] = {
        horizontal(yt, xl + g, xr - g, t), vertical(xr, yt + g, ym - g, t), vertical(xr, ym + g, yb - g, t),
        horizontal(yb, xl + g, xr - g, t), vertical(xl, ym + g, yb - g, t), vertical(xl, yt + g, ym - g, t),
        horizontal(ym, xl + g, xr - g, t),
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s < 7; ++s) {
            const bool on = kDigitSegments[digit] & (1 << s);
            if (on == (pass == 1) && (on || unlit.isValid()))
                shapes.push_back({Shape::Polygon, on ? lit : unlit, {}, 0, seg[s]});
        }
}

std::vector<Shape> iconShapes() {
    std::vector<Shape> s;
    s.push_back({Shape::RoundRect, kHousing, QRectF(8, 20, 240, 216), 30, {}});
    s.push_back({Shape::RoundRect, kPanel, QRectF(20, 32, 216, 192), 18, {}});
    // Stop-name dot matrix.
    const double pitch = 9.6, dot = 7.0, left = 128 - pitch * 10 - dot / 2, top = 46;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 21; ++col) {
            const bool on = kMatrix[row][col] == '1';
            s.push_back({Shape::Circle,
                         on ? kDotLit : kDotUnlit,
                         QRectF(left + col * pitch, top + row * pitch, dot, dot),
                         0,
                         {}});
        }
    // Two fare cells: ticket numbers 1 and 2, fares 170 and 230.
    const int fares[2][3] = {{1, 7, 0}, {2, 3, 0}};
    for (int cell = 0; cell < 2; ++cell) {
        const double x = 30 + cell * 102;
        s.push_back({Shape::RoundRect, kLabel, QRectF(x, 110, 94, 26), 4, {}});
        addDigit(s, QRectF(x + 39, 113, 16, 20), cell + 1, 4, kLabelDigit, QColor());
        s.push_back({Shape::RoundRect, kFace, QRectF(x, 142, 94, 70), 4, {}});
        for (int d = 0; d < 3; ++d)
            addDigit(s, QRectF(x + 7 + d * 28.5, 150, 23, 54), fares[cell][d], 6.5, kSegLit, kSegUnlit);
    }
    return s;
}

QString svgNumber(double v) { return QString::number(v, 'f', 2).remove(QRegularExpression("\\.?0+$")); }

QString svg(const std::vector<Shape>& shapes) {
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- K72's icon, written by resources/icons/paint_icon.cpp -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
    for (const Shape& s : shapes) {
        const QString fill = s.color.name();
        switch (s.kind) {
            case Shape::RoundRect:
                out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                           .arg(svgNumber(s.rect.x()), svgNumber(s.rect.y()), svgNumber(s.rect.width()),
                                svgNumber(s.rect.height()), svgNumber(s.radius), fill);
                break;
            case Shape::Circle:
                out += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                           .arg(svgNumber(s.rect.center().x()), svgNumber(s.rect.center().y()),
                                svgNumber(s.rect.width() / 2), fill);
                break;
            case Shape::Polygon: {
                QStringList pts;
                for (const QPointF& p : s.points) pts << svgNumber(p.x()) + u',' + svgNumber(p.y());
                out += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(pts.join(u' '), fill);
                break;
            }
        }
    }
    return out + QStringLiteral("</svg>\n");
}

QImage render(const std::vector<Shape>& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);
    for (const Shape& s : shapes) {
        p.setBrush(s.color);
        switch (s.kind) {
            case Shape::RoundRect:
                p.drawRoundedRect(s.rect, s.radius, s.radius);
                break;
            case Shape::Circle:
                p.drawEllipse(s.rect);
                break;
            case Shape::Polygon:
                p.drawPolygon(s.points);
                break;
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::vector<Shape> shapes = iconShapes();
    QFile file(out.filePath(QStringLiteral("k72.svg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg(shapes).toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    // 16, 22, 24 and 32 px are drawn on the pixel grid by paint_small_icons.py.
    for (int size : {48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1").arg(size);
        const QString path = out.filePath(folder + QStringLiteral("/k72.png"));
        if (!out.mkpath(folder) || !render(shapes, size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
