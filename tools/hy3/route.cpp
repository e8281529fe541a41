// SPDX-License-Identifier: GPL-3.0-or-later
#include "route.h"

#include <QFileDevice>
#include <QIODevice>

#include "language.h"
#include "operation/DataIo.h"

namespace hy3::route {

// Reads a route file into a Read value and words its problem as one line. The count is checked
// before any record is read, and reading stops at the first record that fails, keeping those
// before it and the numbers the message needs. describe works from that value alone, without the
// device. Callers must look at problem first, since records may be only a part of the route.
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
    // At most one of these three tests can hold, so their order does not matter. Returning before
    // the reserve below keeps a negative or oversized count from sizing the list.
    if (r.count == 0) r.problem = Read::Problem::NoRecords;
    if (r.count < 0) r.problem = Read::Problem::CountNegative;
    if (r.count > DataIo::kRowCount) r.problem = Read::Problem::TooManyRecords;
    if (r.problem != Read::Problem::None) return r;

    r.records.reserve(r.count);
    for (int i = 1; i <= r.count; ++i) {
        // Taken before the read, because a failed readRecord may have consumed part of the record,
        // while the length test and the message need what was left at its start.
        const qint64 left = reader.remaining();
        hy3::Record rec;
        if (reader.readRecord(&rec)) {
            r.records.append(std::move(rec));
            continue;
        }
        r.record = i;
        r.nameLength = reader.nameLength();
        r.bytesLeft = left;
        // The device need not be a file; the cast then gives null and the lengths alone decide. A
        // device error is looked at first, as it would otherwise pass for a damaged file.
        const auto* file = qobject_cast<QFileDevice*>(&device);
        if (file && file->error() != QFileDevice::NoError) {
            r.problem = Read::Problem::ReadError;
            r.readError = file->errorString();
        } else {
            // The 2 is the size of the length field itself: with 10 bytes left, a name length of 8
            // still fits and 9 runs past the end. A length of -1 was itself cut off and counts as
            // Truncated.
            const bool nameTooLong = r.nameLength >= 0 && r.nameLength > left - 2;
            r.problem = nameTooLong ? Read::Problem::NameLengthPastEnd : Read::Problem::Truncated;
        }
        return r;
    }
    // Bytes after the last record are only counted here; they set no problem.
    r.trailing = reader.remaining();
    return r;
}

QString describe(const Read& r) {
    using P = Read::Problem;
    using output::text;
    switch (r.problem) {
        case P::None:
            return {};
        case P::Empty:
            return text("the file is empty: K72 refuses the route as having no data",
                        "ファイルが空です: K72 はデータのない系統として受け付けません");
        case P::CountCutOff:
            return text("the file is damaged: it ends inside the record count",
                        "ファイルが壊れています: 件数の途中で終わっています");
        case P::NoRecords:
            return text("the record count is 0: K72 refuses the route as having no data",
                        "件数が 0 です: K72 はデータのない系統として受け付けません");
        case P::CountNegative:
            return text("the file is damaged: the record count is %1; K72 refuses every section of the route",
                        "ファイルが壊れています: 件数が %1 です。K72 はこの系統のどの区間も受け付けません")
                .arg(r.count);
        case P::TooManyRecords:
            return text("the file holds %1 records, more than the %2 K72 reads",
                        "ファイルに %1 件あり、K72 が読む %2 件を超えています")
                .arg(r.count)
                .arg(DataIo::kRowCount);
        case P::NameLengthPastEnd:
            return text(
                       "the file is damaged: record %1 of %2 has the name length %3, which runs past the end of the "
                       "file "
                       "(%4 bytes left)",
                       "ファイルが壊れています: %2 件中 %1 件目の名前の長さが %3 "
                       "で、ファイルの終わりを越えています（残り "
                       "%4 バイト）")
                .arg(r.record)
                .arg(r.count)
                .arg(r.nameLength)
                .arg(std::max<qint64>(0, r.bytesLeft - 2));
        case P::Truncated:
            return text("the file is damaged: record %1 of %2 is incomplete (the file ends at byte %3)",
                        "ファイルが壊れています: %2 件中 %1 件目が途中で切れています（ファイルは %3 "
                        "バイトで終わります）")
                .arg(r.record)
                .arg(r.count)
                .arg(r.size);
        case P::ReadError:
            return text("cannot read record %1: %2", "%1 件目を読めません: %2").arg(r.record).arg(r.readError);
    }
    return {};
}

}  // namespace hy3::route
