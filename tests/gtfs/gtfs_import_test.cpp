// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs on a small feed made here, its three files read back by K72's own readers: the
// fare file by DataIo, the announcements by mdlR_Tape, the readings by the reading table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "announce/SpeechText.h"
#include "announce/mdlR_Tape.h"
#include "gtfsfeeds.h"
#include "operation/DataIo.h"
#include "operation/TripTable.h"
#include "platform/cp932.h"
#include "testsupport.h"

using namespace gtfstest;

namespace {

struct Fares {
    QString name;
    qint16 ticket;
    QList<qint16> cells;  // Col(1).. up to the stop's own ticket number
};

QList<Fares> readRoute(const QString& folder, const QString& number) {
    const DataIo::ReadResult read = DataIo::ReadFareFile(folder, number, 1);
    EXPECT_EQ(read.status, DataIo::ReadResult::Status::Ok) << read.description.toStdString();
    QList<Fares> rows;
    for (const hy3::Record& r : read.records) {
        Fares f{platform::fromCp932(r.name), r.ticketNo, {}};
        int last = 50;
        while (last > 0 && r.cols[size_t(last - 1)] == 0) --last;
        for (int c = 0; c < last; ++c) f.cells << r.cols[size_t(c)];
        rows << f;
    }
    return rows;
}

QStringList names(const QList<Fares>& rows) {
    QStringList n;
    for (const Fares& f : rows) n << f.name;
    return n;
}

}  // namespace

// Route R1 direction 0 as K72 steps through it, from a zip holding the feed in a folder
// and from a plain folder, with either layout of the translations.
TEST(GtfsImport, MakesTheRoutesFareDataAnnouncementsAndReadings) {
    const struct {
        const char* what;
        bool zip, secondEdition;
    } cases[] = {{"zip with a folder, GTFS translations", true, false},
                 {"folder, GTFS-JP second edition translations", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const Tables feed = smallFeed(c.secondEdition);
        QString path = dir.path() + "/feed";
        if (c.zip) {
            path += ".zip";
            writeZip(path, feed, "feed/");
        } else {
            writeFolder(path, feed);
        }
        const QString out = dir.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(out));
        const ToolRun run = runGtfs({path, "--route", "R1", "--out", out});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(entries(out), (QStringList{"7.hy3", "7Tp.csv", "7trips.csv", "readings.txt"}));

        const QList<Fares> rows = readRoute(out, "7");
        ASSERT_EQ(rows.size(), 5);
        // Cell k: the fare from ticket k's zone to this stop's; -1 for the alighting-only
        // 病院; 240 from Z1 to Z3 is route R1's own rule, over the generic 250.
        const QList<Fares> expected = {{"駅前", 1, {150}},
                                       {"本町, 一丁目", 2, {150, 150}},
                                       {"市役所", 3, {200, 200, 150}},
                                       {"病院", 4, {200, 200, 150, -1}},
                                       {"車庫", 5, {240, 240, 200, -1, 150}}};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, expected[i].name);
            EXPECT_EQ(rows[i].ticket, expected[i].ticket);
            EXPECT_EQ(rows[i].cells, expected[i].cells) << rows[i].name.toStdString();
        }
        const DataIo::ReadResult read = DataIo::ReadFareFile(out, "7", 1);
        ASSERT_EQ(read.records.size(), 5);
        EXPECT_EQ(read.records[0].cols[50], 1) << "step sound of a stop";
        EXPECT_EQ(read.records[4].cols[50], 3) << "step sound of the terminal";

        // "送り" from the first stop: one step-marked "次は" per later stop, in order.
        mdlR_Tape::LoadTapeData(out, "7");
        QStringList stepped;
        for (const mdlR_Tape::TapeEntry& e : mdlR_Tape::GetTapeTable())
            if (e.StepMark == 1) stepped << e.Text;
        EXPECT_EQ(stepped, (QStringList{"次は、本町, 一丁目です。", "次は、市役所です。", "次は、病院です。",
                                        "次は、終点、車庫です。"}));
        ASSERT_GT(mdlR_Tape::GetTapeCount(), 0);
        EXPECT_EQ(mdlR_Tape::GetTapeEntry(1).Text,
                  QString("毎度ご乗車ありがとうございます。このバスは、車庫行きです。"));
        EXPECT_EQ(mdlR_Tape::GetTapeEntry(1).StepMark, 0);
        // Every entry with its step mark and sound flag, the flags as the sample route's
        // announcement file gives them: 1 the greeting, 2 each "次は", 3 the fares, 0 the
        // requests.
        const struct {
            const char* text;
            int stepMark, soundFlag;
        } made[] = {
            {"毎度ご乗車ありがとうございます。このバスは、車庫行きです。", 0, 1},
            {"次は、本町, 一丁目です。", 1, 2},
            {"お降りの方は、お近くのボタンでお知らせください。", 0, 0},
            {"次は、市役所です。", 1, 2},
            {"運賃は、整理券番号の下に表示されます。両替は、バスが止まってからお願いします。", 0, 3},
            {"次は、病院です。", 1, 2},
            {"バスが完全に止まってから、席をお立ちください。", 0, 0},
            {"次は、終点、車庫です。", 1, 2},
        };
        ASSERT_EQ(mdlR_Tape::GetTapeCount(), int(std::size(made)));
        for (int i = 0; i < int(std::size(made)); ++i) {
            SCOPED_TRACE(made[i].text);
            const mdlR_Tape::TapeEntry e = mdlR_Tape::GetTapeEntry(i + 1);
            EXPECT_EQ(e.Text, QString::fromUtf8(made[i].text));
            EXPECT_EQ(e.StepMark, made[i].stepMark);
            EXPECT_EQ(e.SoundFlag, made[i].soundFlag);
        }

        announce::ReadingTable table;
        ASSERT_TRUE(table.load(out + "/readings.txt"));
        EXPECT_EQ(table.size(), 4) << "病院 has no reading";
        EXPECT_EQ(table.apply("次は、本町, 一丁目です。市役所、車庫、病院"),
                  QString("次は、ほんまち いっちょうめです。しやくしょ、しゃこ、病院"));
    }
}

// The other patterns and directions, a route named by its short name, the route number.
TEST(GtfsImport, ListsPatternsAndMakesTheOneAsked) {
    testsupport::TempDir dir;
    const QString feed = dir.path() + "/feed.zip";
    writeZip(feed, smallFeed());
    const ToolRun list = runGtfs({feed, "--list"});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.split('\n').mid(1),
              (QStringList{"1\tR1\t7\t0\t駅前\t車庫\t5\t2\t", "2\tR1\t7\t0\t駅前\t市役所\t3\t1\t",
                           "1\tR1\t7\t1\t車庫\t駅前\t5\t1\t", "1\tR2\t急行\t0\t駅前\t市役所\t2\t1\t", ""}));
    const struct {
        QStringList args;
        QString number;
        QStringList stops;
    } cases[] = {
        {{"--route", "7", "--pattern", "2"}, "7", {"駅前", "本町, 一丁目", "市役所"}},
        {{"--route", "R1", "--direction", "1"}, "7", {"車庫", "病院", "市役所", "本町, 一丁目", "駅前"}},
        {{"--route", "急行", "--number", "00012"}, "12", {"駅前", "市役所"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString out = dir.path() + "/" + c.args.join('_');
        ASSERT_TRUE(QDir().mkpath(out));
        const ToolRun run = runGtfs(QStringList{feed, "--out", out} + c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(names(readRoute(out, c.number)), c.stops);
        EXPECT_TRUE(QFile::exists(out + "/" + c.number + "Tp.csv"));
    }
    // Direction 1 has no alighting-only stop: every ticket is a fare.
    const QList<Fares> back = readRoute(dir.path() + "/--route_R1_--direction_1", "7");
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[4].cells, (QList<qint16>{250, 200, 200, 150, 150})) << "R1's own fare is from Z1 to Z3 only";
}

// Readings of earlier routes in the folder stay; those of this route's names are replaced.
TEST(GtfsImport, KeepsTheFoldersOtherReadings) {
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/feed", smallFeed());
    dir.write("readings.txt", "# mine\n港\tみなと\n駅前\tえき\n");
    const ToolRun run = runGtfs({dir.path() + "/feed", "--route", "R1", "--out", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    announce::ReadingTable table;
    ASSERT_TRUE(table.load(dir.path() + "/readings.txt"));
    EXPECT_EQ(table.apply("港、駅前"), QString("みなと、えきまえ"));
    EXPECT_EQ(table.size(), 5);
}

// The trips beside the route: the pattern's trips in the order of their first departure,
// rows in stop_sequence order, times as written (past 24:00 too), the days and the dates.
TEST(GtfsImport, WritesThePatternsTripsBesideTheRoute) {
    testsupport::TempDir dir;
    Tables feed = smallFeed();
    feed["trips.txt"] =
        "route_id,service_id,trip_id,direction_id,trip_headsign\n"
        "R1,S,t2,0,\"車庫, 北口\"\nR1,W,t1,0,車庫\nR1,W,t3,0,市役所\nR1,W,t4,1,駅前\nR2,W,x1,0,\n";
    feed["stop_times.txt"].replace("t2,09:10:00,09:10:00,E", "t2,25:10:00,,E");
    feed["stop_times.txt"].replace("t1,08:04:00,08:04:00,C", "t1,8:04:00,8h04,C");
    feed["calendar.txt"] =
        "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
        "W,1,1,1,1,1,0,0,20270101,20271231\n";
    feed["calendar_dates.txt"] =
        "service_id,date,exception_type\nW,20270111,1\nW,20270101,2\nW,20270102,2\nS,20270103,1\n";
    writeFolder(dir.path() + "/feed", feed);
    const ToolRun run = runGtfs({dir.path() + "/feed", "--route", "R1", "--out", dir.path()});
    ASSERT_EQ(run.status, 1) << "a warning for the time that is none";
    EXPECT_TRUE(run.err.contains("departure_time")) << run.err.toStdString();
    // K72 reads it back.
    QList<k72::Trip> trips;
    QString error;
    ASSERT_TRUE(k72::loadTrips(k72::tripFilePath(dir.path(), "7"), &trips, &error)) << error.toStdString();
    ASSERT_EQ(trips.size(), 2);
    EXPECT_EQ(trips[0].label(), QString("08:00 車庫"));
    EXPECT_EQ(trips[0].leaveTime(2), 8 * 3600 + 4 * 60);
    EXPECT_EQ(trips[1].arriveTime(4), 25 * 3600 + 10 * 60);
    QFile file(dir.path() + "/7trips.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString head =
        "trip_id,service_id,days,start_date,end_date,dates_added,dates_removed,trip_headsign,"
        "stop_row,arrival_time,departure_time\n";
    const QString t1 = "t1,W,1111100,20270101,20271231,20270111,20270101 20270102,車庫,";
    const QString t2 = "t2,S,,,,20270103,,\"車庫, 北口\",";
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()).toStdString(),
        (head + t1 + "1,08:00:00,08:00:00\n" + t1 + "2,08:02:00,08:02:00\n" + t1 + "3,8:04:00,\n" + t1 +
         "4,08:06:00,08:06:00\n" + t1 + "5,08:10:00,08:10:00\n" + t2 + "1,09:00:00,09:00:00\n" + t2 +
         "2,09:02:00,09:02:00\n" + t2 + "3,09:04:00,09:04:00\n" + t2 + "4,09:06:00,09:06:00\n" + t2 + "5,25:10:00,\n")
            .toStdString());
}

// Readings given for pieces of names (GTFS-JP's second edition gives them so) are written
// as phrases of their own; a translation that is no piece of a stop's name is not.
TEST(GtfsImport, WritesTheReadingsOfNamePieces) {
    Tables feed = smallFeed(true);
    feed["stops.txt"].replace("C,市役所,Z2", "C,末吉橋２番のりば,Z2");
    feed["translations.txt"] += "末吉橋,ja-Hrkt,すえよしばし\n番のりば,ja-Hrkt,ばんのりば\n循環,ja-Hrkt,じゅんかん\n";
    testsupport::TempDir dir;
    writeFolder(dir.path() + "/f", feed);
    const ToolRun run = runGtfs({dir.path() + "/f", "--route", "R1", "--out", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("5 readings (2 of pieces of names)")) << run.out.toStdString();
    announce::ReadingTable table;
    ASSERT_TRUE(table.load(dir.path() + "/readings.txt"));
    EXPECT_EQ(table.size(), 5);
    EXPECT_EQ(table.apply("次は、末吉橋２番のりばです。循環"), QString("次は、すえよしばし２ばんのりばです。循環"));
}
