#pragma once
// One table of a GTFS feed, read record by record from its bytes: UTF-8 with or without a
// byte-order mark, lines ending in LF or CR LF, fields in double quotes (with commas, line
// breaks and doubled quotes inside), the first record naming the columns. Fields are
// handed out as the bytes they hold, so that identifiers are compared without decoding
// and only the texts that are shown are turned into characters.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

#include "gtfs_source.h"

namespace gtfs {

class Table {
public:
    // where names the table in messages ("feed/stops.txt").
    Table(ByteStream& in, QString where, const Limits& limits);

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
    int line() const { return recordLine_; }
    // "feed/stops.txt line 5, field stop_name" for a message about a field.
    QString where(int col) const;
    const QString& where() const { return where_; }

private:
    bool fill();
    bool readRecord();
    bool fail(const QString& message);

    ByteStream& in_;
    const QString where_;
    const Limits limits_;
    QList<QByteArray> names_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    int lineNo_ = 1;
    int recordLine_ = 0;
    qint64 records_ = 0;
    QByteArray record_;              // the fields' bytes, one after the other
    std::vector<qsizetype> bounds_;  // field i is record_[bounds_[i], bounds_[i + 1])
    QString error_;
};

}  // namespace gtfs
