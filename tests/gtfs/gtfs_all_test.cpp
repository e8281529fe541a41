// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs --all: every pattern of the listing written as a route, numbered in the
// listing's order, with the index routes.tsv and one reading table; and the listing that
// index follows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "announce/SpeechText.h"
#include "gtfsfeeds.h"
#include "operation/DataIo.h"
#include "platform/cp932.h"
#include "testsupport.h"

using namespace gtfstest;

namespace {

// The small feed and: R3 sharing R1's short name, R4 of one stop (no route can be made of
// it), R5 without trips, R6 without a short name and with two patterns of one length
// between the same stops.
Tables wholeFeed() {
    Tables t = smallFeed();
    t["routes.txt"] += "R3,7,別線\nR4,9,\nR5,10,\nR6,,循環線\n";
    // R5 gets no trip here, and that alone leaves it out of the listing. R6 gets two trips in the
    // same direction, so that they compete as patterns 1 and 2.
    t["trips.txt"] += "R3,W,y1,0\nR4,W,z1,0\nR6,W,c1,0\nR6,W,c2,0\n";
    // The new trips leave both time columns empty, so a pattern must come from the stops and their
    // sequence alone. c1 and c2 differ only in the middle stop, B against C; their ends and length
    // are equal.
    t["stop_times.txt"] +=
        "y1,,,A,1,0\r\ny1,,,C,2,0\r\ny1,,,E,3,0\r\n"
        "z1,,,B,1,0\r\n"
        "c1,,,A,1,0\r\nc1,,,B,2,0\r\nc1,,,E,3,0\r\n"
        "c2,,,A,1,0\r\nc2,,,C,2,0\r\nc2,,,E,3,0\r\n";
    return t;
}

// Reads a written route back through K72's own fare file reader and decodes the names from code
// page 932, so a test compares what K72 would see and not the raw bytes.
QStringList stopsOf(const QString& folder, int number) {
    const DataIo::ReadResult read = DataIo::ReadFareFile(folder, QString::number(number), 1);
    QStringList names;
    for (const hy3::Record& r : read.records) names << platform::fromCp932(r.name);
    return names;
}

}  // namespace

TEST(GtfsAll, ListsWhatTellsPatternsApartAndNamesRoutesWithoutTrips) {
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", wholeFeed());
    const ToolRun r = runGtfs({dir.path() + "/f", "--list"});
    // Status 1 means the work was done but with warnings, here for R5. A listing without warnings
    // gives 0, and a refused command line gives 2.
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    // A header, eight patterns (three of R1, one each of R2, R3 and R4, two of R6) and the empty
    // string that split leaves after the last newline: 1 + 8 + 1 = 10.
    ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("\ttrips\tdiffers at"));
    EXPECT_EQ(lines[4], "1\tR2\t急行\t0\t駅前\t市役所\t2\t1\t") << "nothing to tell apart";
    // The last column names the stops the other pattern of that route and direction lacks: B for
    // c1, C for c2. Without it these two lines would differ only in the pattern number.
    EXPECT_EQ(lines[7], "1\tR6\t循環線\t0\t駅前\t車庫\t3\t1\t本町, 一丁目");
    EXPECT_EQ(lines[8], "2\tR6\t循環線\t0\t駅前\t車庫\t3\t1\t市役所");
    EXPECT_TRUE(r.err.contains("routes.txt line 6: route R5 (10) has no trip in stop_times.txt"))
        << r.err.toStdString();

    // A route without names is listed by routes_jp.txt's origin, via and destination.
    Tables jp = wholeFeed();
    // With the long name gone too, R6 has neither name, so the listing must fall back on
    // routes_jp.txt. The via stop there is empty, and the expected name joins origin and
    // destination without a gap for it.
    jp["routes.txt"].replace("R6,,循環線", "R6,,");
    jp["routes_jp.txt"] = "route_id,route_update_date,origin_stop,via_stop,destination_stop\nR6,20240401,駅前,,車庫\n";
    writeFolder(dir.path() + "/jp", jp);
    const ToolRun named = runGtfs({dir.path() + "/jp", "--list"});
    EXPECT_TRUE(named.out.contains("1\tR6\t駅前・車庫\t0\t")) << named.out.toStdString();
}

TEST(GtfsAll, WritesEveryPatternNumberedInTheListingsOrderWithItsIndex) {
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", wholeFeed());
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    // A reading that is already in the output folder and belongs to no stop of the feed: the run
    // must merge into this file and not replace it.
    QFile readings(out + "/readings.txt");
    ASSERT_TRUE(readings.open(QIODevice::WriteOnly));
    readings.write("港\tみなと\n");
    // Closing flushes the line to disk; the run below must find it there.
    readings.close();

    const ToolRun r = runGtfs({dir.path() + "/f", "--all", "--number", "10", "--out", out});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    // R4 is listed but cannot be written, and the run goes on with the routes after it. It uses up
    // no number either: R3 gets 14 and R6 follows with 15.
    EXPECT_TRUE(
        r.err.contains("route R4 (9), direction_id 0, pattern 1 is not written: route R4: the pattern has 1 stop"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("route R5 (10) has no trip")) << r.err.toStdString();

    QFile index(out + "/routes.tsv");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(index.readAll()),
              "number\tpattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips\n"
              "10\t1\tR1\t7\t0\t駅前\t車庫\t5\t2\n"
              "11\t2\tR1\t7\t0\t駅前\t市役所\t3\t1\n"
              "12\t1\tR1\t7\t1\t車庫\t駅前\t5\t1\n"
              "13\t1\tR2\t急行\t0\t駅前\t市役所\t2\t1\n"
              "14\t1\tR3\t7\t0\t駅前\t車庫\t3\t1\n"
              "15\t1\tR6\t循環線\t0\t駅前\t車庫\t3\t1\n"
              "16\t2\tR6\t循環線\t0\t駅前\t車庫\t3\t1\n");
    // Two shared files and three for each of the seven numbers, 23 in all. The exact list also
    // catches a file too many.
    QStringList expected{"readings.txt", "routes.tsv"};
    for (int n = 10; n <= 16; ++n)
        expected << QString("%1.hy3").arg(n) << QString("%1Tp.csv").arg(n) << QString("%1trips.csv").arg(n);
    QStringList files = entries(out);
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected) << "no temporary file left, nothing for R4";
    // Each pattern's timetable holds its own trips: a line per trip and stop, as the index counts them.
    const int stopsAndTrips[][2] = {{5, 2}, {3, 1}, {5, 1}, {2, 1}, {3, 1}, {3, 1}, {3, 1}};
    for (int n = 10; n <= 16; ++n) {
        QFile trips(out + QString("/%1trips.csv").arg(n));
        ASSERT_TRUE(trips.open(QIODevice::ReadOnly)) << n;
        // The table starts at number 10, hence the offset. Number 10 has 5 stops and 2 trips, so
        // its file has a header and 10 rows, 11 newlines.
        const auto [stops, count] = stopsAndTrips[n - 10];
        EXPECT_EQ(trips.readAll().count('\n'), 1 + stops * count) << n;
    }

    // A file that tools read: the same header in Japanese.
    const QString ja = dir.path() + "/ja";
    ASSERT_TRUE(QDir().mkpath(ja));
    EXPECT_EQ(runGtfs({dir.path() + "/f", "--all", "--out", ja}, {}, "ja_JP.UTF-8").status, 1);
    QFile jaIndex(ja + "/routes.tsv");
    ASSERT_TRUE(jaIndex.open(QIODevice::ReadOnly));
    EXPECT_EQ(jaIndex.readLine(),
              "number\tpattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips\n");

    // The index lines of 15 and 16 differ only in number and pattern, so only the stops inside the
    // files prove that each number went to the right pattern. 12 is R1's direction 1, with the
    // stops reversed.
    EXPECT_EQ(stopsOf(out, 12), (QStringList{"車庫", "病院", "市役所", "本町, 一丁目", "駅前"}));
    EXPECT_EQ(stopsOf(out, 14), (QStringList{"駅前", "市役所", "車庫"}));
    EXPECT_EQ(stopsOf(out, 15), (QStringList{"駅前", "本町, 一丁目", "車庫"}));
    EXPECT_EQ(stopsOf(out, 16), (QStringList{"駅前", "市役所", "車庫"}));

    announce::ReadingTable table;
    ASSERT_TRUE(table.load(out + "/readings.txt"));
    EXPECT_EQ(table.size(), 5) << "the folder's own and the four of the feed, once each";
    // One stop name contains a comma and a space; it has to be replaced as one phrase, not in
    // pieces.
    EXPECT_EQ(table.apply("港、駅前、本町, 一丁目、市役所、車庫"),
              QString("みなと、えきまえ、ほんまち いっちょうめ、しやくしょ、しゃこ"));
}

TEST(GtfsAll, WritesNothingWhenNoPatternCanBeARoute) {
    // The other tables stay as they were; only routes, trips and stop times shrink, to one trip
    // with a single stop.
    Tables t = smallFeed();
    t["routes.txt"] = "route_id,route_short_name\nR4,9\n";
    t["trips.txt"] = "route_id,trip_id\nR4,z1\n";
    t["stop_times.txt"] = "trip_id,stop_id,stop_sequence\nz1,B,1\n";
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", t);
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const ToolRun r = runGtfs({dir.path() + "/f", "--all", "--out", out});
    // Skipping some patterns gives 1, but having none left to write is a failure and gives 2.
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no pattern could be written")) << r.err.toStdString();
    // The folder stays empty: no index with only a header, and no readings for a route that was
    // not made.
    EXPECT_EQ(entries(out), QStringList());
}

// The options as a command line takes them: "--" ends them, a flag takes no value.
TEST(GtfsAll, ArgumentsEndAtTwoDashesAndFlagsTakeNoValue) {
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/--feed", smallFeed());
    // The second argument is the folder the tool runs in, so the feed can be given by a relative
    // name that itself starts with two dashes. After "--" it is taken as a path and not as an
    // option.
    const ToolRun dashed = runGtfs({"--list", "--", "--feed"}, dir.path());
    EXPECT_EQ(dashed.status, 0) << dashed.err.toStdString();
    EXPECT_TRUE(dashed.out.contains("1\tR2\t急行")) << dashed.out.toStdString();
    // Each case must stop with status 2 and its own message. The number 123456 has six digits, one
    // more than allowed.
    const struct {
        QStringList args;
        const char* message;
    } refused[] = {
        {{"--list=no", "--feed"}, "--list takes no value"},
        {{"--all", "--pattern", "2", "--", "--feed"}, "--all takes no --direction or --pattern"},
        {{"--all", "--route", "R1", "--", "--feed"}, "give one of --list, --route and --all"},
        {{"--all", "--number", "123456", "--", "--feed"}, "--number 123456: a route number is up to 5 digits"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = runGtfs(c.args, dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

// readings.txt holds no more than K72 reads of it: the rest is left out with a warning.
TEST(GtfsAll, ReadingsStopAtWhatK72Reads) {
    constexpr int kRoutes = 100, kStops = 250;  // 25,000 names, more entries than K72 reads
    QByteArray stops = "stop_id,stop_name\n", routes = "route_id,route_short_name\n", trips = "route_id,trip_id\n",
               times = "trip_id,stop_id,stop_sequence\n", translations = "trans_id,lang,translation\n";
    for (int r = 0; r < kRoutes; ++r) {
        const QByteArray rid = QByteArray::number(r);
        routes += "R" + rid + "," + rid + "\n";
        trips += "R" + rid + ",t" + rid + "\n";
        // Route and stop number together make each name unique, such as 停留所3_17, so no two entries
        // merge and the feed really offers 100 * 250 readings.
        for (int i = 0; i < kStops; ++i) {
            const QByteArray id = rid + "_" + QByteArray::number(i);
            stops += id + ",停留所" + id + "\n";
            times += "t" + rid + "," + id + "," + QByteArray::number(i) + "\n";
            translations += "停留所" + id + ",ja-Hrkt,ていりゅうじょ" + id + "\n";
        }
    }
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", {{"stops.txt", stops},
                                    {"routes.txt", routes},
                                    {"trips.txt", trips},
                                    {"stop_times.txt", times},
                                    {"translations.txt", translations}});
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const ToolRun r = runGtfs({dir.path() + "/f", "--all", "--out", out});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    // The test needs the entry limit to be reached before the size limit. A line takes at most 44
    // bytes in UTF-8 (15 for the name, 27 for the reading, a tab and a newline), so 1 MiB holds at
    // least 23,831 of them; a kMaxEntries above that could let the size decide and break the
    // counts below.
    const int kept = announce::ReadingTable::kMaxEntries;
    EXPECT_TRUE(r.err.contains(QString("readings left out, as K72 reads no more than 1 MiB and %1 entries of the "
                                       "file: %2")
                                   .arg(kept)
                                   .arg(kRoutes * kStops - kept)))
        << r.err.toStdString();
    announce::ReadingTable table;
    ASSERT_TRUE(table.load(out + "/readings.txt"));
    // Equality shows both sides: the file is filled right up to the limit, and the reader accepts
    // all that was written.
    EXPECT_EQ(table.size(), kept);
}
