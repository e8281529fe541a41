// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DataIo.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

#include "operation/AppState.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "platform/safeopen.h"

using k72::AppState;
using k72::numericRouteText;

namespace DataIo {

// Keeps one in-memory fare table and fills it from a route's .hy3 file in two stages. ReadFareFile
// does the file work and the checks and returns a ReadResult without touching shared state;
// ApplyFareRead then copies the records into the table through SetFareData and updates AppState.
// SetFareData reports a bad position or value by throwing FareDataError, while the reader reports
// failures in the result's status. Rows and columns count from 1 for callers and are shifted to
// array indexes inside.
const FareRow& FareTable::row(int r) const {
    // A static row, so that the reference returned for a row out of range stays valid after the
    // call.
    static const FareRow cleared;
    return r >= 1 && r <= kRowCount ? rows_[r - 1] : cleared;
}

FareRow& FareTable::mutableRow(int r) {
    Q_ASSERT(r >= 1 && r <= kRowCount);
    return rows_[static_cast<size_t>(r - 1)];
}

void FareTable::clear() { rows_.fill(FareRow{}); }

FareTable& fareTable() {
    static FareTable table;
    return table;
}

FareDataError::FareDataError(Kind kind, const QString& description)
    : std::runtime_error(description.toStdString()), kind_(kind) {}

QString outOfRangeText() { return QStringLiteral("インデックスが有効範囲にありません。"); }
QString overflowText() { return QStringLiteral("オーバーフローしました。"); }
QString typeMismatchText() { return QStringLiteral("型が一致しません。"); }

void ClearFareData() { fareTable().clear(); }

namespace {

// Row and column are checked together before a row is handed out, so mutableRow's precondition
// holds even where Q_ASSERT is compiled out, and a refused call leaves the table unchanged.
FareRow& rowFor(int row, int column) {
    if (row < 1 || row > kRowCount || column < 1 || column > kColumnCount)
        throw FareDataError(FareDataError::Kind::OutOfRange, outOfRangeText());
    return fareTable().mutableRow(row);
}

// The wide value is checked before the cast, so 32768 throws Overflow instead of wrapping to
// -32768. Column 3 lands in cols[0] and column 152 in cols[149]; the callers must have dealt with
// column 1 before.
void setNumber(FareRow& r, int column, long long value) {
    if (value < -32768 || value > 32767) throw FareDataError(FareDataError::Kind::Overflow, overflowText());
    const auto v = static_cast<qint16>(value);
    if (column == 2)
        r.TicketNo = v;
    else
        r.cols[static_cast<size_t>(column - 3)] = v;
}

}  // namespace

void SetFareData(int row, int column, long long value) {
    FareRow& r = rowFor(row, column);
    if (column == 1)
        r.StopName = QString::number(value);
    else
        setNumber(r, column, value);
}

void SetFareData(int row, int column, const QString& value) {
    FareRow& r = rowFor(row, column);
    if (column == 1) {
        r.StopName = value;
        return;
    }
    const QString text = value.trimmed();
    bool ok = false;
    // The conversion fails both for text that is no integer and for an integer too long for 64
    // bits. The digit pattern below tells them apart: "99999999999999999999" is an Overflow, "12a"
    // and an empty text a TypeMismatch.
    const long long n = text.toLongLong(&ok);
    if (ok) return setNumber(r, column, n);
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (integer.match(text).hasMatch()) throw FareDataError(FareDataError::Kind::Overflow, overflowText());
    throw FareDataError(FareDataError::Kind::TypeMismatch, typeMismatchText());
}

QString withTrailingSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString fareFilePath(const QString& folder, const QString& routeNo) {
    return withTrailingSeparator(folder) + numericRouteText(routeNo) + QStringLiteral(".hy3");
}

namespace {

using Status = ReadResult::Status;

ReadResult outcome(Status status, qint16 count = 0) { return {status, {}, count, {}}; }
ReadResult fail(const QString& description) { return {Status::Error, description, 0, {}}; }

QString truncatedText(int count, int record) {
    return QStringLiteral("運賃データファイルが途中で終わっています（%1 件中 %2 件目が不完全です）。")
        .arg(count)
        .arg(record);
}

}  // namespace

ReadResult ReadFareFile(const QString& folder, const QString& routeNo, qint16 sectionNo) {
    const QString path = fareFilePath(folder, routeNo);

    // Probe: a missing file is reported as such and never created.
    const QFileInfo info(path);
    if (!info.exists()) return outcome(Status::NotFound);
    if (info.isDir()) return fail(QStringLiteral("運賃データファイルの代わりにフォルダーがあります: %1").arg(path));
    if (!info.isFile()) return fail(QStringLiteral("運賃データファイルが通常のファイルではありません: %1").arg(path));

    QList<hy3::Record> records;
    qint16 count = 0;
    {
        // Opened without blocking and checked again on the open file: a path swapped for a
        // FIFO since the look above is refused, not waited on.
        QFile file;  // closed when this block is left, on every path
        QString error;
        if (!platform::openRegularFile(path, &file, &error))
            return fail(QStringLiteral("運賃データファイルを開けません: %1").arg(path));
        hy3::Reader reader(file);
        // A file too short to hold the count reads as a count of 0 when it is empty.
        if (!reader.readCount(&count)) {
            if (reader.remaining() != 0)
                return fail(QStringLiteral("運賃データファイルが途中で終わっています（件数が読めません）。"));
            count = 0;
        }

        if (count == 0) return outcome(Status::NoData);
        // The highest section accepted is count - 1: with 10 records section 9 passes and 10 is
        // refused. This test comes before the table limit, so a file of 400 records with section
        // 400 ends here and not as an Error.
        if (count - 1 < sectionNo) return outcome(Status::SectionBeyondData, count);
        // The table holds 301 rows: refuse a longer file before anything is copied.
        if (count > kRowCount)
            return fail(
                outOfRangeText() +
                QStringLiteral("\n（運賃データの件数 %1 が上限の %2 件を超えています）").arg(count).arg(kRowCount));

        records.reserve(count);
        for (int r = 1; r <= count; ++r) {
            hy3::Record record;
            if (!reader.readRecord(&record)) {
                // readRecord fails for a device error as well as for a file that ends early; the
                // file's error state decides which text the operator gets.
                if (file.error() != QFileDevice::NoError)
                    return fail(QStringLiteral("運賃データファイルを読み込めません: %1").arg(path));
                return fail(truncatedText(count, r));
            }
            records.append(std::move(record));
        }
    }

    ReadResult read = outcome(Status::Ok, count);
    read.records = std::move(records);
    return read;
}

void ApplyFareRead(const ReadResult& read, AppState& state) {
    switch (read.status) {
        case Status::NoData:
        case Status::SectionBeyondData:
            state.RowCount = read.count;
            return;
        case Status::NotFound:
        case Status::Error:
            return;
        case Status::Ok:
            break;
    }
    // Clearing first removes rows beyond the new count: after a route of 40 rows, one of 25 would
    // otherwise leave rows 26 to 40 behind.
    ClearFareData();
    for (int r = 1; r <= read.records.size(); ++r) {
        const hy3::Record& rec = read.records[r - 1];
        // Names stay in CP932 in the ReadResult and become Unicode only here.
        SetFareData(r, 1, platform::fromCp932(rec.name));
        SetFareData(r, 2, rec.ticketNo);
        for (int k = 3; k <= kColumnCount; ++k) SetFareData(r, k, rec.cols[static_cast<size_t>(k - 3)]);
    }
    state.RowCount = read.count;
    // The section comes from state, not from the read, so SectionNo must still be the one
    // ReadFareFile checked. Section 5 gives CurrentRow 4.
    state.CurrentRow = static_cast<qint16>(state.SectionNo - 1);
}

// ApplyFareRead stores the count of a file refused for its section too, so a RowCount of 400 is
// possible and gives 301 here; a negative one gives 0.
int steppableRowCount(const AppState& state) { return std::clamp<int>(state.RowCount, 0, kRowCount); }

}  // namespace DataIo
