// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/Hy3Format.h"

#include <QIODevice>
#include <QList>
#include <QtEndian>

namespace hy3 {
namespace {

// Writes and reads a little-endian binary format: a 16-bit count, then for each record the name's
// length, its bytes, the ticket number and the data columns. Reader expects that order too, so
// readCount() comes before the first readRecord().
void appendU16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

}  // namespace

QByteArray encodeCount(qint16 count) {
    QByteArray out;
    appendU16(out, static_cast<quint16>(count));
    return out;
}

// The length prefix is taken from the shortened name, so it matches the bytes that follow.
QByteArray encodeRecord(const Record& record) {
    const QByteArray name = record.name.left(kMaxNameBytes);
    QByteArray out;
    out.reserve(kFixedRecordBytes + name.size());
    appendU16(out, static_cast<quint16>(name.size()));
    out.append(name);
    appendU16(out, static_cast<quint16>(record.ticketNo));
    for (qint16 v : record.cols) appendU16(out, static_cast<quint16>(v));
    return out;
}

// The count is a signed 16-bit value, so 40000 records are written as 32767 and the rest are
// dropped.
QByteArray encodeFile(const QList<Record>& records) {
    const auto n = static_cast<qint16>(std::min<qsizetype>(records.size(), 0x7FFF));
    QByteArray out = encodeCount(n);
    for (qsizetype i = 0; i < n; ++i) out.append(encodeRecord(records[i]));
    return out;
}

Reader::Reader(QIODevice& device) : device_(device), remaining_(std::max<qint64>(0, device.size() - device.pos())) {}

// Loops because a device may deliver fewer bytes than asked for. After a failure part way the
// device has moved but remaining_ has not, so reading should end there.
bool Reader::readExactly(char* dst, qint64 n) {
    if (n > remaining_) return false;
    qint64 done = 0;
    while (done < n) {
        const qint64 got = device_.read(dst + done, n - done);
        if (got <= 0) return false;
        done += got;
    }
    remaining_ -= n;
    return true;
}

bool Reader::readCount(qint16* count) {
    char b[2];
    if (!readExactly(b, 2)) return false;
    *count = qFromLittleEndian<qint16>(b);
    return true;
}

bool Reader::readRecord(Record* record) {
    char b[2];
    // Stays -1 if even the length cannot be read; later failures leave the length that was found.
    nameLength_ = -1;
    if (!readExactly(b, 2)) return false;
    const quint16 len = qFromLittleEndian<quint16>(b);
    nameLength_ = len;
    // Check the whole record against what is left before allocating the name.
    if (len + kFixedRecordBytes - 2 > remaining_) return false;
    QByteArray name(len, Qt::Uninitialized);
    char fixed[kFixedRecordBytes - 2];
    if (!readExactly(name.data(), len) || !readExactly(fixed, sizeof fixed)) return false;
    // The caller's record is changed from here on, after both reads succeeded.
    record->name = std::move(name);
    record->ticketNo = qFromLittleEndian<qint16>(fixed);
    // Columns follow the two ticket bytes: column 3 starts at byte 8.
    for (int i = 0; i < kDataColumns; ++i) record->cols[i] = qFromLittleEndian<qint16>(fixed + 2 + 2 * i);
    return true;
}

}  // namespace hy3
