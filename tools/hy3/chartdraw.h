// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing a fare chart with QPainter, as SVG (QSvgGenerator) or PNG, in the IPA faces
// that serve the display's own. Needs a QGuiApplication; sizes are pixels at 96 dpi, so
// that the SVG of a 50-ticket route prints at about A3 and the PNG at twice that many
// pixels stays sharp on paper.
#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSizeF>

#include "chart.h"

class QPainter;

namespace hy3::chart {

// Where everything of a chart goes.
class Layout {
public:
    explicit Layout(const Chart& chart);

    QSizeF size() const { return size_; }
    QRectF titleRect() const;
    // Fare cell of ticket number column (1-based) in row index row (0-based).
    QRectF cellRect(int row, int column) const;
    // The stop's ticket number and name, right of the row's last cell.
    QRectF ticketRect(int row) const;
    QRectF nameRect(int row) const;
    // The record number at the left of a row.
    QRectF recordRect(int row) const;
    // The ticket numbers above and below the columns.
    QRectF headerRect(int column, bool bottom) const;
    QRectF legendRect() const;

    QFont titleFont() const;
    // The face of a cell's text of length characters.
    QFont fareFont(int length = 4) const;
    QFont nameFont() const;
    QFont smallFont() const;

private:
    const Chart& chart_;
    double top_ = 0;  // the first row's top
    QSizeF size_;
};

// The chart's legend: what empty, "-1" and marked cells mean.
QString legendText();

// Draws the chart on a painter whose device is at least Layout(chart).size().
void draw(const Chart& chart, QPainter& painter);

// The chart as an SVG document, or as a PNG picture at the given pixels per unit (at most
// kMaxPngPixels pixels in all: a larger chart is drawn smaller). Empty on failure.
QByteArray toSvg(const Chart& chart);
constexpr qint64 kMaxPngPixels = 16'000'000;
QByteArray toPng(const Chart& chart, double scale = 2.0);

}  // namespace hy3::chart
