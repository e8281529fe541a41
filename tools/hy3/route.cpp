/*
 * Reads a route from a device into one Read and words its outcome as a message. read() checks for
 * an empty device, then the count, then takes the records in turn and stops at the first problem,
 * leaving in Read the figures that describe() puts into the text. A new Problem therefore needs
 * its figures set in the one and its wording in the other.
 */
#include "route.h"

#include <QFileDevice>
#include <QIODevice>

#include "operation/DataIo.h"

namespace route {

Read read(QIODevice& device) {
    Read r;
    r.size = device.size();
    hy3::Reader reader(device);
    if (reader.remaining() == 0) {
        r.problem = Read::Problem::Empty;
        return r;
    }
    if (!reader.readCount(&r.count)) {
        r.problem = Read::Problem::CountCutOff;
        return r;
    }
    // The three tests exclude one another, so their order does not matter.
    if (r.count == 0) r.problem = Read::Problem::NoRecords;
    if (r.count < 0) r.problem = Read::Problem::CountNegative;
    if (r.count > DataIo::kRowCount) r.problem = Read::Problem::TooManyRecords;
    if (r.problem != Read::Problem::None) return r;

    r.records.reserve(r.count);
    for (int i = 1; i <= r.count; ++i) {
        // Taken before the attempt, so that it counts from the start of the record.
        const qint64 left = reader.remaining();
        hy3::Record rec;
        if (reader.readRecord(&rec)) {
            r.records.append(std::move(rec));
            continue;
        }
        r.record = i;
        r.nameLength = reader.nameLength();
        r.bytesLeft = left;
        // Only a file device is asked for an error; with any other, a failed read is put down to
        // the data.
        const auto* file = qobject_cast<QFileDevice*>(&device);
        if (file && file->error() != QFileDevice::NoError) {
            r.problem = Read::Problem::ReadError;
            r.readError = file->errorString();
        } else {
            // The 2 is the name length field itself. With 10 bytes left the name can have 8: a
            // length of 9 runs past the end, while a length of 8 fits and the record counts as
            // Truncated, as it does when the length is -1.
            const bool nameTooLong = r.nameLength >= 0 && r.nameLength > left - 2;
            r.problem = nameTooLong ? Read::Problem::NameLengthPastEnd : Read::Problem::Truncated;
        }
        return r;
    }
    // Bytes after the last record are counted but are no Problem here.
    r.trailing = reader.remaining();
    return r;
}

QString describe(const Read& r) {
    using P = Read::Problem;
    switch (r.problem) {
    case P::None: return {};
    case P::Empty: return QStringLiteral("the file is empty: K72 refuses the route as having no data");
    case P::CountCutOff: return QStringLiteral("the file is damaged: it ends inside the record count");
    case P::NoRecords: return QStringLiteral("the record count is 0: K72 refuses the route as having no data");
    case P::CountNegative:
        return QStringLiteral("the file is damaged: the record count is %1; K72 refuses every section of the route")
            .arg(r.count);
    case P::TooManyRecords:
        return QStringLiteral("the file holds %1 records, more than the %2 K72 reads")
            .arg(r.count)
            .arg(DataIo::kRowCount);
    case P::NameLengthPastEnd:
        // The figure leaves out the length field, as the test in read() does, and is never shown
        // below 0.
        return QStringLiteral("the file is damaged: record %1 of %2 has the name length %3, which runs past the end "
                              "of the file (%4 bytes left)")
            .arg(r.record)
            .arg(r.count)
            .arg(r.nameLength)
            .arg(std::max<qint64>(0, r.bytesLeft - 2));
    case P::Truncated:
        return QStringLiteral("the file is damaged: record %1 of %2 is incomplete (the file ends at byte %3)")
            .arg(r.record)
            .arg(r.count)
            .arg(r.size);
    case P::ReadError: return QStringLiteral("cannot read record %1: %2").arg(r.record).arg(r.readError);
    }
    return {};
}

}  // namespace route
