// SPDX-License-Identifier: GPL-3.0-or-later
#include "farewidth.h"

#include "elements/DegitFormat.h"
#include "names.h"
#include "operation/FareOperation.h"
#include "output.h"

namespace hy3::farewidth {
namespace {

using output::text;

// Finds fares that a fare cell would show wrongly, by day or doubled at night, and words them for
// the operator. find tests the first kFareCells columns of each record and returns a Problem for
// each bad fare, with its flags and the texts the cell would show. code and describe work from
// those flags alone and test no fare again. warnings joins the steps, and needs the same records
// for both, because a Problem refers to its stop by number.
constexpr int kFareCells = 50;

// The fare cells show their values with the element's default format.
QString shownText(qint16 v) { return degit::shownText(degit::DegitValue::integer(v), degit::DegitFormat{}); }

// A minus sign would count as a digit, so this is for values from 0 up: 0 gives 1 and 150 gives 3.
int digits(int v) { return int(QString::number(v).size()); }

}  // namespace

// Taken from the same default format that shownText uses, so the limit and the text shown agree.
int cellDigits() { return degit::DegitFormat{}.keta; }

QList<Problem> find(const QList<hy3::Record>& records) {
    QList<Problem> found;
    const int cell = cellDigits();
    for (qsizetype r = 0; r < records.size(); ++r) {
        for (int i = 1; i <= kFareCells; ++i) {
            const qint16 v = records[r].cols[size_t(i - 1)];
            // -1 is the marker, other negative values are no fares at all.
            if (v < 0) continue;
            Problem p;
            p.tooWide = digits(v) > cell;
            // Worked out in int, where the double cannot overflow: 16383 gives 32766 and fits,
            // 16384 gives 32768 and does not.
            p.nightOverflow = 2 * int(v) > 32767;
            // Never set together with nightOverflow, but either can go with tooWide. In a cell of
            // four digits, 5000 fits by day and only its double, 10000, is too wide.
            p.nightTooWide = !p.nightOverflow && digits(2 * int(v)) > cell;
            if (!p.tooWide && !p.nightOverflow && !p.nightTooWide) continue;
            p.record = int(r) + 1;
            p.cell = i;
            p.fare = v;
            p.shown = shownText(v);
            p.nightShown = shownText(k72::FareOperation::lateNightFare(v));
            found.append(p);
        }
    }
    return found;
}

// The order decides when two flags are set. In a cell of four digits, 20000 is too wide and
// overflows when doubled, and is named for the overflow; 12000 is too wide both ways and is named
// for the day.
const char* code(const Problem& p) {
    if (p.nightOverflow) return "fare-night-overflow";
    if (p.tooWide) return "fare-too-wide";
    return "fare-night-too-wide";
}

QString describe(const Problem& p, const QByteArray& stopName) {
    const QString stop = output::excerpt(names::toText(stopName));
    const QString day = p.tooWide ? text("the fare %1 has more digits than the %2 of a fare cell and shows \"%3\"",
                                         "運賃 %1 は運賃のコマの %2 桁に収まらず、「%3」と出ます")
                                        .arg(p.fare)
                                        .arg(cellDigits())
                                        .arg(p.shown)
                                  : text("the fare %1", "運賃 %1").arg(p.fare);
    QString night;
    if (p.nightOverflow)
        night = text("doubled by the late-night switch it passes 32767 and shows \"%1\"",
                     "深夜料金で倍にすると 32767 を超え、「%1」と出ます")
                    .arg(p.nightShown);
    else if (p.nightTooWide)
        night = text(
                    "doubled by the late-night switch it is %1, more digits than the %2 of a fare cell, and shows "
                    "\"%3\"",
                    "深夜料金で倍にすると %1 になり、運賃のコマの %2 桁に収まらず、「%3」と出ます")
                    .arg(2 * int(p.fare))
                    .arg(cellDigits())
                    .arg(p.nightShown);
    // When the day text is already a complaint, the night text follows as a second one; otherwise
    // the day text only names the fare and leads into it.
    const QString what = night.isEmpty() ? day
                         : p.tooWide     ? day + text("; ", "。") + night
                                         : day + QStringLiteral(": ") + night;
    // The stop name and the text go in with one call, so a "%3" inside a stop name is not taken
    // for a placeholder.
    return text("cell %1 at stop \"%2\": %3", "停留所「%2」の %1 コマ目: %3").arg(p.cell).arg(stop, what);
}

QStringList warnings(const QList<hy3::Record>& records) {
    // All problems are gathered even though few may be printed, because the last line needs their
    // number: 60 give 50 lines and one that counts 10, while exactly 50 give no such line.
    const QList<Problem> found = find(records);
    QStringList lines;
    for (qsizetype i = 0; i < found.size() && i < kMaxWarnings; ++i)
        lines << text("record %1: %2", "%1 件目: %2")
                     .arg(found[i].record)
                     .arg(describe(found[i], records[found[i].record - 1].name));
    if (found.size() > kMaxWarnings)
        lines << text("%1 more fares that a fare cell cannot show whole: hy3 check lists them all",
                      "ほかに運賃のコマに正しく出ない運賃が %1 あります: hy3 check ですべて示します")
                     .arg(found.size() - kMaxWarnings);
    return lines;
}

}  // namespace hy3::farewidth
