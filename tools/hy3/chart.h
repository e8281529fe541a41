// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fare chart of a route (運賃表) as bus companies post it: one row per stop, the
// stop's name and ticket number on the staircase's diagonal, and left of it the fare of
// each ticket number to this stop, each cell written as a fare cell of the display shows
// it by default. What is drawn is chartdraw's; this is the chart's content alone.
#include <QList>
#include <QString>

#include "operation/Hy3Format.h"

namespace hy3::chart {

enum class CellKind {
    Empty,   // 0: the display shows nothing
    Marker,  // -1: the display shows "-1"
    Fare,    // shown whole
    Wrong,   // no fare (below -1) or more digits than a fare cell shows: its true value
};

struct Cell {
    CellKind kind = CellKind::Empty;
    QString text;  // what the cell says; empty for an empty cell
};

struct Row {
    int record = 0;  // 1-based
    qint16 ticketNo = 0;
    QString name;       // printable, at most kMaxNameLength characters
    QList<Cell> cells;  // cells[i] is ticket number i + 1; as many as the staircase reaches here
};

struct Chart {
    QString title;
    int columns = 0;  // ticket numbers 1..columns across the chart
    QList<Row> rows;
};

// A longer name is cut off with "…": a chart row shows the name whole up to this.
constexpr int kMaxNameLength = 40;

// The chart of a route's records, titled with the route's name (its file's, "12"). Row r reaches the highest ticket
// number issued up to its stop (the stops' ticket numbers, at most 50), and further when it holds a fare there.
Chart build(const QList<hy3::Record>& records, const QString& route);

// What a fare cell says of value v, and how the chart marks it.
Cell cellOf(qint16 v);

}  // namespace hy3::chart
