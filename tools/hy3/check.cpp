// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include <algorithm>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "elements/ChimeiLayout.h"
#include "farewidth.h"
#include "language.h"
#include "operation/Hy3Format.h"
#include "output.h"
#include "platform/cp932.h"
#include "platform/safeopen.h"
#include "route.h"

namespace hy3::check {
namespace {

using output::text;

constexpr int kFareColumns = 50;  // Col(1)..Col(50) are the fares of the fifty cells
constexpr int kCellsWithoutScroll = 8;

// Pads to at least four hex digits: 7 becomes "U+0007", while 0x1F600 keeps its five digits.
QString codePoint(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper(); }

// Stamps every finding with the file it belongs to. The list belongs to the caller and must
// outlive the collector.
class Collector {
public:
    Collector(const QString& file, QList<Finding>* out) : file_(file), out_(out) {}
    // Rows and columns count from 1. Row 0 means the finding concerns the file as a whole, and
    // column 0 that it concerns no single fare.
    void add(Severity s, int row, const char* code, const QString& message, int column = 0) {
        out_->append({file_, row, column, s, QString::fromLatin1(code), message});
    }

private:
    QString file_;
    QList<Finding>* out_;
};

// The refusals of K72's reader: errors, all of them, but for bytes it leaves unread.
void checkRead(const route::Read& r, Collector& c) {
    using P = route::Read::Problem;
    // Maps each problem to the code put in the finding; two problems share "no-data". A problem
    // that is not in the table, such as None, adds nothing.
    static const struct {
        P problem;
        const char* code;
    } kCodes[] = {
        {P::Empty, "no-data"},
        {P::CountCutOff, "count-cut-off"},
        {P::NoRecords, "no-data"},
        {P::CountNegative, "count-negative"},
        {P::TooManyRecords, "too-many-records"},
        {P::NameLengthPastEnd, "name-length-past-end"},
        {P::Truncated, "truncated"},
        {P::ReadError, "not-readable"},
    };
    for (const auto& k : kCodes)
        if (k.problem == r.problem) c.add(Severity::Error, r.record, k.code, route::describe(r));
    // This test and the one for trailing bytes stand apart from the table, so one file can collect
    // several findings here.
    if (r.count == 1)
        c.add(Severity::Error, 0, "one-record",
              text("the file holds one record: the last record is never a starting section, so K72 refuses every "
                   "section of the route",
                   "ファイルが 1 件だけです: 最後の件は始まりの区間にならないため、K72 "
                   "はこの系統のどの区間も受け付けません"));
    if (r.trailing > 0)
        c.add(Severity::Warning, 0, "trailing-bytes",
              text("%1 bytes after the last record are not read", "最後の件の後の %1 バイトは読まれません")
                  .arg(r.trailing));
}

void checkName(int row, const QByteArray& bytes, const Options& options, Collector& c) {
    const QString name = platform::fromCp932(bytes);
    if (const qsizetype bad = name.count(QChar::ReplacementCharacter))
        c.add(Severity::Warning, row, "name-not-cp932",
              text("the stop name holds %1 byte(s) that are no CP932 character; the display shows them wrongly",
                   "停留所名に CP932 の文字でないバイトが %1 個あり、表示器に正しく出ません")
                  .arg(bad));
    // Each character is reported once per name, however often it occurs. Walking UCS-4 keeps a
    // character outside the BMP in one piece.
    QSet<char32_t> seen;
    for (const char32_t ch : name.toUcs4()) {
        // Replacement characters were already counted above, so they are not reported again one by
        // one.
        if (ch == QChar::ReplacementCharacter || seen.contains(ch)) continue;
        seen.insert(ch);
        if (ch < 0x20 || ch == 0x7F) {
            c.add(Severity::Warning, row, "name-control-character",
                  text("the stop name holds the control character %1, which the display cannot draw",
                       "停留所名に制御文字 %1 があり、表示器には描けません")
                      .arg(codePoint(ch)));
            // A control character has its own finding and is not put to the glyph test, which
            // could report it a second time.
            continue;
        }
        // The glyph test is optional: without the callback only this check falls away. An empty
        // answer means that nothing lacks the character.
        if (!options.glyphs) continue;
        const QStringList lacking = options.glyphs(ch);
        if (!lacking.isEmpty())
            c.add(
                Severity::Warning, row, "name-cannot-draw",
                text("the stop name holds \"%1\" (%2), which %3 cannot draw", "停留所名の「%1」(%2) は %3 で描けません")
                    .arg(QString::fromUcs4(&ch, 1), codePoint(ch), lacking.join(text(" and ", "と"))));
    }
    if (options.notes) {
        // The first stop of a route is shown without "次は", every later one with it
        // when the prefix option is on.
        const int slotCount = int(chimei::cutSlots(bytes).size());
        // The slots are cut from the raw bytes, not from the decoded name. Eight slots in row 1
        // give no note, since the limit itself still fits; in a later row the prefix cells are
        // added first.
        const int cells = row == 1 ? slotCount : slotCount + chimei::kPrefixCells;
        if (cells > kCellsWithoutScroll)
            c.add(Severity::Note, row, "name-scrolls",
                  text("the stop name takes %1 cells%2; the display shows %3 without scrolling",
                       "停留所名が%2 %1 マスあります。表示器がスクロールせずに出せるのは %3 マスです")
                      .arg(cells)
                      .arg(row == 1 ? QString() : text(" with 「次は」", "「次は」を含めて"))
                      .arg(kCellsWithoutScroll));
    }
}

void checkRecords(const QList<hy3::Record>& records, int stops, const Options& options, Collector& c) {
    // Fare column i is for ticket number i: a route needs as many as it has stops, or
    // ticket numbers when these go higher.
    int highestTicket = 0;
    // Starting from 0 keeps negative ticket numbers from counting.
    for (const hy3::Record& r : records) highestTicket = std::max<int>(highestTicket, r.ticketNo);
    // With 10 stops and a highest ticket of 12, columns up to 12 are usable, and a fare in Col(13)
    // is reported.
    const int fareColumnsUsable = std::max(stops, highestTicket);
    const QList<farewidth::Problem> wide = farewidth::find(records);
    // Walks the list of width problems in step with the rows. This relies on the list being in
    // ascending record order: an entry for an earlier row would hold the cursor, and everything
    // after it would go unreported.
    auto nextWide = wide.cbegin();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int row = int(i) + 1;
        const hy3::Record& r = records[i];
        checkName(row, r.name, options, c);
        // Compares with the record directly before, and equal numbers are allowed. In 3, 5, 4, 4
        // only the first 4 is reported.
        if (i > 0 && r.ticketNo < records[i - 1].ticketNo)
            c.add(
                Severity::Warning, row, "ticket-out-of-order",
                text("ticket number %1 follows %2 of record %3", "整理券番号 %1 が %3 件目の %2 より小さくなっています")
                    .arg(r.ticketNo)
                    .arg(records[i - 1].ticketNo)
                    .arg(row - 1));
        int lastFare = 0;
        for (int col = 1; col <= kFareColumns; ++col) {
            const qint16 v = r.cols[size_t(col - 1)];
            // Any value but 0 counts here, the marker -1 and values out of range included. Only
            // the last such column is kept, so a row gets at most one "fares-beyond-stops".
            if (v != 0) lastFare = col;
            // Only the lower end needs a test: a qint16 cannot exceed 32767.
            if (v < -1)
                c.add(Severity::Warning, row, "fare-out-of-range",
                      text("Col(%1) is %2: a fare is 0..32767, or -1 as the marker",
                           "Col(%1) が %2 です: 運賃は 0～32767、印としては -1 です")
                          .arg(col)
                          .arg(v),
                      col);
        }
        for (; nextWide != wide.cend() && nextWide->record == row; ++nextWide)
            c.add(Severity::Warning, row, farewidth::code(*nextWide), farewidth::describe(*nextWide, r.name),
                  nextWide->cell);
        if (lastFare > fareColumnsUsable)
            c.add(Severity::Warning, row, "fares-beyond-stops",
                  text("a fare in Col(%1), but the route has %2 stops%3",
                       "Col(%1) に運賃がありますが、系統の停留所は %2 です%3")
                      .arg(lastFare)
                      .arg(stops)
                      .arg(highestTicket > stops
                               ? text(" and tickets up to %1", "（整理券番号は %1 まで）").arg(highestTicket)
                               : QString()),
                  lastFare);
    }
}

}  // namespace

// A file that cannot be opened gives a single finding. Otherwise the records are checked even when
// checkRead reports a problem, so faults in the records that were read are listed too. Findings
// about the read come first, then those of the records in row order. The number of stops is taken
// from read.count, not from the length of the record list.
QList<Finding> checkFile(const QString& path, const Options& options) {
    QList<Finding> findings;
    Collector c(path, &findings);
    QFile file;
    QString error;
    if (!platform::openRegularFile(path, &file, &error)) {
        c.add(Severity::Error, 0, "not-readable", text("cannot read: %1", "読めません: %1").arg(output::reason(error)));
        return findings;
    }
    const route::Read read = route::read(file);
    checkRead(read, c);
    checkRecords(read.records, read.count, options, c);
    return findings;
}

// The worst finding decides, whatever the order: 2 for an error, 1 for a warning, 0 for notes
// alone or an empty list.
int exitStatus(const QList<Finding>& findings) {
    int status = 0;
    for (const Finding& f : findings)
        status = std::max(status, f.severity == Severity::Error ? 2 : f.severity == Severity::Warning ? 1 : 0);
    return status;
}

namespace {

// The wording for people, in the language in use; severityName below gives the fixed words for
// JSON.
QString severityText(Severity s) {
    switch (s) {
        case Severity::Note:
            return text("note", "注記");
        case Severity::Warning:
            return text("warning", "警告");
        case Severity::Error:
            return text("error", "エラー");
    }
    return {};
}

}  // namespace

// These words are the same in every language, so a program reading the JSON can compare them.
QString severityName(Severity s) {
    switch (s) {
        case Severity::Note:
            return QStringLiteral("note");
        case Severity::Warning:
            return QStringLiteral("warning");
        case Severity::Error:
            return QStringLiteral("error");
    }
    return {};
}

QString formatText(const Finding& f, const QString& where) {
    // All three strings go into one arg call, which fills the places at once. A "%1" inside a file
    // name or message is therefore left as it is.
    return QStringLiteral("%1: %2: %3")
        .arg(where.isEmpty() ? output::fileName(f.file) : output::fileName(f.file) + QStringLiteral(": ") + where,
             severityText(f.severity), f.message);
}

// A finding in row 3 reads "12.hy3: row 3: warning: ..."; with row 0 the middle part is left out.
QString formatText(const Finding& f) {
    return formatText(f, f.row > 0 ? text("row %1", "%1 件目").arg(f.row) : QString());
}

QString formatJson(const Finding& f) {
    QJsonObject o{{"file", f.file}, {"severity", severityName(f.severity)}, {"code", f.code}, {"message", f.message}};
    // A default QJsonValue is null. Both keys are thus present in every object, with null in place
    // of the internal 0.
    o.insert("row", f.row > 0 ? QJsonValue(f.row) : QJsonValue());
    o.insert("column", f.column > 0 ? QJsonValue(f.column) : QJsonValue());
    // The compact form has no line breaks, so each finding fits on one line of output.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace hy3::check
