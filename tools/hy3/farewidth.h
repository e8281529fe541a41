// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fares that a fare cell cannot show whole: more digits than the cell has, or a
// double for the late-night switch that passes the cell's 16 bits (it is clamped to the
// largest 16-bit value, whose last digits look like a real fare). Found where route data
// is made, by hy3 check, pack and gtfs alike.
#include <QList>
#include <QString>

#include "operation/Hy3Format.h"

namespace hy3::farewidth {

struct Problem {
    int record = 0;  // 1-based
    int cell = 0;    // fare cell, Col(cell), 1..50
    qint16 fare = 0;
    bool tooWide = false;        // more digits than the cell shows
    bool nightOverflow = false;  // doubled, it does not fit 16 bits signed
    bool nightTooWide = false;   // doubled, it fits but has more digits than the cell shows
    QString shown;               // what the cell shows by day
    QString nightShown;          // and with the late-night switch on
};

// The digit positions of a fare cell on the display.
int cellDigits();

// Every such fare of the records' fare columns, in the order of the records and cells.
QList<Problem> find(const QList<hy3::Record>& records);

// The problem in one line, naming the stop (stopName, code page 932) and the cell.
QString describe(const Problem& p, const QByteArray& stopName);

// A stable name for the kind of problem: "fare-night-overflow", "fare-too-wide" or
// "fare-night-too-wide", the first that applies.
const char* code(const Problem& p);

// find and describe at once: one line for each problem, prefixed by "record R: ", for
// the first kMaxWarnings of them, then one line that counts the rest (a route of fares
// above 5000 would otherwise give a line for each of thousands of cells).
constexpr int kMaxWarnings = 50;
QStringList warnings(const QList<hy3::Record>& records);

}  // namespace hy3::farewidth
