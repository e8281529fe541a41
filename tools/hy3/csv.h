// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated text, the one reader of the route makers' CSV and of a GTFS feed's
// tables (RFC 4180: fields with commas, quotes or line breaks in double quotes, a quote
// doubled inside them). Everything between the quotes is kept as written, line breaks
// included, so that a field read back is the field that was written. Blanks after a
// closing quote are passed over; any other text there is an error.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <climits>
#include <vector>

#include "encoding.h"

class QIODevice;

namespace hy3::csv {

// The records of a text as bytes, read from a device a line at a time, so that a caller
// who wants only so many records reads no further. Lines end in LF, CR LF or a lone CR;
// empty lines are skipped. A record may take at most maxRecordBytes bytes of the text and
// maxFields fields, the whole text at most maxTotalBytes: beyond any of them the reader
// stops with an error, having read no more. No byte of a comma, quote or line break is
// part of a character of UTF-8 or code page 932, so fields are cut at the right places in
// either.
class Records {
public:
    enum class Error {
        None,
        TextTooLong,     // the text passes maxTotalBytes; line: where
        RecordTooLong,   // a record passes maxRecordBytes; line: where it starts
        TooManyFields,   // a record has more than maxFields fields; line: where it starts
        QuoteNotClosed,  // a quoted field runs to the end of the text; line, field: where it starts
        TextAfterQuote,  // text between a closing quote and the comma; line, field: where
    };

    // skipBom: a UTF-8 byte-order mark at the very start is no part of the text.
    Records(QIODevice& in, qint64 maxRecordBytes, qint64 maxTotalBytes, int maxFields = INT_MAX, bool skipBom = true);

    // The next record. False at the end of the text (or when the device fails: its
    // owner tells) and on malformed input, when error() says what.
    bool next();
    Error error() const { return error_; }
    int errorLine() const { return errorLine_; }
    int errorField() const { return errorField_; }  // 1-based

    int size() const { return int(bounds_.size()) - 1; }
    // Field i (0-based) as written, its quotes taken away; empty past the last.
    QByteArrayView field(int i) const {
        if (i < 0 || i >= size()) return {};
        return QByteArrayView(record_.constData() + bounds_[size_t(i)], bounds_[size_t(i) + 1] - bounds_[size_t(i)]);
    }
    int fieldLine(int i) const { return fieldLines_[size_t(i)]; }  // 1-based
    int line() const { return recordLine_; }                       // where the record starts

private:
    bool more();
    bool fail(Error error, int line, int field = 0);
    qint64 consumed() const { return bytesRead_ - (buf_.size() - pos_); }
    bool lineEnd();

    QIODevice& in_;
    const qint64 maxRecordBytes_;
    const qint64 maxTotalBytes_;
    const int maxFields_;
    bool skipBom_;
    QByteArray buf_;  // what is read and not yet taken, from pos_
    qsizetype pos_ = 0;
    bool end_ = false;
    qint64 bytesRead_ = 0;
    int lineNo_ = 1;
    int recordLine_ = 0;
    qint64 recordStart_ = -1;           // offset in the text of the record being read
    QByteArray record_;                 // the fields' bytes, one after the other
    std::vector<qsizetype> bounds_{0};  // field i is record_[bounds_[i], bounds_[i + 1])
    std::vector<int> fieldLines_;
    Error error_ = Error::None;
    int errorLine_ = 0;
    int errorField_ = 0;
};

struct Field {
    QString text;
    int line = 0;    // 1-based line where the field starts
    int column = 0;  // 1-based field number in its row
};

struct Row {
    QList<Field> fields;
    int line = 0;
};

// The records of UTF-8 text (an optional byte-order mark first), or code page 932 text,
// as rows of text, with the bounds of Records and messages for the user.
class Reader {
public:
    Reader(QIODevice& in, qint64 maxRowBytes, qint64 maxTotalBytes,
           encoding::Encoding encoding = encoding::Encoding::Utf8);

    // The next row. False at the end of the text and on malformed input, when error()
    // names the line (and column).
    bool next(Row* row);
    const QString& error() const { return error_; }

private:
    Records records_;
    const qint64 maxRowBytes_;
    const qint64 maxTotalBytes_;
    const encoding::Encoding encoding_;
    QString error_;
};

// One field as written in a row, the one quoting rule of every CSV the tool writes: quoted
// (quotes doubled) when it holds a comma, a quote or a line break or begins or ends with a
// blank, so that both this reader and K72's announcement reader read it back as it is.
QString quote(const QString& text);

}  // namespace hy3::csv
