// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>
#include <variant>

#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "testsupport.h"

using k72::AppState;
using k72::appState;
using k72::numericRouteText;

using DataIo::ReadResult;
using Status = ReadResult::Status;

namespace {

// The columns count up from colBase: 101 gives cols[0] = 101 and cols[149] = 250, which the table
// returns as Col(1) and Col(150). The name is stored as CP932 bytes, as in the file.
hy3::Record record(const QString& name, qint16 ticket, qint16 colBase) {
    hy3::Record r;
    r.name = platform::toCp932(name);
    r.ticketNo = ticket;
    for (int i = 0; i < hy3::kDataColumns; ++i) r.cols[i] = static_cast<qint16>(colBase + i);
    return r;
}

// n records named prefix + r, ticket r, Col(i) = 100 * r + i.
QList<hy3::Record> route(int n, const QString& prefix) {
    QList<hy3::Record> rs;
    // Every value tells its row and column, so a shifted read shows up at once: row 5 holds 501 to
    // 650. Even record 302 ends at 30350, which still fits a qint16.
    for (int r = 1; r <= n; ++r) rs.append(record(prefix + QString::number(r), qint16(r), qint16(100 * r + 1)));
    return rs;
}

// Each test begins with a ten-stop route already loaded, because an empty table could not show
// whether a refused read had left the old rows alone. Table and state are shared by the process,
// so loadPreviousRoute() clears both first.
class FareFileTest : public ::testing::Test {
protected:
    void SetUp() override { loadPreviousRoute(); }

    void loadPreviousRoute() {
        appState().reset();
        DataIo::ClearFareData();
        // A previous route of 10 stops set at section 2.
        dir.write("99.hy3", hy3::encodeFile(route(10, "前")));
        // Section 2 puts CurrentRow at 1, the value expectPreviousRoute() looks for; a row of 0
        // could not be told from a reset.
        ASSERT_EQ(read("99", 2).status, Status::Ok);
    }

    // Runs both halves of a load: ReadFareFile() only produces a result, and ApplyFareRead()
    // carries it into the table and the state. The result is returned so that a test can also
    // check the status and description.
    ReadResult read(const QString& routeNo, int section) {
        appState().SectionNo = qint16(section);
        ReadResult result = DataIo::ReadFareFile(dir.path(), routeNo, appState().SectionNo);
        DataIo::ApplyFareRead(result, appState());
        return result;
    }

    // The previous route is still in the table and CurrentRow still points into it.
    void expectPreviousRoute() {
        EXPECT_EQ(appState().CurrentRow, 1);
        for (int r = 1; r <= 10; ++r) {
            EXPECT_EQ(DataIo::fareTable().row(r).StopName, "前" + QString::number(r));
            EXPECT_EQ(DataIo::fareTable().row(r).Col(150), 100 * r + 150);
        }
        // Row 11 must stay empty, or a longer file has left rows behind the ten old ones.
        EXPECT_EQ(DataIo::fareTable().row(11).StopName, QString());
    }

    testsupport::TempDir dir;
};

struct RefusalCase {
    const char* what;
    QByteArray bytes;  // content of 7.hy3; a null array writes no file
    int section;
    Status status;
    std::optional<int> rowCount;  // expected RowCount; none = unchanged (10)
};

TEST_F(FareFileTest, RefusalsKeepThePreviousTable) {
    QByteArray truncated = hy3::encodeFile(route(5, "新"));
    // Cuts into the fifth record while the count still says 5.
    truncated.chop(7);
    // The count promises two records, but the first name has a length of 0xFFFF with only three
    // bytes after it. The literal is split because "\xFFabc" would be read as one long hex escape.
    const QByteArray hugeName = hy3::encodeCount(2) + QByteArray(
                                                          "\xFF\xFF"
                                                          "abc",
                                                          5);
    // One record more than the 301 rows of the table.
    QList<hy3::Record> tooMany = route(302, "多");

    // A section needs a record after it, so section 5 of 5 and section 1 of 1 are refused. The
    // refusals for NoData and SectionBeyondData still store the count that was read, even -3,
    // whereas NotFound and Error leave RowCount at 10.
    const RefusalCase cases[] = {
        {"missing file", QByteArray(), 1, Status::NotFound, std::nullopt},
        {"zero count, whatever follows", hy3::encodeCount(0) + hy3::encodeRecord(record("x", 1, 1)), 1, Status::NoData,
         0},
        {"empty file", QByteArray(""), 1, Status::NoData, 0},
        {"section on the last record", hy3::encodeFile(route(5, "新")), 5, Status::SectionBeyondData, 5},
        {"one record", hy3::encodeFile(route(1, "新")), 1, Status::SectionBeyondData, 1},
        {"negative count", hy3::encodeCount(-3) + hy3::encodeRecord(record("x", 1, 1)), 1, Status::SectionBeyondData,
         -3},
        {"truncated record", truncated, 1, Status::Error, std::nullopt},
        {"name length beyond the file", hugeName, 1, Status::Error, std::nullopt},
        {"count cut in half", QByteArray("\x05", 1), 1, Status::Error, std::nullopt},
        {"more than 301 records", hy3::encodeFile(tooMany), 1, Status::Error, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloaded for each case, since an earlier refusal may have changed RowCount.
        loadPreviousRoute();
        // Without this the file of an earlier case could be read by one that writes none.
        QFile::remove(dir.path() + "/7.hy3");
        // QByteArray("") is empty but not null, so that case does write a file of zero bytes.
        if (!c.bytes.isNull()) dir.write("7.hy3", c.bytes);
        const ReadResult res = read("7", c.section);
        EXPECT_EQ(res.status, c.status);
        if (c.status == Status::Error) {
            EXPECT_FALSE(res.description.isEmpty());
        }
        EXPECT_EQ(appState().RowCount, c.rowCount.value_or(10));
        expectPreviousRoute();
    }
}

TEST_F(FareFileTest, ReadingAloneChangesNoState) {
    dir.write("5.hy3", hy3::encodeFile(route(4, "新")));
    // Called directly instead of through read(), which would also apply the result.
    const ReadResult res = DataIo::ReadFareFile(dir.path(), "5", 1);
    ASSERT_EQ(res.status, Status::Ok);
    EXPECT_EQ(res.count, 4);
    ASSERT_EQ(res.records.size(), 4);
    EXPECT_EQ(res.records[3].name, platform::toCp932(QStringLiteral("新4")));
    EXPECT_EQ(appState().RowCount, 10);
    expectPreviousRoute();
}

TEST_F(FareFileTest, ErrorsDescribeTheCause) {
    QByteArray truncated = hy3::encodeFile(route(5, "新"));
    truncated.chop(7);
    dir.write("1.hy3", truncated);
    EXPECT_EQ(read("1", 1).description, "運賃データファイルが途中で終わっています（5 件中 5 件目が不完全です）。");

    dir.write("2.hy3", hy3::encodeFile(route(302, "多")));
    EXPECT_TRUE(read("2", 1).description.startsWith(DataIo::outOfRangeText()));

    // A folder under the file's name exists but cannot be read as a file, so the result is Error
    // and not NotFound.
    ASSERT_TRUE(QDir(dir.path()).mkdir("3.hy3"));
    const ReadResult folder = read("3", 1);
    EXPECT_EQ(folder.status, Status::Error);
    EXPECT_TRUE(folder.description.contains("フォルダー"));
    expectPreviousRoute();
}

TEST_F(FareFileTest, AcceptsEverySectionBeforeTheLastRecord) {
    dir.write("7.hy3", hy3::encodeFile(route(5, "新")));
    for (int section = 1; section <= 4; ++section) {
        SCOPED_TRACE(section);
        ASSERT_EQ(read("7", section).status, Status::Ok);
        // Sections count from 1 and CurrentRow from 0, so section 3 gives row 2.
        EXPECT_EQ(appState().CurrentRow, section - 1);
        EXPECT_EQ(appState().RowCount, 5);
    }
    EXPECT_EQ(read("7", 5).status, Status::SectionBeyondData);
}

TEST_F(FareFileTest, ReadsAFullTableOf301Records) {
    dir.write("7.hy3", hy3::encodeFile(route(301, "停")));
    // 300 is the highest section a full table allows, as record 301 has to follow it.
    ASSERT_EQ(read("7", 300).status, Status::Ok);
    EXPECT_EQ(appState().RowCount, 301);
    EXPECT_EQ(appState().CurrentRow, 299);
    EXPECT_EQ(DataIo::fareTable().row(301).StopName, "停301");
    EXPECT_EQ(DataIo::fareTable().row(301).Col(1), 30101);
}

TEST_F(FareFileTest, ClearsRowsBeyondASmallerFile) {
    dir.write("7.hy3", hy3::encodeFile(route(5, "新")));
    ASSERT_EQ(read("7", 1).status, Status::Ok);
    const auto& t = DataIo::fareTable();
    EXPECT_EQ(t.row(5).StopName, "新5");
    EXPECT_EQ(t.row(5).TicketNo, 5);
    EXPECT_EQ(t.row(5).Col(1), 501);
    EXPECT_EQ(t.row(5).Col(150), 650);
    // Rows 6 to 10 held the previous route until this read; the loop runs on to the end of the
    // table.
    for (int r = 6; r <= 301; ++r) {
        EXPECT_EQ(t.row(r).StopName, QString()) << r;
        EXPECT_EQ(t.row(r).TicketNo, 0) << r;
        // ASSERT stops at the first wrong column; otherwise a table left uncleared could report
        // thousands of failures.
        for (int i = 1; i <= 150; ++i) ASSERT_EQ(t.row(r).Col(i), 0) << r << "/" << i;
    }
}

TEST_F(FareFileTest, LeadingZerosNameTheSameFile) {
    dir.write("7.hy3", hy3::encodeFile(route(3, "七")));
    dir.write("0.hy3", hy3::encodeFile(route(3, "零")));
    for (const char* routeNo : {"7", "007", "00007"}) {
        ASSERT_EQ(read(routeNo, 1).status, Status::Ok) << routeNo;
        EXPECT_EQ(DataIo::fareTable().row(1).StopName, "七1");
    }
    // An empty route number counts as 0 and so reads 0.hy3.
    ASSERT_EQ(read("", 1).status, Status::Ok);
    EXPECT_EQ(DataIo::fareTable().row(1).StopName, "零1");
}

TEST_F(FareFileTest, DecodesEveryFieldOfARecord) {
    // An empty name, a name with a byte that is no CP932 character, negative values,
    // and bytes after the last record that are never read.
    hy3::Record empty = record("", -2, 0);
    empty.cols[0] = -1;
    empty.cols[149] = -32768;
    hy3::Record bad = record("", 3, 0);
    // The first two bytes form one character and the third forms none. The row is still accepted,
    // with U+FFFD in place of the bad byte.
    bad.name = QByteArray("\x8E\x9F\xFD", 3);
    dir.write("7.hy3", hy3::encodeCount(3) + hy3::encodeRecord(empty) + hy3::encodeRecord(bad) +
                           hy3::encodeRecord(record("終点", 9, 0)) + QByteArray("garbage"));
    ASSERT_EQ(read("7", 1).status, Status::Ok);
    const auto& t = DataIo::fareTable();
    EXPECT_EQ(t.row(1).StopName, QString());
    EXPECT_EQ(t.row(1).TicketNo, -2);
    EXPECT_EQ(t.row(1).Col(1), -1);
    EXPECT_EQ(t.row(1).Col(150), -32768);
    EXPECT_EQ(t.row(2).StopName, QStringLiteral("次\uFFFD"));
    EXPECT_EQ(t.row(3).StopName, "終点");
    EXPECT_EQ(t.row(3).TicketNo, 9);
}

TEST(FareTable, RowsAndColumnsOutsideTheTableReadAsCleared) {
    DataIo::ClearFareData();
    // Table columns are offset by two from Col(): column 1 is the name, 2 the ticket number, and 3
    // to 152 are Col(1) to Col(150).
    DataIo::SetFareData(1, 3, 77);
    EXPECT_EQ(DataIo::fareTable().row(1).Col(1), 77);
    EXPECT_EQ(DataIo::fareTable().row(1).Col(0), 0);
    EXPECT_EQ(DataIo::fareTable().row(1).Col(151), 0);
    EXPECT_EQ(DataIo::fareTable().row(0).TicketNo, 0);
    EXPECT_EQ(DataIo::fareTable().row(302).StopName, QString());
}

TEST(SetFareData, SetsTheAddressedField) {
    DataIo::ClearFareData();
    DataIo::SetFareData(301, 1, QStringLiteral("市役所前"));
    DataIo::SetFareData(301, 2, 32767);
    DataIo::SetFareData(301, 3, -32768);
    // Numeric text is converted for a number column, and spaces around it are ignored.
    DataIo::SetFareData(301, 152, QStringLiteral(" 150 "));
    // In the other direction, a number given to the name column is stored as its text.
    DataIo::SetFareData(2, 1, 42);
    const auto& t = DataIo::fareTable();
    EXPECT_EQ(t.row(301).StopName, "市役所前");
    EXPECT_EQ(t.row(301).TicketNo, 32767);
    EXPECT_EQ(t.row(301).Col(1), -32768);
    EXPECT_EQ(t.row(301).Col(150), 150);
    EXPECT_EQ(t.row(2).StopName, "42");
    DataIo::ClearFareData();
    // The reference taken before the clear still shows the current table, so clearing empties it
    // in place.
    EXPECT_EQ(t.row(301).StopName, QString());
    EXPECT_EQ(t.row(301).Col(150), 0);
}

TEST(SetFareData, RaisesOutOfRangeOverflowAndTypeMismatch) {
    using Kind = DataIo::FareDataError::Kind;
    // Rows run from 1 to 301 and columns from 1 to 152, with the cases just outside those limits.
    // Digits too large for the field count as an overflow, while text that is no number, the empty
    // string included, is a type mismatch.
    const struct {
        int row, column;
        std::variant<long long, QString> value;
        Kind kind;
        QString text;
    } cases[] = {
        {0, 1, 1LL, Kind::OutOfRange, DataIo::outOfRangeText()},
        {302, 2, 1LL, Kind::OutOfRange, DataIo::outOfRangeText()},
        {1, 0, 1LL, Kind::OutOfRange, DataIo::outOfRangeText()},
        {1, 153, QString("1"), Kind::OutOfRange, DataIo::outOfRangeText()},
        {1, 2, 32768LL, Kind::Overflow, DataIo::overflowText()},
        {1, 152, -32769LL, Kind::Overflow, DataIo::overflowText()},
        {1, 3, QString("99999999999999999999999"), Kind::Overflow, DataIo::overflowText()},
        {1, 3, QString("abc"), Kind::TypeMismatch, DataIo::typeMismatchText()},
        {1, 2, QString(""), Kind::TypeMismatch, DataIo::typeMismatchText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        DataIo::ClearFareData();
        try {
            // Calls SetFareData() with the type the case holds, so both the number and the text
            // overload are covered.
            std::visit([&](const auto& v) { DataIo::SetFareData(c.row, c.column, v); }, c.value);
            ADD_FAILURE() << "no error";
        } catch (const DataIo::FareDataError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.description(), c.text);
        }
        // A refused value must not reach the table, not even in part.
        EXPECT_EQ(DataIo::fareTable().row(1).TicketNo, 0);
        EXPECT_EQ(DataIo::fareTable().row(1).Col(1), 0);
    }
}

TEST(FarePaths, NumericRouteTextAndFilePath) {
    // Only the leading digits count: "12a" gives 12, and text without any gives 0. The longest
    // case exceeds a 64-bit integer and must still come back unchanged, so a conversion through
    // such a type would fail here.
    const struct {
        const char* route;
        const char* numeric;
    } routes[] = {{"", "0"},       {"0", "0"},   {"00000", "0"},
                  {"00012", "12"}, {"7", "7"},   {"10200", "10200"},
                  {"12a", "12"},   {"abc", "0"}, {"123456789012345678901234", "123456789012345678901234"}};
    for (const auto& c : routes) EXPECT_EQ(numericRouteText(c.route), c.numeric) << c.route;

    EXPECT_EQ(DataIo::fareFilePath("/fare", "00012"), "/fare/12.hy3");
    // A trailing slash on the folder is not doubled, and an empty folder below gives a bare file
    // name with no slash in front.
    EXPECT_EQ(DataIo::fareFilePath("/fare/", "12"), "/fare/12.hy3");
    EXPECT_EQ(DataIo::fareFilePath("", "00012"), "12.hy3");
    EXPECT_EQ(DataIo::fareFilePath("", ""), "0.hy3");
}

TEST(AppState, SteppableRowsStayWithinTheTable) {
    AppState s;
    // RowCount can hold a count taken from a refused file, so it is limited at both ends: 400
    // becomes 301 and -3 becomes 0.
    for (auto [rowCount, steppable] : {std::pair{0, 0}, {5, 5}, {301, 301}, {400, 301}, {-3, 0}}) {
        s.RowCount = qint16(rowCount);
        EXPECT_EQ(DataIo::steppableRowCount(s), steppable) << rowCount;
    }
}

}  // namespace
