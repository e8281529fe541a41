// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One table of a GTFS feed, read record by record with the tool's CSV reader (csv.h): UTF-8
// with or without a byte-order mark, the first record naming the columns. Fields are
// handed out as the bytes they hold, so that identifiers are compared without decoding
// and only the texts that are shown are turned into characters.
#include <QByteArray>
#include <QList>
#include <QString>

#include "csv.h"
#include "gtfs_source.h"

namespace hy3::gtfs {

class Table {
public:
    // where names the table in messages ("feed/stops.txt").
    Table(TableDevice& in, QString where, const Limits& limits);

    // Reads the header. False with the reason in error() when there is none.
    bool open();
    // The column's index, -1 when the table has no such column.
    int column(const char* name) const;
    // The next record. False at the end of the table and on malformed input or past
    // limits.maxRecords records, when error() says what and where.
    bool next();
    const QString& error() const { return error_; }

    // Field col of the current record, blanks around it removed; empty when col is -1 or
    // the record is shorter.
    QByteArrayView field(int col) const;
    // The field as text; false (with error() set) when it is not UTF-8.
    bool text(int col, QString* out);
    // The line the current record starts on, 1-based.
    int line() const;
    // "feed/stops.txt line 5, field stop_name" for a message about a field.
    QString where(int col) const;
    const QString& where() const { return where_; }

private:
    bool fail(const QString& message);
    bool readRecord();

    TableDevice& in_;
    const QString where_;
    const Limits limits_;
    csv::Records records_;
    QList<QByteArray> names_;
    qint64 recordCount_ = 0;
    QString error_;
};

}  // namespace hy3::gtfs
