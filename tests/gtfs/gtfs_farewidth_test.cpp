// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs warns of a fare that a fare cell cannot show, naming its stop and cell.
#include <gtest/gtest.h>

#include <QDir>

#include "gtfsfeeds.h"
#include "testsupport.h"

using namespace gtfstest;

TEST(GtfsImport, WarnsOfAFareWhoseNightDoublePassesSixteenBits) {
    testsupport::TempDir dir;
    Tables feed = smallFeed();
    // Route R1's own fare from Z1 to Z3: the terminal's cells 1 and 2.
    feed["fare_attributes.txt"].replace("F240,240,", "F240,20000,");
    writeFolder(dir.path() + "/feed", feed);
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const ToolRun run = runGtfs({dir.path() + "/feed", "--route", "R1", "--out", out});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(out + "/7.hy3"));
    for (const char* cell : {"record 5: cell 1 at stop \"車庫\": the fare 20000", "record 5: cell 2 at stop \"車庫\""})
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(cell))) << cell << "\n" << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("\"2767\"")), 2) << run.err.toStdString();
}
