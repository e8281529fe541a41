#pragma once
// Comma-separated text as route makers write it (RFC 4180: fields with commas, quotes
// or line breaks in double quotes, a quote doubled inside them).
#include <QList>
#include <QString>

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

// Splits UTF-8 text (an optional byte-order mark first) into rows. Empty lines are
// skipped. On malformed input returns false and sets *error to a message that names the
// line (and column).
bool parse(const QByteArray& utf8, QList<Row>* rows, QString* error);

// One field as written in a row: quoted when it holds a comma, a quote, a line break or
// leading or trailing spaces.
QString quote(const QString& text);

}  // namespace csv
