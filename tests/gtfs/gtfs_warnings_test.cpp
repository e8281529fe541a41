// SPDX-License-Identifier: GPL-3.0-or-later
// What hy3 gtfs says about a feed: each kind of warning with its place, how many of each
// kind closes the output, the kinds bounded however many lines repeat them, and the
// messages of the failures a data maker meets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "announce/SpeechText.h"
#include "gtfsfeeds.h"
#include "operation/DataIo.h"
#include "testsupport.h"

using namespace gtfstest;

namespace {

// The central directory's CRC of the entry is changed, so that inflating it fails its check.
void breakCrc(const QString& zip, const QByteArray& entry) {
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Each central directory header starts with this signature. A header of another entry is
    // passed over by searching on from just behind its signature.
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0; at = b.indexOf("PK\x01\x02", at + 4)) {
        // The name's length is a little-endian 16-bit number at offset 28, and the name itself
        // starts at offset 46. Without quint8 a byte above 127 could be taken as negative and
        // spoil the sum.
        const int nameLength = quint8(b[at + 28]) | quint8(b[at + 29]) << 8;
        if (b.mid(at + 46, nameLength) != entry) continue;
        // Offset 16 is the lowest byte of the CRC. An XOR with a number other than 0 always
        // changes it, and the length of the file stays the same.
        b[at + 16] = char(b[at + 16] ^ 0x5A);
        // readAll left the position at the end; without the seek the changed copy would be
        // appended instead of replacing the archive.
        f.seek(0);
        f.write(b);
        return;
    }
    // Reached only when no header has the name. Without it a misspelt entry would leave the
    // archive whole and the test would fail somewhere else.
    FAIL() << "no entry " << entry.constData();
}

}  // namespace

TEST(GtfsWarnings, EachKindNamesItsPlace) {
    const struct {
        const char* what;
        // Gets a fresh smallFeed for each case, so a change in one case cannot reach the next.
        std::function<void(Tables&)> change;
        QStringList args;
        int status;
        // Each of these must be somewhere in stderr, in any order.
        QStringList says;
        QString never;
    } cases[] = {
        {"two rules for one pair with different fares",
         [](Tables& t) { t["fare_rules.txt"] += "F250,,Z1,Z2,\nF200,,Z1,Z2,\n"; },
         {"--route", "R1"},
         1,
         {"fare_rules.txt lines 3 and 12: two rules for route \"\" from zone \"Z1\" to zone \"Z2\" give different "
          "fares, F200 and F250; the first is used",
          "hy3: warnings: clashing fare rules: 1\n"},
         "line 13"},
        {"a fare_id given twice",
         [](Tables& t) { t["fare_attributes.txt"] += "F150,999,JPY,0,0\n"; },
         {"--route", "R1"},
         1,
         {"fare_attributes.txt line 6: fare_id F150 is given twice (first on line 2); the first price, 150, is used"},
         {}},
        {"a rule naming a fare_id that is not there, its pair covered by another",
         [](Tables& t) { t["fare_rules.txt"] += "F999,,Z1,Z2,\n"; },
         {"--route", "R1"},
         1,
         {"fare_rules.txt line 12: the rule names fare_id F999, which"},
         "no fare rule"},
        {"a stop without a name",
         [](Tables& t) { t["stops.txt"].replace("D,病院,Z2", "D,,Z2"); },
         {"--route", "R1"},
         1,
         {"stops.txt line 5, field stop_name: stop D has no name", "hy3: warnings: stops without a name: 1\n"},
         {}},
        {"one stop_sequence twice",
         [](Tables& t) { t["stop_times.txt"].replace("t2,09:06:00,09:06:00,D,4,1", "t2,09:06:00,09:06:00,D,3,1"); },
         {"--list"},
         1,
         {"stop_times.txt lines 9 and 10: trip t2 has stop_sequence 3 twice; it is left out"},
         {}},
        {"only fare_rules.txt missing",
         [](Tables& t) { t.remove("fare_rules.txt"); },
         {"--route", "R1"},
         1,
         {"fare_rules.txt: every fare is 0"},
         "fare_attributes.txt and"},
        {"a direction the route does not run",
         [](Tables&) {},
         {"--route", "R2", "--direction", "1"},
         2,
         {"route R2 has no trip with direction_id 1 in stop_times.txt, only with direction_id 0"},
         {}},
        {"a listing needs no fares",
         [](Tables& t) { t["fare_rules.txt"] = "fareid,origin_id\nF150,Z1\n"; },
         {"--list"},
         1,
         {"fare_rules.txt line 1: the column fare_id is missing; a route cannot be made with fares"},
         {}},
        {"an import does",
         [](Tables& t) { t["fare_rules.txt"] = "fareid,origin_id\nF150,Z1\n"; },
         {"--route", "R1"},
         2,
         {"fare_rules.txt line 1: the column fare_id is missing"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Tables feed = smallFeed();
        c.change(feed);
        writeFolder(dir.path() + "/f", feed);
        // A listing writes no file and is run without --out; the other cases write beside the feed
        // folder, not into it.
        const ToolRun r = runGtfs(QStringList{dir.path() + "/f"} + c.args +
                                  (c.args.contains("--list") ? QStringList{} : QStringList{"--out", dir.path()}));
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        for (const QString& s : c.says)
            EXPECT_TRUE(r.err.contains(s)) << s.toStdString() << "\n" << r.err.toStdString();
        // A case that forbids nothing leaves this empty and must skip the check, since every text
        // contains the empty one.
        if (!c.never.isEmpty()) {
            EXPECT_FALSE(r.err.contains(c.never)) << r.err.toStdString();
        }
    }
}

// Every stop pair without a rule is named, up to 200 a route; a stop to itself is none.
TEST(GtfsWarnings, TheGapsOfARouteAreNamed) {
    // n stops have n * (n - 1) / 2 pairs in the direction of travel, and one of them has a rule:
    // 28 - 1 = 27 gaps for 8 stops, 231 - 1 = 230 for 22. The second is past the bound, so 200 are
    // named and 30 only counted.
    const struct {
        int stops;
        int named;
        QString counted;
    } cases[] = {
        {8, 8 * 7 / 2 - 1, "hy3: warnings: zone pairs without a fare rule: 27\n"},
        {22, 200, "hy3: warnings: zone pairs without a fare rule: 230 (200 named above)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stops);
        QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence\n";
        for (int i = 0; i < c.stops; ++i) {
            // Each stop has a zone of its own, so each stop pair is a different zone pair and the
            // gaps can be counted by stops.
            stops += QByteArray::number(i) + ",停" + QByteArray::number(i) + ",Z" + QByteArray::number(i) + "\n";
            times += "t," + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        }
        // The one rule goes from Z0 to Z7, so it applies to stops 0 and 7, and both sizes of route
        // must have stop 7.
        const Tables feed = {{"stops.txt", stops},
                             {"stop_times.txt", times},
                             {"routes.txt", "route_id,route_short_name\nL,5\n"},
                             {"trips.txt", "route_id,trip_id\nL,t\n"},
                             {"fare_attributes.txt", "fare_id,price\nF,100\n"},
                             {"fare_rules.txt", "fare_id,origin_id,destination_id\nF,Z0,Z7\n"}};
        testsupport::TempDir dir;
        writeFolder(dir.path() + "/f", feed);
        const ToolRun r = runGtfs({dir.path() + "/f", "--route", "L", "--out", dir.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.count("no fare rule from"), c.named) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.counted)) << r.err.toStdString();
        // The line about what is left out has to be there for 22 stops and absent for 8, where all
        // are named.
        EXPECT_EQ(r.err.contains("zone pairs without a fare rule not named above: 30"), c.stops == 22);
        // Stop 3 is the only one whose name starts with 停3 as long as the route has at most 30
        // stops; a longer one would bring in 停30.
        EXPECT_FALSE(r.err.contains("(zone Z3) to 停3")) << "a stop to itself";
        // Row 7 is the trip to stop 7 and column 0 the ticket number of stop 0: the pair with the
        // rule keeps its fare among all the gaps.
        EXPECT_EQ(DataIo::ReadFareFile(dir.path(), "5", 1).records[7].cols[0], 100);
    }
}

// However many lines repeat a fault, each kind is named a few times and counted.
TEST(GtfsWarnings, WarningsOfEveryTableAreBounded) {
    Tables feed = smallFeed();
    // Each round repeats the ids of a stop, a route and a trip, 1500 in all, and names a missing
    // route and a missing trip, 1000 in all. The trips n0 to n499 differ, so that they do not
    // count as repeated ids as well.
    for (int i = 0; i < 500; ++i) {
        feed["stops.txt"] += "A,駅前,Z1\r\n";
        feed["routes.txt"] += "R1,7,\n";
        feed["trips.txt"] += "R1,W,t1,0\nR9,W,n" + QByteArray::number(i) + ",0\n";
        feed["stop_times.txt"] += "nowhere,,,A,1,0\r\n";
        feed["fare_attributes.txt"] += "F150,150,JPY,0,0\n";
        // Both rules clash with earlier ones, F200 for Z1 to Z2 and F150 for Z3 to Z3, which makes
        // 1000 clashes; F404 is also a missing fare_id, 500 times.
        feed["fare_rules.txt"] += "F250,,Z1,Z2,\nF404,,Z3,Z3,\n";
    }
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", feed);
    const ToolRun r = runGtfs({dir.path() + "/f", "--route", "R1", "--out", dir.path()});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    // The five kinds checked below name 20 each, about 100 lines, out of 4500 faults. The limit of
    // 150 leaves room for other messages but not for a kind without a bound.
    EXPECT_LT(r.err.count('\n'), 7 * 20 + 10) << r.err.toStdString();
    EXPECT_TRUE(
        r.err.contains("identifiers given twice: 1500 (20 named above); references to records that are not "
                       "there: 1000 (20 named above)"))
        << r.err.toStdString();
    EXPECT_TRUE(
        r.err.contains("clashing fare rules: 1000 (20 named above); fare_ids given twice: 500 (20 named above); "
                       "rules naming a missing fare_id: 500 (20 named above)"))
        << r.err.toStdString();
}

// A damaged entry of an archive is named with the archive, in the user's language.
TEST(GtfsWarnings, ADamagedZipEntryIsNamed) {
    testsupport::TempDir dir;
    const QString zip = dir.path() + "/f.zip";
    writeZip(zip, smallFeed());
    // Only the stored checksum is changed. The data still inflates, so the fault shows when the
    // CRC of the result is compared.
    breakCrc(zip, "stops.txt");
    const ToolRun en = runGtfs({zip, "--list"});
    EXPECT_EQ(en.status, 2);
    EXPECT_TRUE(en.err.contains("f.zip: stops.txt: its data is damaged (the CRC check fails)")) << en.err.toStdString();
    // The same archive again, with only the language changed: the message must be translated and
    // still name the archive and the entry.
    const ToolRun ja = runGtfs({zip, "--list"}, {}, "ja_JP.UTF-8");
    EXPECT_EQ(ja.status, 2);
    EXPECT_TRUE(ja.err.contains("f.zip: stops.txt を読めません: データが壊れています (CRC が合いません)"))
        << ja.err.toStdString();
}

// A full disk is told by the error of the call that failed, every time.
TEST(GtfsWarnings, AFullDiskIsNamedByItsOwnError) {
    testsupport::FullDisk full;
    // Mounting needs rights that not every machine gives, so the test is skipped there and does
    // not fail.
    if (!full.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
    testsupport::TempDir dir;
    // The feed lies on an ordinary disk, so that reading works and only the output meets the full
    // one.
    writeFolder(dir.path() + "/f", smallFeed());
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        const ToolRun r = runGtfs({dir.path() + "/f", "--route", "R1", "--out", full.path()});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
        // Nothing may be left of a file that was begun; the next run also starts from the same
        // empty folder.
        EXPECT_EQ(full.entries(), QStringList());
    }
}
