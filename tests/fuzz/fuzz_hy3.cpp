// SPDX-License-Identifier: GPL-3.0-or-later
// The fare file reader on any bytes: the format reader on a buffer, and the
// route's fare file read and applied as a route setting would. A file read
// whole re-encodes to its own bytes; the state after it stays in the table.
#include <QBuffer>

#include "fuzzsupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Hy3Format.h"

using k72::AppState;

// Runs the same bytes through two paths. hy3::Reader takes them from memory record by record, and
// each record is encoded again to compare with the input; then they are written as the fare file
// of route 1, read by ReadFareFile and handed to ApplyFareRead. The status decides which fields of
// the state must have changed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const auto section = static_cast<qint16>(in.take<uint16_t>() % 302);  // 0..301: 1..300 and both edges
    const QByteArray file = in.rest();

    {
        QByteArray copy = file;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        hy3::Reader reader(buffer);
        qint16 count = 0;
        if (reader.readCount(&count)) {
            QByteArray again = hy3::encodeCount(count);
            hy3::Record record;
            // A count of zero or less reads no record, and a record cut short ends the loop, so
            // again holds only what was read whole. Bytes may follow it in the file, hence
            // startsWith below.
            for (int r = 0; r < count && reader.readRecord(&record); ++r) {
                FUZZ_CHECK(record.name.size() == reader.nameLength());
                again += hy3::encodeRecord(record);
                FUZZ_CHECK(reader.remaining() == file.size() - again.size());
            }
            FUZZ_CHECK(file.startsWith(again));
        }
        FUZZ_CHECK(reader.remaining() >= 0 && reader.remaining() <= file.size());
    }

    static const QString folder = fuzz::scratchPath("");
    fuzz::writeFile(DataIo::fareFilePath(folder, QStringLiteral("1")), file);
    const DataIo::ReadResult read = DataIo::ReadFareFile(folder, QStringLiteral("1"), section);
    AppState state;
    state.SectionNo = section;
    // Marks that tell what ApplyFareRead wrote: a 7 or 9 still there after an error means the
    // field was left alone.
    state.CurrentRow = 7;
    state.RowCount = 9;
    DataIo::ApplyFareRead(read, state);
    using Status = DataIo::ReadResult::Status;
    switch (read.status) {
        case Status::Ok: {
            FUZZ_CHECK(read.count >= 1 && read.count <= DataIo::kRowCount && read.records.size() == read.count);
            FUZZ_CHECK(file.startsWith(hy3::encodeFile(read.records)));
            FUZZ_CHECK(state.RowCount == read.count && state.CurrentRow == section - 1);
            FUZZ_CHECK(DataIo::steppableRowCount(state) == read.count);
            const DataIo::FareRow& last = DataIo::fareTable().row(read.count);
            FUZZ_CHECK(last.TicketNo == read.records.last().ticketNo);
            break;
        }
        case Status::NoData:
        // The count is taken over but the row stays at its mark; the steppable count must keep
        // within the table whatever the file's count.
        case Status::SectionBeyondData:
            FUZZ_CHECK(state.RowCount == read.count && state.CurrentRow == 7);
            FUZZ_CHECK(DataIo::steppableRowCount(state) >= 0 && DataIo::steppableRowCount(state) <= DataIo::kRowCount);
            break;
        case Status::NotFound:
            // fail does not return, so control never runs on into the Error case.
            fuzz::fail("the file just written was not found", __FILE__, __LINE__);
        case Status::Error:
            FUZZ_CHECK(!read.description.isEmpty());
            FUZZ_CHECK(state.RowCount == 9 && state.CurrentRow == 7);
            break;
    }
    return 0;
}
