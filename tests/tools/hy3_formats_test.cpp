// SPDX-License-Identifier: GPL-3.0-or-later
// The cases where CSV readers, quoting rules and announcement writers could disagree, run
// through every command that writes or reads them: the fare CSV (pack, dump), the
// announcement file (tp pack, tp dump, tp check, gtfs) and a feed's tables (gtfs).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "announce/mdlR_Tape.h"
#include "csv.h"
#include "platform/cp932.h"
#include "route.h"
#include "tape_file.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A feed of one route through three stops, the second named by the field as written.
void writeFeed(const QString& folder, const QByteArray& secondStop) {
    QDir().mkpath(folder);
    const auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("stops.txt", "stop_id,stop_name\nA,駅前\nB," + secondStop + "\nC,車庫\n");
    put("routes.txt", "route_id,route_short_name\nR,7\n");
    put("trips.txt", "route_id,service_id,trip_id\nR,W,t\n");
    put("stop_times.txt",
        "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
        "t,08:00:00,08:00:00,A,1\nt,08:02:00,08:02:00,B,2\nt,08:04:00,08:04:00,C,3\n");
}

// The entries K72 reads from the announcement file of route 7 in folder.
mdlR_Tape::TapeTable k72Entries(const QString& folder) {
    mdlR_Tape::TapeTable table;
    const QString path = mdlR_Tape::FindTapeFile(folder, "7");
    if (path.isEmpty() || !mdlR_Tape::ReadTapeFile(path, table)) ADD_FAILURE() << "K72 does not read it";
    return table;
}

// A text written with the one quoting rule reads back as itself everywhere: as a stop name
// of the fare CSV (pack, dump, pack again), as an announcement (tp pack, K72, tp dump,
// tp check) and as a stop name of a feed, whose announcement K72 reads as it was made.
TEST(Hy3Formats, QuotedTextsReadBackAsWrittenThroughEveryCommand) {
    const struct {
        const char* what;
        QString text;
        QByteArray quoted;           // the field as every writer writes it
        const char* back = nullptr;  // the text as it is read back, when it has another form in code page 932
    } cases[] = {
        {"plain", "市役所", "市役所"},
        {"a comma", "本町, 一丁目", "\"本町, 一丁目\""},
        {"a quote", "第\"2\"公園", "\"第\"\"2\"\"公園\""},
        {"a blank first", " 市役所", "\" 市役所\""},
        {"a tab last", "市役所\t", "\"市役所\t\""},
        {"a line break", "市役所\n前", "\"市役所\n前\""},
        // Read back by K72 in the other form, U+FF5E.
        {"a wave dash", "駅前〜本町", "駅前〜本町", "駅前～本町"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hy3::csv::quote(c.text).toUtf8(), c.quoted);
        const QString back = c.back ? QString::fromUtf8(c.back) : c.text;
        const QByteArray quotedBack = c.back ? QByteArray(c.back) : c.quoted;
        testsupport::TempDir dir;

        // The fare CSV.
        const QString fareCsv = dir.write("in.csv", c.quoted + ",1,150\n");
        const toolrun::ToolRun packed = hy3({"pack", fareCsv, dir.path() + "/7.hy3"});
        ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
        const toolrun::ToolRun dumped = hy3({"dump", dir.path() + "/7.hy3"});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        EXPECT_EQ(dumped.out, quotedBack + ",1,150\n");

        // The announcement file, where a line break cannot be written.
        const bool oneLine = !c.text.contains(u'\n');
        const mdlR_Tape::TapeTable entries = {{"前", 0, 1}, {c.text, 1, 2}};
        const auto encoded = hy3::tape::encode(entries);
        if (!oneLine) {
            ASSERT_TRUE(std::holds_alternative<hy3::tape::Refusal>(encoded));
            EXPECT_EQ(std::get<hy3::tape::Refusal>(encoded).kind, hy3::tape::Refusal::Kind::LineBreak);
            EXPECT_EQ(std::get<hy3::tape::Refusal>(encoded).line, 2);
        } else {
            ASSERT_TRUE(std::holds_alternative<QByteArray>(encoded));
            EXPECT_EQ(std::get<QByteArray>(encoded), platform::toCp932("前,0,1\r\n" + c.quoted + ",1,2\r\n"));
            const QString text = dir.write("text.csv", "前,0,1\n" + c.quoted + ",1,2\n");
            const toolrun::ToolRun tpPacked = hy3({"tp", "pack", text, dir.path() + "/7tp.csv"});
            ASSERT_EQ(tpPacked.exitCode, 0) << tpPacked.err.toStdString();
            EXPECT_EQ(tpPacked.err, QByteArray());
            EXPECT_EQ(readAll(dir.path() + "/7tp.csv"), std::get<QByteArray>(encoded));
            const mdlR_Tape::TapeTable read = k72Entries(dir.path());
            ASSERT_EQ(read.size(), 2);
            EXPECT_EQ(read[1].Text, back);
            const toolrun::ToolRun tpDumped = hy3({"tp", "dump", dir.path() + "/7tp.csv"});
            EXPECT_EQ(tpDumped.out, "前,0,1\n" + quotedBack + ",1,2\n");
            const toolrun::ToolRun checked = hy3({"tp", "check", dir.path() + "/7tp.csv"});
            EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
        }

        // A feed's stop name: blanks around a field are no part of it.
        writeFeed(dir.path() + "/feed", c.quoted);
        const QString out = dir.path() + "/out";
        QDir().mkpath(out);
        const toolrun::ToolRun imported = hy3({"gtfs", dir.path() + "/feed", "--route", "R", "--out", out});
        ASSERT_LE(imported.exitCode, 1) << imported.err.toStdString();
        const mdlR_Tape::TapeTable made = k72Entries(out);
        QStringList said;
        for (const mdlR_Tape::TapeEntry& e : made) said << e.Text;
        const QString name = back.trimmed();
        if (oneLine) {
            EXPECT_TRUE(said.contains("次は、" + name + "です。")) << said.join('|').toStdString();
        }
        QFile fare(out + "/7.hy3");
        ASSERT_TRUE(fare.open(QIODevice::ReadOnly));
        EXPECT_EQ(hy3::route::read(fare).records.size(), 3);
    }
}

// Text after a closing quote: blanks there are passed over by both CSV readers and by
// K72's announcement reader; other text is an error of the fare CSV and of a feed, and
// what K72 drops with a warning in an announcement file.
TEST(Hy3Formats, TextAfterAClosingQuote) {
    const struct {
        const char* what;
        QByteArray field;
        bool read;          // by the CSV reader
        const char* check;  // tp check's finding, empty when none
    } cases[] = {
        {"blanks", "\"市役所\"  \t", true, ""},
        {"a word", "\"市役所\"前", false, "warning: \"前\" after the closing quote is dropped"},
        {"a second quoted part", "\"市役所\" \"前\"", false, "warning: \"\"前\"\" after the closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const toolrun::ToolRun packed =
            hy3({"pack", dir.write("in.csv", "駅前,1\n" + c.field + ",2\n"), dir.path() + "/7.hy3"});
        EXPECT_EQ(packed.exitCode, c.read ? 0 : 1);
        if (c.read) {
            EXPECT_EQ(hy3({"dump", dir.path() + "/7.hy3"}).out, "駅前,1\n市役所,2\n");
        } else {
            EXPECT_TRUE(packed.err.contains("in.csv line 2, column 1: text after the closing quote"))
                << packed.err.toStdString();
        }

        writeFeed(dir.path() + "/feed", c.field);
        const QString out = dir.path() + "/out";
        QDir().mkpath(out);
        const toolrun::ToolRun imported = hy3({"gtfs", dir.path() + "/feed", "--route", "R", "--out", out});
        if (c.read) {
            EXPECT_LE(imported.exitCode, 1) << imported.err.toStdString();
            EXPECT_EQ(k72Entries(out).value(1).Text, "次は、市役所です。");
        } else {
            EXPECT_EQ(imported.exitCode, 2);
            EXPECT_TRUE(imported.err.contains("stops.txt line 3, field stop_name: text after the closing quote"))
                << imported.err.toStdString();
            EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());
        }

        const QString tp = dir.write("7tp.csv", platform::toCp932(QString::fromUtf8(c.field + ",1,2\r\n")));
        const toolrun::ToolRun checked = hy3({"tp", "check", tp});
        EXPECT_EQ(checked.exitCode, c.check[0] ? 1 : 0);
        EXPECT_TRUE(checked.out.contains(c.check)) << checked.out.toStdString();
        EXPECT_EQ(hy3({"tp", "dump", tp}).out, "市役所,1,2\n");
    }
}

// An announcement file larger than K72 reads is refused by every writer, with nothing
// written: tp pack, and hy3 gtfs for a route whose stop names make it so (with --all the
// pattern is left out with a warning and the others are written).
TEST(Hy3Formats, AnAnnouncementFileLargerThanK72ReadsIsNotWritten) {
    testsupport::TempDir dir;
    const QByteArray longText = QByteArray("ア").repeated(20000);  // 60,000 bytes of UTF-8, 40,000 of CP932
    QByteArray lines;
    for (int i = 0; i < 110; ++i) lines += longText + ",1,2\n";
    const QString text = dir.write("text.csv", lines);
    const toolrun::ToolRun packed = hy3({"tp", "pack", text, dir.path() + "/7tp.csv"});
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_TRUE(packed.err.contains("makes 4400660 bytes of code page 932, more than the 4194304 K72 reads"))
        << packed.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + "/7tp.csv"));

    // 110 stops with such names, and a second route of two short ones.
    const QString feed = dir.path() + "/feed";
    QDir().mkpath(feed);
    QByteArray stops = "stop_id,stop_name\nX,駅前\nY,車庫\n", times =
                                                                  "trip_id,arrival_time,departure_time,stop_id,"
                                                                  "stop_sequence\nu,08:00:00,08:00:00,X,1\nu,08:"
                                                                  "02:00,08:02:00,Y,2\n";
    for (int i = 0; i < 110; ++i) {
        stops += "S" + QByteArray::number(i) + "," + longText + QByteArray::number(i) + "\n";
        times += "t,08:00:00,08:00:00,S" + QByteArray::number(i) + "," + QByteArray::number(i + 1) + "\n";
    }
    for (const auto& [name, bytes] : {std::pair<const char*, QByteArray>{"stops.txt", stops},
                                      {"routes.txt", "route_id,route_short_name\nR,7\nQ,8\n"},
                                      {"trips.txt", "route_id,service_id,trip_id\nR,W,t\nQ,W,u\n"},
                                      {"stop_times.txt", times}}) {
        QFile f(feed + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString out = dir.path() + "/out";
    QDir().mkpath(out);
    const toolrun::ToolRun route = hy3({"gtfs", feed, "--route", "R", "--out", out});
    EXPECT_EQ(route.exitCode, 2);
    EXPECT_TRUE(route.err.contains("7Tp.csv makes ")) << route.err.toStdString();
    EXPECT_TRUE(route.err.contains("more than the 4194304 K72 reads: nothing is written")) << route.err.toStdString();
    EXPECT_FALSE(route.out.contains("wrote"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());

    const toolrun::ToolRun all = hy3({"gtfs", feed, "--all", "--out", out});
    EXPECT_EQ(all.exitCode, 1) << all.err.toStdString();
    EXPECT_TRUE(all.err.contains("route R (7), direction_id 0, pattern 1 is not written: ")) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains("wrote 1 routes, numbers 1..1")) << all.out.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{"1.hy3", "1Tp.csv", "1trips.csv", "readings.txt", "routes.tsv"}));
}

}  // namespace
