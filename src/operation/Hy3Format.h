// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary fare data format (.hy3): a 16-bit signed record count, then the records one
// after the other; each record is a 16-bit unsigned name length L, L bytes of the name in
// code page 932, a 16-bit signed ticket number and 150 16-bit signed data columns. All
// integers little-endian, no padding. Shared by the fare file reader and the hy3 tool.
#include <array>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace hy3 {

constexpr int kDataColumns = 150;
constexpr int kMaxNameBytes = 0xFFFF;
constexpr qint64 kFixedRecordBytes = 2 + 2 + 2 * kDataColumns;  // a record without its name

struct Record {
    QByteArray name;  // code page 932 bytes, as stored
    qint16 ticketNo = 0;
    std::array<qint16, kDataColumns> cols{};  // cols[0] is Col(1)
};

// The count field. Writing a count that differs from the records that follow is how
// tests build damaged files.
QByteArray encodeCount(qint16 count);
// One record; a name longer than kMaxNameBytes is cut to that length.
QByteArray encodeRecord(const Record& record);
// A whole file: the count of records, then the records (at most 32767).
QByteArray encodeFile(const QList<Record>& records);

// Reads the format from an open device without ever allocating or reading beyond the
// bytes the device holds, however large a length field claims to be.
class Reader {
public:
    explicit Reader(QIODevice& device);

    // Reads the count. False when fewer than two bytes are left.
    bool readCount(qint16* count);
    // Reads the next record. False when the device ends before the record is complete
    // (nothing of it is stored then) or a read fails.
    bool readRecord(Record* record);
    // Bytes not yet read.
    qint64 remaining() const { return remaining_; }
    // The name length field of the record read last, also of one found incomplete;
    // -1 when the field itself was cut off.
    int nameLength() const { return nameLength_; }

private:
    bool readExactly(char* dst, qint64 n);

    QIODevice& device_;
    qint64 remaining_;
    int nameLength_ = -1;
};

}  // namespace hy3
