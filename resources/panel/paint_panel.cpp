// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the built-in panel picture (panel.png, 621 x 330) of the display window.
//
// The picture is committed beside this program, so the build never runs it.
// To repaint it after a change here:
//   cmake -S . -B build -DK72_BUILD_PANEL_PAINTER=ON && cmake --build build --target paint_panel
//   QT_QPA_PLATFORM=offscreen build/paint_panel resources/panel/panel.png
//
// Layout: a light grey margin around a black panel with rounded corners; above,
// the "次は" arrow and the grey field under the stop-name element; below, five
// rows of ten cells in white lines, each cell a black strip for its ticket-number
// label over a grey strip with four unlit seven-segment digits; left of the grid
// a narrow column with "整理券", "運" and "賃".
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "platform/color.h"
#include "platform/fonts.h"

namespace {

constexpr int kWidth = 621;
constexpr int kHeight = 330;
constexpr int kColumnLeft[10] = {49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
constexpr int kCellTop[5] = {127, 167, 206, 245, 284};
constexpr int kLabelTop[5] = {111, 150, 189, 228, 268};
constexpr int kCellW = 52;
constexpr int kCellH = 20;
constexpr int kDigitW = 13;

const QColor kMargin = platform::fromBgr(0xC0C0C0);
const QColor kPanel = platform::fromBgr(0x000000);
const QColor kLine = platform::fromBgr(0xFFFFFF);
const QColor kNameField = platform::fromBgr(0x404040);  // the stop-name element's own background
const QColor kCellFace = platform::fromBgr(0x808080);   // the digit elements' background
const QColor kUnlit = platform::fromBgr(0x969696);      // their unlit segments

// Grid lines run through the middle of the gaps between rows and columns.
constexpr int kGridLeft = 47;
constexpr int kColumnBoxLeft = 25;
constexpr int kGridRight = 596;
constexpr int kGridTop = 110;
constexpr int kGridBottom = 304;

QFont font(int px, bool bold) {
    QFont f = platform::designFont(platform::kMsGothic, 9, bold);
    f.setPixelSize(px);
    return f;
}

// An unlit "8": seven bars, two pixels thick, in a 13 x 20 digit position.
void paintUnlitEight(QPainter& p, int x, int y) {
    const QRect bars[] = {
        {x + 3, y + 1, 7, 2},  {x + 3, y + 9, 7, 2},   {x + 3, y + 17, 7, 2},  // a, g, d
        {x + 1, y + 3, 2, 6},  {x + 10, y + 3, 2, 6},                          // f, b
        {x + 1, y + 11, 2, 6}, {x + 10, y + 11, 2, 6},                         // e, c
    };
    for (const QRect& r : bars) p.fillRect(r, kUnlit);
}

void paintArrow(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(41, 26);
    arrow.lineTo(94, 26);
    arrow.lineTo(111, 52.5);
    arrow.lineTo(94, 79);
    arrow.lineTo(41, 79);
    arrow.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.restore();
    p.setPen(kLine);
    p.setFont(font(22, true));
    p.drawText(QRect(43, 26, 56, 53), Qt::AlignCenter, QStringLiteral("次は"));
}

void paintGrid(QPainter& p) {
    p.setPen(kLine);
    // Outer frame including the narrow column on the left.
    p.drawLine(kColumnBoxLeft, kGridTop, kGridRight, kGridTop);
    p.drawLine(kColumnBoxLeft, kGridBottom, kGridRight, kGridBottom);
    p.drawLine(kColumnBoxLeft, kGridTop, kColumnBoxLeft, kGridBottom);
    p.drawLine(kGridRight, kGridTop, kGridRight, kGridBottom);
    p.drawLine(kGridLeft, kGridTop, kGridLeft, kGridBottom);
    for (int r = 0; r + 1 < 5; ++r) {
        const int y = (kCellTop[r] + kCellH + kLabelTop[r + 1] - 1) / 2;
        p.drawLine(kGridLeft, y, kGridRight, y);
    }
    for (int c = 0; c + 1 < 10; ++c) {
        const int x = (kColumnLeft[c] + kCellW + kColumnLeft[c + 1] - 1) / 2;
        p.drawLine(x, kGridTop, x, kGridBottom);
    }
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int x = kColumnLeft[c];
            const int y = kCellTop[r];
            p.fillRect(QRect(x, y, kCellW, kCellH), kCellFace);
            for (int d = 0; d < 4; ++d) paintUnlitEight(p, x + d * kDigitW, y);
        }
    }
}

void paintSideColumn(QPainter& p) {
    // Small box with "整理券" written top to bottom, then "運" and "賃".
    const QRect box(kColumnBoxLeft + 3, kGridTop + 3, kGridLeft - kColumnBoxLeft - 6, 40);
    p.setPen(kLine);
    p.drawRect(box);
    p.setFont(font(12, false));
    const QString ticket = QStringLiteral("整理券");
    for (int i = 0; i < ticket.size(); ++i)
        p.drawText(QRect(box.left() + 1, box.top() + 2 + i * 12, box.width() - 1, 12), Qt::AlignCenter,
                   ticket.mid(i, 1));
    p.setFont(font(18, true));
    const QRect column(kColumnBoxLeft + 1, 0, kGridLeft - kColumnBoxLeft - 1, 0);
    p.drawText(QRect(column.left(), 178, column.width(), 24), Qt::AlignCenter, QStringLiteral("運"));
    p.drawText(QRect(column.left(), 238, column.width(), 24), Qt::AlignCenter, QStringLiteral("賃"));
}

QImage paintPanel() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kMargin);
    QPainter p(&image);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(20, 12, 582, 300), 12, 12);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(panel, kPanel);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(118, 25, 432, 56), kNameField);
    paintArrow(p);
    paintGrid(p);
    paintSideColumn(p);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    platform::installFonts();
    if (!paintPanel().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
