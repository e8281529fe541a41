// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include "csv.h"
#include "farewidth.h"
#include "names.h"
#include "outfiles.h"
#include "output.h"
#include "platform/safeopen.h"
#include "route.h"

namespace hy3::convert {
namespace {

using output::excerpt;
using output::fail;
using output::text;

// Turns a route's CSV into the binary .hy3 form and back. Going in, pack reads a bounded piece of
// the file into memory, settles the encoding, lets readCsv turn rows into records, and only then
// encodes and writes them. Going out, dump reads the records, builds the whole CSV text and prints
// it, with warnings kept apart on standard error. The helpers share no state: a failing one
// returns false with a located message in *error, which the callers pass up unchanged until fail
// prints it.
QString where(const QString& file, const csv::Field& f) {
    return text("%1 line %2, column %3", "%1 の %2 行目 %3 列").arg(output::fileName(file)).arg(f.line).arg(f.column);
}

// The number as written, its full-width digits and signs (from Japanese input methods)
// made ASCII.
QString halfWidth(const QString& number) {
    QString t = number;
    for (QChar& c : t) {
        // The full-width digits run in the same order as the ASCII ones, so an offset is enough:
        // '５' (U+FF15) less '０' (U+FF10) is 5, which gives '5'.
        if (c >= u'０' && c <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
        else if (c == u'＋')
            c = u'+';
        else if (c == u'－')
            c = u'-';
    }
    return t;
}

// A 16-bit signed number; an empty field is 0.
bool toNumber(const QString& file, const csv::Field& f, const QString& what, qint16* out, QString* error) {
    const QString t = halfWidth(f.text.trimmed());
    // The text is trimmed first, so a field of blanks alone also counts as 0.
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    // The pattern is tested before the conversion so that "12a" or "1.5" gets the message about
    // whole numbers, and the later failure can only mean a number out of range.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(t).hasMatch()) {
        *error = text("%1: %2 \"%3\" is not a whole number", "%1: %2「%3」が整数ではありません")
                     .arg(where(file, f), what, excerpt(f.text.trimmed()));
        return false;
    }
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // A number too long even for 64 bits leaves ok false and gets the same range message, so v is
    // not looked at in that case.
    if (!ok || v < -32768 || v > 32767) {
        *error = text("%1: %2 %3 is outside -32768..32767", "%1: %2 %3 が -32768～32767 の範囲外です")
                     .arg(where(file, f), what, excerpt(t));
        return false;
    }
    *out = static_cast<qint16>(v);
    return true;
}

bool toName(const QString& file, const csv::Field& f, QByteArray* out, QString* error) {
    QString bad;
    // bad receives the character that has no form. It may be a surrogate pair, so the message
    // takes its code point from toUcs4: one character beyond U+FFFF shows as one five- or
    // six-digit number, a smaller one is padded to four digits.
    if (!names::fromText(f.text, out, &bad)) {
        *error = text("%1: the stop name \"%2\" holds \"%3\" (U+%4), which has no CP932 (Shift-JIS) form",
                      "%1: 停留所名「%2」の「%3」(U+%4) は CP932（シフト JIS）にない文字です")
                     .arg(where(file, f), excerpt(f.text), bad)
                     .arg(QStringLiteral("%1").arg(bad.toUcs4().value(0), 4, 16, QChar(u'0')).toUpper());
        return false;
    }
    // The limit is on encoded bytes, not characters, so it can be tested only after the
    // conversion: ten two-byte characters count as 20. A name of exactly kMaxNameBytes passes.
    if (out->size() > hy3::kMaxNameBytes) {
        *error = text("%1: the stop name is %2 bytes long in CP932, more than %3",
                      "%1: 停留所名が CP932 で %2 バイトあり、上限の %3 バイトを超えています")
                     .arg(where(file, f))
                     .arg(out->size())
                     .arg(hy3::kMaxNameBytes);
        return false;
    }
    return true;
}

}  // namespace

QString cannotRead(const QString& file, const QString& reason) {
    return text("cannot read %1: %2", "%1 を読めません: %2").arg(output::fileName(file), output::reason(reason));
}

bool readCsv(QIODevice& device, const QString& in, QList<hy3::Record>* records, QString* error,
             encoding::Encoding encoding) {
    // Reads no further than the row after the last one a route may hold.
    csv::Reader reader(device, kMaxRowBytes, kMaxTextBytes, encoding);
    records->clear();
    csv::Row row;
    while (reader.next(&row)) {
        // Tested before the new row is converted: a list already holding kMaxRows means this row
        // is one too many. Exactly kMaxRows rows are accepted.
        if (records->size() == kMaxRows) {
            *error = text("%1 line %2: more than %3 rows (stops)", "%1 の %2 行目: 行（停留所）が %3 を超えています")
                         .arg(output::fileName(in))
                         .arg(row.line)
                         .arg(kMaxRows);
            return false;
        }
        // Fields 0 and 1 are the name and the ticket number, so index 2 + kDataColumns is the
        // first field too many. The size test guarantees that it exists, and the message points at
        // it.
        if (row.fields.size() > 2 + hy3::kDataColumns) {
            *error = text("%1: more than %2 data columns", "%1: データ列が %2 を超えています")
                         .arg(where(in, row.fields[2 + hy3::kDataColumns]))
                         .arg(hy3::kDataColumns);
            return false;
        }
        hy3::Record r;
        // Index 0 needs no test of its own, because a row the reader returns has at least one
        // field.
        if (!toName(in, row.fields[0], &r.name, error)) return false;
        if (row.fields.size() > 1 &&
            !toNumber(in, row.fields[1], text("ticket number", "整理券番号"), &r.ticketNo, error))
            return false;
        // Field k fills cols[k - 2], so the third field of the row is the first data column. A
        // short row is accepted, and the columns it leaves out keep what a new Record holds.
        for (qsizetype k = 2; k < row.fields.size(); ++k)
            if (!toNumber(in, row.fields[k], text("value", "値"), &r.cols[static_cast<size_t>(k - 2)], error))
                return false;
        records->append(std::move(r));
    }
    // next returns false both at the end of the text and on malformed input. Only error() tells
    // them apart, and without this test the rows before a mistake would pass for a whole route.
    if (!reader.error().isEmpty()) {
        *error = text("%1 %2", "%1 の %2").arg(output::fileName(in), reader.error());
        return false;
    }
    // A read failure looks like the end of the text to the reader, so a file device is asked
    // itself. This comes before the test for no rows, so that a failed read is not reported as an
    // empty file. Other devices, such as the buffer pack hands in, skip this step.
    const auto* file = qobject_cast<QFileDevice*>(&device);
    if (file && file->error() != QFileDevice::NoError) {
        *error = text("cannot read %1: %2", "%1 を読めません: %2").arg(output::fileName(in), device.errorString());
        return false;
    }
    if (records->isEmpty()) {
        *error = text("%1 holds no rows: a route needs at least one stop",
                      "%1 に行がありません: 系統には停留所が少なくとも一つ要ります")
                     .arg(output::fileName(in));
        return false;
    }
    return true;
}

int pack(const QString& in, const QString& out, std::optional<encoding::Encoding> forced) {
    QFile src;
    QString error;
    if (!platform::openRegularFile(in, &src, &error)) return fail(cannotRead(in, error));
    // The encoding is known only from the whole text, which is read no further than
    // the reader would read it.
    QBuffer buffer;
    // The one extra byte lets an overlong file show: with it the reader counts more than
    // kMaxTextBytes and refuses the text. Cut at exactly the limit, the file would seem to end
    // there.
    buffer.setData(src.read(kMaxTextBytes + 1));
    if (src.error() != QFileDevice::NoError) return fail(cannotRead(in, src.errorString()));
    // When bytes remain, the piece may end in the middle of a character, and detect must not take
    // that for invalid UTF-8.
    const bool cut = !src.atEnd();
    buffer.open(QIODevice::ReadOnly);
    QList<hy3::Record> records;
    if (!readCsv(buffer, in, &records, &error, forced.value_or(encoding::detect(buffer.data(), cut))))
        return fail(error);

    // Reached only when every row has been accepted, so a refused CSV leaves the output file as it
    // was.
    if (!output::writeFiles({{out, hy3::encodeFile(records)}}, &error)) return fail(error);
    // These fares are stored as given. The warnings follow a successful write and leave the exit
    // status at 0.
    for (const QString& w : farewidth::warnings(records))
        output::print(stderr, QStringLiteral("hy3: %1: %2\n").arg(output::fileName(in), w));
    return 0;
}

int dump(const QString& in) {
    QFile src;
    QString error;
    if (!platform::openRegularFile(in, &src, &error)) return fail(cannotRead(in, error));
    const route::Read read = route::read(src);
    if (read.problem != route::Read::Problem::None)
        return fail(QStringLiteral("%1: %2").arg(output::fileName(in), route::describe(read)));

    QString csvText;
    QStringList warnings;
    for (int r = 1; r <= read.records.size(); ++r) {
        const hy3::Record& rec = read.records[r - 1];
        int escaped = 0;
        const QString name = names::toText(rec.name, &escaped);
        if (escaped > 0)
            warnings << text(
                            "record %1: the stop name holds %2 bytes that are no CP932 character of their own, "
                            "written as ⟨HH⟩",
                            "%1 件目: 停留所名に CP932 の 1 文字にならないバイトが %2 個あり、⟨HH⟩ と書きました")
                            .arg(r)
                            .arg(escaped);
        // Zeros at the end are dropped, those before the last non-zero value stay to hold its
        // place: 150, 0, 200, 0, 0 is written as 150,0,200. With all columns 0, only the name and
        // the ticket number remain.
        int last = hy3::kDataColumns;
        while (last > 0 && rec.cols[static_cast<size_t>(last - 1)] == 0) --last;
        // The ticket number is written even when it is 0. A record with an empty name then gives
        // ",0" rather than an empty line, which the reader would skip, losing the stop.
        csvText += csv::quote(name) + u',' + QString::number(rec.ticketNo);
        for (int i = 0; i < last; ++i) csvText += u',' + QString::number(rec.cols[static_cast<size_t>(i)]);
        csvText += u'\n';
    }
    if (read.trailing > 0)
        warnings << text("%1 bytes after the last record are not read", "最後の件の後の %1 バイトは読まれません")
                        .arg(read.trailing);

    // Printed only after every record has been converted, and apart from the warnings, so that
    // redirected output holds nothing but CSV.
    output::print(stdout, csvText);
    for (const QString& w : warnings)
        output::print(stderr, QStringLiteral("hy3: %1: %2\n").arg(output::fileName(in), w));
    return 0;
}

}  // namespace hy3::convert
