// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a route's .hy3 file with the bounds of K72's own reader: the count first, and
// the records only when the count is one K72 accepts (1..301), never more bytes than
// the file holds. Shared by dump and check, which report the same refusals.
#include <QList>
#include <QString>

#include "operation/Hy3Format.h"

class QIODevice;

namespace hy3::route {

struct Read {
    enum class Problem {
        None,
        Empty,        // no byte at all
        CountCutOff,  // one byte
        NoRecords,    // count 0
        CountNegative,
        TooManyRecords,     // count above 301: no record is read
        NameLengthPastEnd,  // a name length runs past the end of the file
        Truncated,          // the file ends inside a record
        ReadError,
    };
    Problem problem = Problem::None;
    qint16 count = 0;
    QList<hy3::Record> records;  // those read before a problem
    int record = 0;              // the record with the problem, 1-based
    int nameLength = -1;         // its name length field, -1 when cut off
    qint64 bytesLeft = 0;        // the bytes that were left for that record
    qint64 size = 0;             // the file's size
    qint64 trailing = 0;         // bytes after the last record
    QString readError;           // the device's text for ReadError
};

Read read(QIODevice& device);

// The refusal as one line (without the file's name); empty for Problem::None.
QString describe(const Read& r);

}  // namespace hy3::route
