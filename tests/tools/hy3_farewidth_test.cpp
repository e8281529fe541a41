// SPDX-License-Identifier: GPL-3.0-or-later
// Fares a fare cell cannot show whole, by day or with the late-night switch, and what
// the cell shows of them instead.
#include <gtest/gtest.h>

#include "farewidth.h"
#include "platform/cp932.h"

namespace {

// Checks each fare on both sides of the limits. The cell shows the last four digits: 9999 doubles
// to 19998 and shows 9998, while 16384 doubles to 32768, is clamped to 32767 and shows 2767.
TEST(FareWidth, FindsFaresTheCellCannotShowAndWhatItShows) {
    // Four digit positions; the late-night double is clamped to 32767.
    const struct {
        qint16 fare;
        // The two night flags exclude each other: a double that was clamped counts as overflow and
        // not also as too wide, as 16383 and 16384 show.
        bool found, tooWide, nightOverflow, nightTooWide;
        const char* shown;
        const char* nightShown;
    } cases[] = {
        {0, false, false, false, false, "", ""},          {-1, false, false, false, false, "", ""},  // the marker
        {4999, false, false, false, false, "", ""},       {5000, true, false, false, true, "5000", "0000"},
        {9999, true, false, false, true, "9999", "9998"}, {10000, true, true, false, true, "0000", "0000"},
        {16383, true, true, false, true, "6383", "2766"}, {16384, true, true, true, false, "6384", "2767"},
        {20000, true, true, true, false, "0000", "2767"}, {32767, true, true, true, false, "2767", "2767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fare);
        QList<hy3::Record> records(2);
        // The last fare column, so a search that stopped one short would miss it.
        records[1].cols[49] = c.fare;  // cell 50 of the second stop
        // An ordinary fare, 300 at night, which must not add a second problem.
        records[0].cols[0] = 150;
        const QList<hy3::farewidth::Problem> found = hy3::farewidth::find(records);
        ASSERT_EQ(found.size(), c.found ? 1 : 0);
        // Without a problem there is no found[0] to look at.
        if (!c.found) continue;
        const hy3::farewidth::Problem& p = found[0];
        EXPECT_EQ(p.record, 2);
        EXPECT_EQ(p.cell, 50);
        EXPECT_EQ(p.fare, c.fare);
        EXPECT_EQ(p.tooWide, c.tooWide);
        EXPECT_EQ(p.nightOverflow, c.nightOverflow);
        EXPECT_EQ(p.nightTooWide, c.nightTooWide);
        EXPECT_EQ(p.shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(p.nightShown, QString::fromLatin1(c.nightShown));
    }
}

// Four values are too large for a cell, but only three are problems.
TEST(FareWidth, OnlyTheFiftyFareColumnsCountInRecordAndCellOrder) {
    QList<hy3::Record> records(3);
    records[0].cols[50] = 30000;  // Col(51): a data column, no fare
    records[2].cols[7] = 12000;
    records[1].cols[2] = 7000;
    // Set after cell 8 of the same record but expected before it, so the order must come from the
    // search and not from the order of writing.
    records[2].cols[0] = 20000;
    const QList<hy3::farewidth::Problem> found = hy3::farewidth::find(records);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(std::make_pair(found[0].record, found[0].cell), std::make_pair(2, 3));
    EXPECT_EQ(std::make_pair(found[1].record, found[1].cell), std::make_pair(3, 1));
    EXPECT_EQ(std::make_pair(found[2].record, found[2].cell), std::make_pair(3, 8));
}

// 20000 shows 0000 by day. At night 40000 is clamped to 32767 and shows 2767, and the warning has
// to give all of these.
TEST(FareWidth, MessageNamesTheStopTheCellAndWhatShows) {
    QList<hy3::Record> records(2);
    records[1].name = platform::toCp932(QStringLiteral("市役所前"));
    records[1].cols[11] = 20000;
    const QStringList lines = hy3::farewidth::warnings(records);
    ASSERT_EQ(lines.size(), 1);
    for (const char* part : {"record 2", "cell 12", "市役所前", "20000", "\"0000\"", "32767", "\"2767\""})
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(part))) << part << ": " << lines[0].toStdString();
}

TEST(FareWidth, WarningsStopAtTheirBoundAndCountTheRest) {
    QList<hy3::Record> records(3);
    // 6000 fits by day and doubles to 12000, so every fare cell is a problem: 3 × 50 = 150.
    for (hy3::Record& r : records) r.cols.fill(6000);  // 50 fare cells each, and data columns
    ASSERT_EQ(hy3::farewidth::find(records).size(), 150);
    const QStringList lines = hy3::farewidth::warnings(records);
    // One line more than the bound, for the line that counts the rest.
    ASSERT_EQ(lines.size(), hy3::farewidth::kMaxWarnings + 1);
    // The fifty cells of record 1 use up the whole bound, so the last warning in full is for its
    // cell 50.
    EXPECT_TRUE(lines[hy3::farewidth::kMaxWarnings - 1].startsWith("record 1: cell 50 ")) << lines[49].toStdString();
    // 150 problems less the 50 listed.
    EXPECT_TRUE(lines.last().startsWith("100 more fares")) << lines.last().toStdString();
}

}  // namespace
