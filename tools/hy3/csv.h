#pragma once
// Comma-separated text as route makers write it (RFC 4180: fields with commas, quotes
// or line breaks in double quotes, a quote doubled inside them). Everything between the
// quotes is kept as written, line breaks included, so that a field read back is the
// field that was written.
#include <QList>
#include <QString>

#include "encoding.h"

class QIODevice;

namespace csv {

struct Field {
    QString text;
    int line = 0;    // 1-based line where the field starts
    int column = 0;  // 1-based field number in its row
};

struct Row {
    QList<Field> fields;
    int line = 0;
};

// Reads UTF-8 text (an optional byte-order mark first), or code page 932 text, from a
// device one row at a time,
// so that a caller who wants only so many rows reads no further. Empty lines are
// skipped. A row may take at most maxRowBytes bytes of the text, and the whole text at
// most maxTotalBytes: beyond either the reader stops with an error, having read no more.
class Reader {
public:
    Reader(QIODevice& in, qint64 maxRowBytes, qint64 maxTotalBytes,
           encoding::Encoding encoding = encoding::Encoding::Utf8);

    // The next row. False at the end of the text and on malformed input, when error()
    // names the line (and column).
    bool next(Row* row);
    const QString& error() const { return error_; }
    // Bytes taken from the device so far.
    qint64 bytesRead() const { return bytesRead_; }

private:
    bool readLine();
    bool fail(const QString& message);
    bool atRowEnd() const;

    QIODevice& in_;
    const qint64 maxRowBytes_;
    const qint64 maxTotalBytes_;
    const encoding::Encoding encoding_;
    QString line_;  // the physical line being parsed, its line break included
    qsizetype pos_ = 0;
    int lineNo_ = 0;
    qint64 bytesRead_ = 0;
    qint64 lineStart_ = 0;  // byte offset of line_ in the text
    qint64 rowStart_ = -1;  // byte offset of the line where the row being read starts
    int rowLine_ = 0;
    QString error_;
};

// One field as written in a row: quoted when it holds a comma, a quote, a line break or
// leading or trailing spaces.
QString quote(const QString& text);

}  // namespace csv
