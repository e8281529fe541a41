// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs on feeds it cannot make a route of, and on feeds it makes one of with warnings:
// each says what is wrong and where; a refusal writes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "gtfsfeeds.h"
#include "operation/DataIo.h"
#include "testsupport.h"

using namespace gtfstest;

namespace {

// A feed of one route, stop i in zone zoneOf(i), generic rules for every zone pair, each
// priced priceOf(a, b) (100 unless given).
Tables longRoute(int stops, int (*zoneOf)(int), int (*priceOf)(int, int) = nullptr) {
    Tables t;
    QByteArray s = "stop_id,stop_name,zone_id\n", st = "trip_id,stop_id,stop_sequence\n",
               rules = "fare_id,origin_id,destination_id\n", fares = "fare_id,price\n";
    // One more than the highest zone number, so zoneOf must not return a negative one. With i / 7
    // over 301 stops the last stop lies in zone 300 / 7 = 42, which gives 43 zones and 43 * 43 =
    // 1849 rules.
    int zones = 0;
    for (int i = 0; i < stops; ++i) {
        s += QByteArray::number(i) + ",停留所" + QByteArray::number(i) + ",Z" + QByteArray::number(zoneOf(i)) + "\n";
        // All stops belong to the one trip t, with i as stop_sequence, so the route has a single
        // pattern that holds every stop.
        st += "t," + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        zones = std::max(zones, zoneOf(i) + 1);
    }
    QSet<int> prices;
    for (int a = 0; a < zones; ++a)
        for (int b = 0; b < zones; ++b) {
            const int price = priceOf ? priceOf(a, b) : 100;
            // The fare_id is built from the price, so zone pairs with the same price share a fare:
            // 100 + |3 - 5| gives F102 for Z3 to Z5 and for Z5 to Z3.
            rules +=
                "F" + QByteArray::number(price) + ",Z" + QByteArray::number(a) + ",Z" + QByteArray::number(b) + "\n";
            // Each fare gets one row only. A repeated fare_id is warned about with exit status 1,
            // and the long route test below needs status 0.
            if (!prices.contains(price))
                fares += "F" + QByteArray::number(price) + "," + QByteArray::number(price) + "\n";
            prices.insert(price);
        }
    t["stops.txt"] = s;
    t["stop_times.txt"] = st;
    // Both L and 3 select this route on the command line; messages name it by L, and the fare file
    // is read back under 3.
    t["routes.txt"] = "route_id,route_short_name\nL,3\n";
    t["trips.txt"] = "route_id,trip_id\nL,t\n";
    t["fare_attributes.txt"] = fares;
    t["fare_rules.txt"] = rules;
    return t;
}

}  // namespace

TEST(GtfsRefusal, DamagedFeedsAreRefusedWithTheirPlaceAndNothingIsWritten) {
    Tables noStopTimes = smallFeed();
    noStopTimes.remove("stop_times.txt");
    Tables noColumn = smallFeed();
    noColumn["stops.txt"] = "stop_id,name\nA,駅前\n";
    Tables unclosed = smallFeed();
    unclosed["stops.txt"] += "F,\"終点\n";
    Tables longLine = smallFeed();
    longLine["routes.txt"] += "R3," + QByteArray(70000, 'x') + ",\n";
    Tables badPrice = smallFeed();
    badPrice["fare_attributes.txt"] = "fare_id,price\nF150,150\nF200,40000\nF250,250\nF240,240\n";
    Tables notUtf8 = smallFeed();
    // The bytes FF and FE occur nowhere in valid UTF-8, so the field cannot be decoded whatever
    // follows them.
    notUtf8["stops.txt"] = "stop_id,stop_name\nA,\xff\xfe\n";

    // Each make writes its feed into the directory it is given and returns the path to pass to
    // hy3. Some capture the tables above by reference, so the cases must be run inside this test.
    // The message is a part of stderr, not all of it.
    const struct {
        const char* what;
        std::function<QString(const QString& dir)> make;  // the feed's path
        QStringList args;
        QString message;
    } cases[] = {
        {"not a zip",
         [](const QString& d) {
             QFile f(d + "/feed.txt");
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("stop_id,stop_name\n");
             // The file is closed, and its text written out, when f goes out of scope here, before
             // hy3 is started.
             return f.fileName();
         },
         {"--route", "7"},
         "feed.txt is neither a folder nor a zip archive"},
        {"no stop_times.txt",
         [&](const QString& d) {
             writeZip(d + "/f.zip", noStopTimes);
             return d + "/f.zip";
         },
         {"--route", "7"},
         "f.zip: stop_times.txt"},
        {"a missing column",
         [&](const QString& d) {
             writeFolder(d + "/f", noColumn);
             return d + "/f";
         },
         {"--list"},
         "/f/stops.txt line 1: the column stop_name is missing"},
        {"an unknown route",
         [&](const QString& d) {
             writeFolder(d + "/f", smallFeed());
             return d + "/f";
         },
         {"--route", "99"},
         "routes.txt has no route 99"},
        {"a name that is no route number",
         [&](const QString& d) {
             // R2 is found by its route_id, but its short name is a word. A fare file is kept
             // under a route number, so there is nothing to write it as.
             writeFolder(d + "/f", smallFeed());
             return d + "/f";
         },
         {"--route", "R2"},
         "route_short_name \"急行\" is no route number"},
        {"a pattern that is not there",
         [&](const QString& d) {
             // In direction 0, t1 and t2 run A to E and t3 stops at C, which makes two patterns; 3
             // is the first number past them.
             writeFolder(d + "/f", smallFeed());
             return d + "/f";
         },
         {"--route", "R1", "--pattern", "3"},
         "route R1, direction_id 0 has patterns 1..2, not 3"},
        {"a quote not closed",
         [&](const QString& d) {
             writeFolder(d + "/f", unclosed);
             return d + "/f";
         },
         {"--list"},
         "stops.txt line 7: a quoted field is not closed"},
        {"a line past its bound",
         [&](const QString& d) {
             writeFolder(d + "/f", longLine);
             return d + "/f";
         },
         {"--list"},
         "routes.txt line 4: the record is longer than 65536 bytes"},
        {"a price past 16 bits",
         [&](const QString& d) {
             writeFolder(d + "/f", badPrice);
             return d + "/f";
         },
         {"--route", "R1"},
         "fare_attributes.txt line 3, field price: \"40000\" (from 駅前 to 市役所)"},
        {"text that is not UTF-8",
         [&](const QString& d) {
             writeFolder(d + "/f", notUtf8);
             return d + "/f";
         },
         {"--list"},
         "stops.txt line 2, field stop_name: the text is not UTF-8"},
        {"more than 301 stops",
         [](const QString& d) {
             // One stop more than the bound. The 301 stops that are still accepted are tested in
             // ALongRouteSharesTicketNumbersWithinAZone.
             writeFolder(d + "/f", longRoute(302, [](int i) { return i / 3; }));
             return d + "/f";
         },
         {"--route", "3"},
         "route L: the pattern has 302 stops; K72 takes at most 301"},
        {"more than 50 ticket numbers even where stops share them",
         [](const QString& d) {
             // Each stop has its own zone and the price grows with the distance, so no two stops
             // give the same fares: to stop 59, stop 0 costs 159 and stop 1 costs 158. Sharing
             // therefore saves nothing and 60 numbers remain.
             writeFolder(d + "/f",
                         longRoute(
                             60, [](int i) { return i; }, [](int a, int b) { return 100 + std::abs(a - b); }));
             return d + "/f";
         },
         {"--route", "3"},
         "route L: the pattern's 60 stops need 60 ticket numbers even where stops with the same fares share one, "
         "more than the 50"},
        {"an entry outside the archive",
         [](const QString& d) {
             // Every table of the feed is still there and valid, so the extra entry is the only
             // reason to refuse. It has to be a zip: writeFolder would really write the file
             // beside the folder.
             Tables t = smallFeed();
             t["../stops.txt"] = "x";
             writeZip(d + "/f.zip", t);
             return d + "/f.zip";
         },
         {"--list"},
         "the entry \"../stops.txt\" names a place outside the archive"},
        {"a zip bomb",
         [](const QString& d) {
             // The good table is taken out first, because the archive cannot take a second entry
             // of the same name. The headers claim 100 bytes, so the one byte past 256 MiB shows
             // only while the entry is being inflated.
             Tables t = smallFeed();
             t.remove("stop_times.txt");
             writeBombZip(d + "/f.zip", "stop_times.txt", (qint64(256) << 20) + 1, true, t);
             return d + "/f.zip";
         },
         {"--list"},
         "f.zip: stop_times.txt is larger than 256 MiB"},
        {"a table that declares a size past its bound",
         [](const QString& d) {
             // Here the headers tell the true size, 64 MiB and one byte, so the bound can be
             // checked from the declared size.
             Tables t = smallFeed();
             t.remove("stops.txt");
             writeBombZip(d + "/f.zip", "stops.txt", (qint64(64) << 20) + 1, false, t);
             return d + "/f.zip";
         },
         {"--list"},
         "f.zip: stops.txt is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString feed = c.make(dir.path());
        const QString out = dir.path() + "/out";
        // The folder exists and is empty before the run, so whatever is found in it afterwards
        // came from hy3.
        ASSERT_TRUE(QDir().mkpath(out));
        const ToolRun r = runGtfs(QStringList{feed} + c.args +
                                  (c.args.contains("--list") ? QStringList{} : QStringList{"--out", out}));
        // Status 2 is a refusal, 1 a result with warnings, 0 a result without. A crash comes back
        // from runGtfs as -1 and cannot pass for a refusal.
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Hidden files are listed too, so a temporary file left behind would also fail this.
        EXPECT_EQ(entries(out), QStringList());
    }
}

// What the route can be made without: it is written, with exit status 1 and a warning
// naming the stops and the rule.
TEST(GtfsRefusal, GapsInTheFaresAreWrittenAsZeroWithWarnings) {
    Tables feed = smallFeed();
    // No rule from Z3 to Z1 or from Z2 to Z2; Z1 to Z2 names a fare that is not there; one
    // rule with contains_id, which is not used.
    feed["fare_rules.txt"] =
        "fare_id,route_id,origin_id,destination_id,contains_id\n"
        "F150,,Z1,Z1,\nF404,,Z1,Z2,\nF250,,Z1,Z3,\nF200,,Z2,Z3,\nF150,,Z3,Z3,\nF150,,,,Z2\n";
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", feed);
    const ToolRun r = runGtfs({dir.path() + "/f", "--route", "R1", "--out", dir.path()});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    for (const char* message : {"route R1: no fare rule from 市役所 (zone Z2) to 病院 (zone Z2): the fare is 0",
                                "fare_rules.txt line 3: the rule names fare_id F404, which",
                                "fare_rules.txt: rules with contains_id, which are not used: 1"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(message))) << message << "\n" << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("to 市役所 (zone Z2)")) << "a stop to itself is no trip";
    const DataIo::ReadResult read = DataIo::ReadFareFile(dir.path(), "7", 1);
    ASSERT_EQ(read.records.size(), 5);
    // A row is the stop where one alights and a column the ticket number, less one, of the stop
    // where one boards: records[2].cols[0] is from A to C.
    EXPECT_EQ(read.records[2].cols[0], 0) << "駅前 to 市役所: the fare is missing";
    EXPECT_EQ(read.records[2].cols[2], 0) << "市役所 to 市役所: no rule";
    EXPECT_EQ(read.records[4].cols[0], 250);
    // D is the fourth stop and has pickup_type 1. Nobody boards there, so its column holds -1 and
    // not a fare.
    EXPECT_EQ(read.records[4].cols[3], -1);

    // Without fare tables every fare is 0; the alighting-only stop keeps its marker.
    feed.remove("fare_rules.txt");
    // A new directory is needed: writeFolder deletes nothing, so the fare_rules.txt written above
    // would still be in the old one.
    testsupport::TempDir bare;
    writeFolder(bare.path() + "/f", feed);
    const ToolRun none = runGtfs({bare.path() + "/f", "--route", "R1", "--out", bare.path()});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("fare_rules.txt: every fare is 0")) << none.err.toStdString();
    const DataIo::ReadResult unpriced = DataIo::ReadFareFile(bare.path(), "7", 1);
    ASSERT_EQ(unpriced.records.size(), 5);
    EXPECT_EQ(unpriced.records[4].cols[0], 0);
    EXPECT_EQ(unpriced.records[4].cols[3], -1);
}

// Past fifty stops, each run of stops in one zone shares a ticket number and its fares.
TEST(GtfsRefusal, ALongRouteSharesTicketNumbersWithinAZone) {
    testsupport::TempDir dir;
    // 301 stops in zones of seven make exactly 43 zones, within the 50 ticket numbers. The price
    // is 100 everywhere, yet the numbers still follow the zones.
    writeFolder(dir.path() + "/f", longRoute(301, [](int i) { return i / 7; }));
    const ToolRun r = runGtfs({dir.path() + "/f", "--route", "L", "--out", dir.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const DataIo::ReadResult read = DataIo::ReadFareFile(dir.path(), "3", 1);
    ASSERT_EQ(read.records.size(), 301);
    EXPECT_EQ(read.records[0].ticketNo, 1);
    EXPECT_EQ(read.records[6].ticketNo, 1);
    EXPECT_EQ(read.records[7].ticketNo, 2);
    // Stop 300 is in zone 42 and numbers start at 1, so it has 43. Its fare is in cols[42];
    // cols[43] belongs to number 44, which no stop has, and stays 0.
    EXPECT_EQ(read.records[300].ticketNo, 43);
    EXPECT_EQ(read.records[300].cols[42], 100);
    EXPECT_EQ(read.records[300].cols[43], 0);
}

// What a feed or an argument holds cannot add a line of its own to the list or to a message.
TEST(GtfsRefusal, ControlCharactersAreWrittenOut) {
    Tables feed = smallFeed();
    // The quotes keep the line feed and the tab inside the name, so the record itself is valid and
    // only the output has to deal with them.
    feed["stops.txt"].replace("C,市役所,Z2", "C,\"市役\n所\tX\u2028\",Z2");
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", feed);
    const ToolRun list = runGtfs({dir.path() + "/f", "--list"});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    // The feed has four patterns, two for R1 in direction 0, one for R1 in direction 1 and one for
    // R2, and the list has one line besides. A raw line feed in the name would add to the count.
    EXPECT_EQ(list.out.count('\n'), 5) << list.out.toStdString();
    // U+2028 is a line separator that the count of '\n' does not see, so its escaped form is
    // looked for here.
    EXPECT_TRUE(list.out.contains("2\tR1\t7\t0\t駅前\t市役\\n所\\tX\\u2028\t3\t1\t\n")) << list.out.toStdString();
    // QProcess hands the argument over without a shell, so the line feed reaches hy3 as it is.
    const ToolRun forged = runGtfs({dir.path() + "/f", "--route", "9\nhy3: forged", "--out", dir.path()});
    EXPECT_EQ(forged.status, 2);
    EXPECT_EQ(forged.err.count('\n'), 1) << forged.err.toStdString();
    EXPECT_TRUE(forged.err.contains("no route 9\\nhy3: forged")) << forged.err.toStdString();
}
