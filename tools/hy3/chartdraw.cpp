// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "platform/fonts.h"

namespace hy3::chart {
namespace {

// Paints a chart with QPainter and returns it as SVG or PNG bytes. Layout measures the texts and
// turns rows and columns into rectangles, and draw asks it for each position. The two output
// functions take the picture's size from one Layout, set up a device of that size and call draw,
// which builds its own Layout of the same chart. All positions are in unscaled chart units; only
// the PNG path scales, through the painter.
constexpr double kMargin = 24;
constexpr double kTitleHeight = 30;
constexpr double kHeaderHeight = 16;
constexpr double kRecordWidth = 30;
constexpr double kCellWidth = 30;
constexpr double kCellHeight = 20;
constexpr double kGap = 4;
constexpr double kTicketWidth = 26;
constexpr double kLegendHeight = 24;
// The longest text a 16-bit fare can have. draw writes lengths 1 to this, so a longer cell text
// would not appear at all.
constexpr int kLongestValue = 6;  // "-32768"

// The fonts are installed before a serving family is asked for. Sizes are in pixels, not points,
// so the text keeps its proportion to the cells whatever resolution the device states.
QFont face(const QString& design, double px, bool bold = false) {
    platform::installFonts();
    QFont f(platform::servingFamily(design));
    f.setPixelSize(int(std::lround(px)));
    f.setBold(bold);
    return f;
}

const QColor kGrid(0x80, 0x80, 0x80);
const QColor kMarkerFill(0xDD, 0xDD, 0xDD);
const QColor kWrongFill(0xFF, 0xD6, 0xD6);
const QColor kWrongText(0xC0, 0x00, 0x00);
const QColor kQuiet(0x60, 0x60, 0x60);

// Writes text in rect, narrowed to its width when it is wider.
void fitText(QPainter& p, const QRectF& rect, const QString& text, Qt::Alignment align) {
    const double width = QFontMetricsF(p.font()).horizontalAdvance(text);
    if (width <= rect.width()) {
        p.drawText(rect, int(align | Qt::AlignVCenter), text);
        return;
    }
    p.save();
    // Text 40 wide in a rect 20 wide gets a squeeze of 0.5. The origin moves to the rect's corner
    // first, so that scaling does not shift the text sideways. The text then fills the width
    // exactly, so the caller's alignment no longer matters.
    const double squeeze = rect.width() / width;
    p.translate(rect.left(), rect.top());
    p.scale(squeeze, 1.0);
    p.drawText(QRectF(0, 0, width, rect.height()), int(Qt::AlignLeft | Qt::AlignVCenter), text);
    p.restore();
}

}  // namespace

// The order matters: nameRect needs top_, and titleRect and legendRect need size_, which is set
// last. The width is the largest of the columns, each row's name, the legend and the title, plus a
// margin. Ten rows give a top of 70 and a height of 70 + 200 + 16 + 24 + 24 = 334. The chart is
// held by reference and must outlive the layout.
Layout::Layout(const Chart& chart) : chart_(chart) {
    top_ = kMargin + kTitleHeight + kHeaderHeight;
    double width = kMargin + kRecordWidth + chart.columns * kCellWidth;
    const QFontMetricsF names(nameFont());
    for (int r = 0; r < chart.rows.size(); ++r)
        width = std::max(width, nameRect(r).left() + names.horizontalAdvance(chart.rows[r].name));
    width = std::max(width, kMargin + QFontMetricsF(smallFont()).horizontalAdvance(legendText()));
    width = std::max(width, kMargin + QFontMetricsF(titleFont()).horizontalAdvance(chart.title));
    size_ = QSizeF(std::ceil(width + kMargin),
                   std::ceil(top_ + chart.rows.size() * kCellHeight + kHeaderHeight + kLegendHeight + kMargin));
}

QRectF Layout::titleRect() const { return {kMargin, kMargin, size_.width() - 2 * kMargin, kTitleHeight}; }

// Column 1 starts at 24 + 30 = 54, so column 3 of row 2 lies at x 114, y 110. Nothing checks the
// range: ticketRect asks for the column after a row's last one.
QRectF Layout::cellRect(int row, int column) const {
    return {kMargin + kRecordWidth + (column - 1) * kCellWidth, top_ + row * kCellHeight, kCellWidth, kCellHeight};
}

// A row of 3 cells has its ticket box at 144 + 4 = 148, and its name at 148 + 26 + 4 = 178. A row
// without cells has its box where column 1 would be.
QRectF Layout::ticketRect(int row) const {
    const QRectF after = cellRect(row, int(chart_.rows[row].cells.size()) + 1);
    return {after.left() + kGap, after.top() + 2, kTicketWidth, kCellHeight - 4};
}

QRectF Layout::nameRect(int row) const {
    const QRectF t = ticketRect(row);
    return {t.right() + kGap, cellRect(row, 1).top(), 1e6, kCellHeight};
}

QRectF Layout::recordRect(int row) const {
    return {kMargin, top_ + row * kCellHeight, kRecordWidth - kGap, kCellHeight};
}

// Only the left edge comes from cellRect, so this also works for a chart without rows, where the
// lower header starts at top_.
QRectF Layout::headerRect(int column, bool bottom) const {
    const double y = bottom ? top_ + chart_.rows.size() * kCellHeight : top_ - kHeaderHeight;
    return {cellRect(0, column).left(), y, kCellWidth, kHeaderHeight};
}

QRectF Layout::legendRect() const {
    return {kMargin, top_ + chart_.rows.size() * kCellHeight + kHeaderHeight, size_.width() - 2 * kMargin,
            kLegendHeight};
}

QFont Layout::titleFont() const { return face(platform::kMsGothic, 16, true); }
// Integer division gives 13 pixels for 4 characters, 10 for 5 and 9 for 6; shorter texts stay at
// 13. The lower bound of 1 on the length prevents a division by zero.
QFont Layout::fareFont(int length) const {
    // The digits of the face are half its size wide: four take 26 of a cell's 27 pixels.
    return face(platform::kMsGothic, std::min(13, 54 / std::max(length, 1)));
}
QFont Layout::nameFont() const { return face(platform::kMsGothic, 13); }
QFont Layout::smallFont() const { return face(platform::kMsGothic, 10); }

QString legendText() {
    return QStringLiteral(
        "空欄: 0（表示器には何も出ません）　灰色の -1: 表示器にも「-1」と出ます（初期設定）　"
        "赤: 表示器の運賃のコマ（4 桁）に正しく出ない値（本当の値を表示）");
}

void draw(const Chart& chart, QPainter& p) {
    const Layout layout(chart);
    // The background has to be painted: a new QImage holds undefined pixels, and an SVG has no
    // background of its own.
    p.fillRect(QRectF(QPointF(0, 0), layout.size()), Qt::white);
    p.setPen(Qt::black);
    p.setFont(layout.titleFont());
    p.drawText(layout.titleRect(), int(Qt::AlignLeft | Qt::AlignVCenter), chart.title);

    p.setFont(layout.smallFont());
    p.setPen(kQuiet);
    for (int c = 1; c <= chart.columns; ++c)
        for (const bool bottom : {false, true})
            p.drawText(layout.headerRect(c, bottom), int(Qt::AlignCenter), QString::number(c));
    for (int r = 0; r < chart.rows.size(); ++r)
        p.drawText(layout.recordRect(r), int(Qt::AlignRight | Qt::AlignVCenter), QString::number(chart.rows[r].record));

    // Each kind of mark in one pass: an SVG writes a group of its own at every change of
    // pen, brush or font, and a chart of 50 tickets has 1,275 cells.
    QList<QRectF> cells, markers, wrong;
    for (int r = 0; r < chart.rows.size(); ++r) {
        const Row& row = chart.rows[r];
        for (int i = 0; i < row.cells.size(); ++i) {
            const QRectF rect = layout.cellRect(r, i + 1);
            cells << rect;
            if (row.cells[i].kind == CellKind::Marker) markers << rect;
            if (row.cells[i].kind == CellKind::Wrong) wrong << rect;
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kMarkerFill);
    p.drawRects(markers);
    p.setBrush(kWrongFill);
    p.drawRects(wrong);
    // The grid comes after the fills, which would otherwise cover its lines, and before the fares,
    // so that no line crosses a digit.
    p.setPen(QPen(kGrid, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRects(cells);
    // Four digits fit a cell in the fare face; a longer value is written in a smaller size
    // of it, one size for each length, rather than narrowed cell by cell.
    for (const bool marked : {false, true}) {
        p.setPen(marked ? kWrongText : QColor(Qt::black));
        // Every pass scans all cells and writes those of one colour and one length. An empty cell
        // has a text of length 0 and is never matched.
        for (int length = 1; length <= kLongestValue; ++length) {
            const QFont font = layout.fareFont(length);
            bool set = false;
            for (int r = 0; r < chart.rows.size(); ++r) {
                const Row& row = chart.rows[r];
                for (int i = 0; i < row.cells.size(); ++i) {
                    const Cell& cell = row.cells[i];
                    if (cell.text.size() != length || (cell.kind == CellKind::Wrong) != marked) continue;
                    // The font is set at the first match only, so a length that does not occur
                    // causes no change of font.
                    if (!set) p.setFont(font);
                    set = true;
                    fitText(p, layout.cellRect(r, i + 1).adjusted(0, 0, -3, 0), cell.text, Qt::AlignRight);
                }
            }
        }
    }

    // The diagonal: each stop's ticket number in a box, then its name.
    QList<QRectF> tickets;
    // The boxes are kept because they are used twice: drawn together in one call, then each
    // narrowed by a pixel at both sides to hold its number. fitText squeezes a number too wide for
    // the remaining 24 pixels.
    for (int r = 0; r < chart.rows.size(); ++r) tickets << layout.ticketRect(r);
    p.setPen(QPen(Qt::black, 0.8));
    p.drawRects(tickets);
    p.setFont(layout.smallFont());
    for (int r = 0; r < chart.rows.size(); ++r)
        fitText(p, tickets[r].adjusted(1, 0, -1, 0), QString::number(chart.rows[r].ticketNo), Qt::AlignHCenter);
    p.setFont(layout.nameFont());
    for (int r = 0; r < chart.rows.size(); ++r)
        p.drawText(layout.nameRect(r), int(Qt::AlignLeft | Qt::AlignVCenter), chart.rows[r].name);

    p.setFont(layout.smallFont());
    p.setPen(Qt::black);
    p.drawText(layout.legendRect(), int(Qt::AlignLeft | Qt::AlignVCenter), legendText());
}

QByteArray toSvg(const Chart& chart) {
    const QSizeF size = Layout(chart).size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Layout has already rounded the size up to whole numbers, so toSize loses nothing. The view
    // box has the same numbers, which makes one chart unit one SVG pixel.
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(chart.title);
    {
        // QSvgGenerator writes the document out when painting ends. The painter must therefore be
        // gone before the buffer is read.
        QPainter p;
        if (!p.begin(&svg)) return {};
        draw(chart, p);
    }
    return buffer.data();
}

QByteArray toPng(const Chart& chart, double scale) {
    const QSizeF size = Layout(chart).size();
    // Room for the rounding up of either side.
    const double area = (size.width() + 1) * (size.height() + 1);
    // The scale is only ever lowered. A chart of 4000 by 3000 gets about 1.1544, giving 4618 by
    // 3464 = 15,996,752 pixels. Without the extra 1 on each side it would get 1.1547 and 4619 by
    // 3465 pixels, which is over the limit.
    scale = std::min(scale, std::sqrt(double(kMaxPngPixels) / area));
    QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                 QImage::Format_RGB32);
    if (image.isNull()) return {};
    // The stated resolution grows with the scale, so the printed size stays the same: scale 2
    // gives 7559 dots per metre, about 192 dpi.
    image.setDotsPerMeterX(int(std::lround(96 * scale / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    {
        // The painter ends with this block, so painting is complete before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(chart, p);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return buffer.data();
}

}  // namespace hy3::chart
