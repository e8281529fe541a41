// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_csv.h"

#include <QStringDecoder>

#include "language.h"

namespace hy3::gtfs {

// Walks one table record by record and turns whatever stops the walk into a message with file and
// line. open() has to come first, because it takes the header record whose names column() and the
// messages use; next() then moves on, and field() and text() read the current record. The device
// is held by reference and must outlive the table, while the limits are copied.
Table::Table(TableDevice& in, QString where, const Limits& limits)
    : in_(in),
      where_(std::move(where)),
      limits_(limits),
      records_(in, limits.maxRecordBytes, LLONG_MAX, limits.maxFields) {}

// Returns false so that a caller can set the message and leave in one statement.
bool Table::fail(const QString& message) {
    error_ = message;
    return false;
}

// The next record; false at the end, or with error() set when the table cannot be read on.
bool Table::readRecord() {
    // An error is final: later calls return false at once and the first message is kept.
    if (!error_.isEmpty()) return false;
    // A record cut short by a device that fails is no record.
    if (records_.next()) return in_.failure().isEmpty() || fail(in_.failure());
    const int line = records_.errorLine();
    using E = csv::Records::Error;
    switch (records_.error()) {
        // The reader found nothing wrong, so this is the end of the table, unless the device
        // failed, which would otherwise pass for a short table.
        case E::None:
            if (!in_.failure().isEmpty()) return fail(in_.failure());
            return false;
        case E::TextTooLong:
        case E::RecordTooLong:
            return fail(output::text("%1 line %2: the record is longer than %3 bytes",
                                     "%1 %2 行目: 1 行が %3 バイトを超えています")
                            .arg(where_)
                            .arg(line)
                            .arg(limits_.maxRecordBytes));
        case E::TooManyFields:
            return fail(output::text("%1 line %2: more than %3 fields", "%1 %2 行目: 欄が %3 を超えています")
                            .arg(where_)
                            .arg(line)
                            .arg(limits_.maxFields));
        case E::QuoteNotClosed:
            return fail(output::text("%1 line %2: a quoted field is not closed before the end of the file",
                                     "%1 %2 行目: 引用符で始まる欄が、ファイルの終わりまで閉じられていません")
                            .arg(where_)
                            .arg(line));
        case E::TextAfterQuote: {
            // errorField() counts from 1: field 3 is names_[2]. While the header itself is being
            // read names_ is empty, and the number 3 is shown instead.
            const int col = records_.errorField() - 1;
            const QString name = col < names_.size() ? QString::fromUtf8(names_[col]) : QString::number(col + 1);
            return fail(output::text("%1 line %2, field %3: text after the closing quote",
                                     "%1 %2 行目、欄 %3: 閉じの「\"」の後に文字があります")
                            .arg(where_)
                            .arg(line)
                            .arg(name));
        }
    }
    return false;
}

bool Table::open() {
    if (!readRecord()) {
        // No record and no error means an empty table, which next() would treat as a plain end.
        if (error_.isEmpty())
            error_ =
                output::text("%1 is empty: it has no header line", "%1 が空です: 見出し行がありません").arg(where_);
        return false;
    }
    // Copied, because field() gives a view of the current record.
    for (int i = 0; i < records_.size(); ++i) names_.append(field(i).toByteArray());
    return true;
}

int Table::column(const char* name) const { return int(names_.indexOf(QByteArray(name))); }

bool Table::next() {
    if (!readRecord()) return false;
    // The header is not counted, as open() bypasses next(). With a limit of 3, the third record is
    // handed out and the fourth fails.
    if (++recordCount_ <= limits_.maxRecords) return true;
    return fail(output::text("%1 line %2: more than %3 records: the table is not read",
                             "%1 %2 行目: 記録が %3 を超えるため、この表を読みません")
                    .arg(where_)
                    .arg(line())
                    .arg(limits_.maxRecords));
}

QByteArrayView Table::field(int col) const { return records_.field(col).trimmed(); }

int Table::line() const { return records_.line(); }

bool Table::text(int col, QString* out) {
    // Stateless makes a character cut off at the field's end an error instead of something to be
    // continued.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *out = decode(field(col));
    // Asked after the assignment above, which is what runs the decoder.
    if (decode.hasError())
        return fail(output::text("%1: the text is not UTF-8", "%1: 文字が UTF-8 ではありません").arg(where(col)));
    return true;
}

QString Table::where(int col) const {
    const QString name = col >= 0 && col < names_.size() ? QString::fromUtf8(names_[col]) : QString();
    return output::text("%1 line %2, field %3", "%1 %2 行目、欄 %3").arg(where_).arg(line()).arg(name);
}

}  // namespace hy3::gtfs
