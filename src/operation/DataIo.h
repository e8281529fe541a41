// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fare table store: the fare table of the route now set, its two writers and the
// reader of a route's fare file (.hy3).
#include <array>
#include <stdexcept>

#include <QList>
#include <QString>
#include <QtGlobal>

#include "operation/Hy3Format.h"

namespace k72 {
struct AppState;
}

namespace DataIo {

constexpr int kRowCount = 301;     // rows 1..301
constexpr int kDataColumns = 150;  // Col(1)..Col(150)
constexpr int kColumnCount = 152;  // SetFareData columns: 1 name, 2 ticket number, 3..152 Col(1)..Col(150)

struct FareRow {
    QString StopName;
    qint16 TicketNo = 0;
    std::array<qint16, kDataColumns> cols{};  // cols[0] is Col(1)

    // Col(1)..Col(150); a column outside that range reads as 0.
    qint16 Col(int i) const { return i >= 1 && i <= kDataColumns ? cols[i - 1] : 0; }
};

class FareTable {
public:
    // Row r, 1..301. A row outside that range reads as a cleared row.
    const FareRow& row(int r) const;
    FareRow& mutableRow(int r);  // r must be 1..301
    void clear();

private:
    std::array<FareRow, kRowCount> rows_{};
};

// The one fare table of the program.
FareTable& fareTable();

// An error raised by SetFareData. what() and description() carry the text the
// operator is shown.
class FareDataError : public std::runtime_error {
public:
    enum class Kind { OutOfRange, Overflow, TypeMismatch };
    FareDataError(Kind kind, const QString& description);
    Kind kind() const { return kind_; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    Kind kind_;
};

// The descriptions of the three errors.
QString outOfRangeText();    // "インデックスが有効範囲にありません。"
QString overflowText();      // "オーバーフローしました。"
QString typeMismatchText();  // "型が一致しません。"

// Every row 1..301: empty name, ticket number 0, all columns 0.
void ClearFareData();

// Sets one field of a row: column 1 the name (the value as text), column 2 the ticket
// number, column k = 3..152 Col(k - 2), the last two as a 16-bit signed integer.
// Throws FareDataError: OutOfRange for a row outside 1..301 or a column outside 1..152,
// Overflow for a number outside the 16-bit range, TypeMismatch for a text that is not
// an integer given to a numeric column.
void SetFareData(int row, int column, long long value);
void SetFareData(int row, int column, const QString& value);

// The folder with "/" appended when it is not empty and does not end with one.
QString withTrailingSeparator(const QString& folder);

// folder + "/" (when needed) + numeric route text + ".hy3".
QString fareFilePath(const QString& folder, const QString& routeNo);

struct ReadResult {
    enum class Status {
        Ok,                 // the file's records are in `records`
        NotFound,           // no file
        NoData,             // the record count is 0
        SectionBeyondData,  // count - 1 < the section
        Error,              // any other failure, see description
    };
    Status status = Status::Error;
    QString description;  // for Error: the text the operator is shown
    qint16 count = 0;     // the file's record count, where it could be read
    QList<hy3::Record> records;
};

// Reads the route's fare file and checks it against the section. Changes no
// state (ApplyFareRead does); never throws; the file is closed on every path.
ReadResult ReadFareFile(const QString& folder, const QString& routeNo, qint16 sectionNo);

// What a read changes: for Ok the table holds the file's records, RowCount
// their count and CurrentRow = SectionNo - 1; NoData and SectionBeyondData
// set RowCount alone; NotFound and Error change nothing.
void ApplyFareRead(const ReadResult& read, k72::AppState& state);

// Number of rows that stepping may move through: RowCount brought into the rows the
// table holds (0..301). A refused route can leave RowCount outside that range.
int steppableRowCount(const k72::AppState& state);

}  // namespace DataIo
