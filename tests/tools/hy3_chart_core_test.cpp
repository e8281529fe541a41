// SPDX-License-Identifier: GPL-3.0-or-later
// The fare chart's content: which cells each stop's row reaches and what they say.
#include <gtest/gtest.h>

#include "chart.h"
#include "platform/cp932.h"

namespace {

using hy3::chart::CellKind;

TEST(FareChart, CellsSayWhatAFareCellShowsAndMarkWhatItCannot) {
    const struct {
        qint16 v;
        CellKind kind;
        const char* text;
    } cases[] = {
        {0, CellKind::Empty, ""},       {-1, CellKind::Marker, "-1"},        {150, CellKind::Fare, "150"},
        {9999, CellKind::Fare, "9999"}, {10000, CellKind::Wrong, "10000"},   {20000, CellKind::Wrong, "20000"},
        {-2, CellKind::Wrong, "-2"},    {-32768, CellKind::Wrong, "-32768"},
    };
    for (const auto& c : cases) {
        const hy3::chart::Cell cell = hy3::chart::cellOf(c.v);
        EXPECT_EQ(cell.kind, c.kind) << c.v;
        EXPECT_EQ(cell.text, QString::fromLatin1(c.text)) << c.v;
    }
}

TEST(FareChart, EachRowReachesTheTicketsIssuedSoFarAndAnyFareBeyond) {
    // Stop 3 issues no ticket of its own (its number is 2 again), stop 4 skips to 4,
    // stop 5 holds ticket 70 (no cell has it), and stop 2 holds a stray fare in cell 6.
    const qint16 tickets[] = {1, 2, 2, 4, 70};
    QList<hy3::Record> records(5);
    for (int r = 0; r < 5; ++r) {
        records[r].ticketNo = tickets[r];
        records[r].name = platform::toCp932(QStringLiteral("停留所%1").arg(r + 1));
        const int issued[] = {1, 2, 2, 4, 4};
        for (int c = 0; c < issued[r]; ++c) records[r].cols[size_t(c)] = qint16(150 + 10 * (r - c));
    }
    records[1].cols[5] = 400;
    records[3].cols[2] = -1;
    records[0].cols[0] = 0;
    const hy3::chart::Chart c = hy3::chart::build(records, QStringLiteral("12"));
    ASSERT_EQ(c.rows.size(), 5);
    const int reach[] = {1, 6, 2, 4, 50};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(c.rows[r].cells.size(), reach[r]) << r;
        EXPECT_EQ(c.rows[r].record, r + 1);
        EXPECT_EQ(c.rows[r].ticketNo, tickets[r]);
        EXPECT_EQ(c.rows[r].name, QStringLiteral("停留所%1").arg(r + 1));
    }
    EXPECT_EQ(c.columns, 50);
    EXPECT_EQ(c.rows[0].cells[0].kind, CellKind::Empty);
    EXPECT_EQ(c.rows[1].cells[5].text, QStringLiteral("400"));
    EXPECT_EQ(c.rows[1].cells[4].kind, CellKind::Empty);
    EXPECT_EQ(c.rows[3].cells[2].kind, CellKind::Marker);
    EXPECT_EQ(c.rows[3].cells[0].text, QStringLiteral("180"));
    EXPECT_EQ(c.title, QStringLiteral("運賃表　12　（停留所 5、整理券番号 1～50）"));
}

TEST(FareChart, NamesArePrintableAndCutToALength) {
    QList<hy3::Record> records(5);
    records[0].name = QByteArray(0xFFFF, 'A');
    records[1].name = "\x8E\x9F\r\n\xFD";                // 次, a line break, a byte that is no character
    records[3].name = QByteArray(100, '\x1B');           // escapes, cut after they are written
    records[4].name = QByteArray(39, 'A') + "\x87\x94";  // ∑, the 40th character: no cut
    const hy3::chart::Chart c = hy3::chart::build(records, QStringLiteral("7"));
    EXPECT_EQ(c.rows[0].name, QString(hy3::chart::kMaxNameLength, u'A') + u'…');
    EXPECT_EQ(c.rows[1].name, QStringLiteral("次\\r\\n⟨FD⟩"));
    EXPECT_EQ(c.rows[2].name, QString());
    EXPECT_EQ(c.rows[3].name, QStringLiteral("\\x1b").repeated(10) + u'…');
    EXPECT_EQ(c.rows[4].name, QString(39, u'A') + u'∑');
    EXPECT_EQ(c.columns, 0);
    EXPECT_EQ(c.title, QStringLiteral("運賃表　7　（停留所 5）"));
}

}  // namespace
