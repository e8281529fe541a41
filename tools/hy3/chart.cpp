// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <algorithm>

#include "elements/DegitFormat.h"
#include "farewidth.h"
#include "names.h"
#include "output.h"

namespace hy3::chart {
namespace {

// Turns a route's fare records into the content of its chart, without drawing it. For each record,
// build makes a row with the printable name and one cell per ticket number, and cellOf sorts each
// fare into a kind and the text it shows. Each row depends on those above it, because the highest
// ticket number met so far sets its least length, so the records must come in route order.
constexpr int kFareCells = 50;

// The name with its controls escaped, then cut: an escape takes up to six characters.
QString printableName(const QByteArray& cp932) {
    QString name = output::escapeControls(names::toText(cp932));
    if (name.size() <= kMaxNameLength) return name;
    // Code page 932 has no character beyond the BMP: a cut never splits a pair.
    return name.left(kMaxNameLength) + u'…';
}

}  // namespace

Cell cellOf(qint16 v) {
    if (v == 0) return {CellKind::Empty, {}};
    if (v == -1) return {CellKind::Marker, degit::shownText(degit::DegitValue::integer(v), degit::DegitFormat{})};
    // The sign test comes first, so -5 is wrong although it is short. The text is the plain
    // number, not the display's form.
    if (v < -1 || QString::number(v).size() > farewidth::cellDigits()) return {CellKind::Wrong, QString::number(v)};
    return {CellKind::Fare, degit::shownText(degit::DegitValue::integer(v), degit::DegitFormat{})};
}

Chart build(const QList<hy3::Record>& records, const QString& route) {
    Chart c;
    int issued = 0;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const hy3::Record& rec = records[r];
        // The clamp keeps reach within cols for a negative ticket number or one above 50. Tickets
        // 1, 2, 2 give rows of at least 1, 2 and 2 cells. A last fare in column 5 of the third row
        // gives it 5 cells, but does not lengthen the rows below.
        issued = std::max(issued, std::clamp(int(rec.ticketNo), 0, kFareCells));
        int reach = kFareCells;
        while (reach > issued && rec.cols[size_t(reach - 1)] == 0) --reach;
        Row row;
        row.record = int(r) + 1;
        row.ticketNo = rec.ticketNo;
        row.name = printableName(rec.name);
        for (int i = 0; i < reach; ++i) row.cells << cellOf(rec.cols[size_t(i)]);
        c.columns = std::max(c.columns, reach);
        c.rows << row;
    }
    c.title = QStringLiteral("運賃表　%1　（停留所 %2").arg(output::excerpt(route)).arg(records.size()) +
              (c.columns > 0 ? QStringLiteral("、整理券番号 1～%1）").arg(c.columns) : QStringLiteral("）"));
    return c;
}

}  // namespace hy3::chart
