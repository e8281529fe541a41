// SPDX-License-Identifier: GPL-3.0-or-later
// Every hy3 command reads its arguments by the same rules: "--" ends the options, an option
// without a value takes none, an option with one needs it, an unknown option is refused,
// and -h or --help shows the command's usage.
#include <gtest/gtest.h>

#include <QFile>

#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;

const QString kFare = QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3");
const QString kTape = QStringLiteral(K72_SOURCE_DIR "/samples/1tp.csv");
const QString kCsv = QStringLiteral(K72_SOURCE_DIR "/samples/1.csv");
const QString kPlugin = QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP");
const QString kFeed = QStringLiteral(K72_SOURCE_DIR "/samples/gtfs");

// After "--" an argument that looks like an option is a file: the command looks for it
// instead of refusing it as an option.
TEST(Hy3Arguments, TwoDashesEndTheOptionsOfEveryCommand) {
    testsupport::TempDir dir;
    const QString out = dir.path() + "/out";
    const QStringList cases[] = {
        {"pack", "--", "--x", out},
        {"dump", "--", "--x"},
        {"check", "--", "--x"},
        {"check", "--json", "--", "--x"},
        {"tp", "pack", "--", "--x", out},
        {"tp", "dump", "--", "--x"},
        {"tp", "check", "--", "--x"},
        {"tp", "say", "--", "--x"},
        {"plugin", "check", "--", "--x"},
        {"gtfs", "--list", "--", "--x"},
        {"gtfs", "--route", "R1", "--", "--x"},
        {"chart", "--out", out + ".svg", "--", "--x"},
        {"--", "check", "--", "--x"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const toolrun::ToolRun r = hy3(args);
        const QByteArray all = r.out + r.err;
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(all.contains("--x")) << all.toStdString();
        EXPECT_FALSE(all.contains("usage:")) << all.toStdString();
        EXPECT_FALSE(all.contains("unknown option")) << all.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // What follows "--" is the same file as without it.
    const toolrun::ToolRun plain = hy3({"dump", kFare}), dashed = hy3({"dump", "--", kFare});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_FALSE(plain.out.isEmpty());
    EXPECT_EQ(dashed.out, plain.out);
    EXPECT_EQ(dashed.exitCode, 0);
}

// A usage error goes to standard error with the reason and status 2, whichever command it
// is in, and nothing is done.
TEST(Hy3Arguments, UsageErrorsAreTheSameInEveryCommand) {
    testsupport::TempDir dir;
    const QString out = dir.path() + "/out";
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        // An option that takes no value, given one.
        {{"--version=1"}, "--version takes no value"},
        {{"check", "--json=no", kFare}, "--json takes no value"},
        {{"check", kFare, "--notes=yes"}, "--notes takes no value"},
        {{"tp", "check", "--json=no", kTape}, "--json takes no value"},
        {{"plugin", "check", "--json=1", kPlugin}, "--json takes no value"},
        {{"gtfs", kFeed, "--list=no"}, "--list takes no value"},
        {{"gtfs", kFeed, "--all=yes", "--out", out}, "--all takes no value"},
        {{"dump", "--help=x", kFare}, "--help takes no value"},
        // An option that takes a value, given none.
        {{"pack", kCsv, out, "--encoding"}, "--encoding needs a value"},
        {{"tp", "pack", kCsv, out, "--encoding"}, "--encoding needs a value"},
        {{"tp", "say", kTape, "--route"}, "--route needs a value"},
        {{"gtfs", kFeed, "--route"}, "--route needs a value"},
        {{"gtfs", kFeed, "--route", "R1", "--out"}, "--out needs a value"},
        {{"chart", kFare, "--out"}, "--out needs a value"},
        // An option the command does not know, a one-letter one too; the first fault is named.
        {{"--bogus"}, "unknown option --bogus"},
        {{"pack", "--bogus", kCsv, out}, "unknown option --bogus"},
        {{"dump", "--json", kFare}, "unknown option --json"},
        {{"check", "-x", kFare}, "unknown option -x"},
        {{"tp", "--json"}, "unknown option --json"},
        {{"tp", "pack", "--out", out, kCsv, out}, "unknown option --out"},
        {{"tp", "dump", "--json", kTape}, "unknown option --json"},
        {{"tp", "check", "--notes", kTape}, "unknown option --notes"},
        {{"tp", "say", "--out", out, kTape}, "unknown option --out"},
        {{"plugin", "check", "--notes", kPlugin}, "unknown option --notes"},
        {{"gtfs", kFeed, "--list", "--lst"}, "unknown option --lst"},
        {{"gtfs", kFeed, "--bogus", "--list=no"}, "unknown option --bogus"},
        {{"chart", "--scale", "2", kFare}, "unknown option --scale"},
        // A value the option does not take.
        {{"pack", "--encoding=latin1", kCsv, out}, "unknown encoding latin1: utf-8 or cp932"},
        {{"gtfs", kFeed, "--route", "R1", "--direction", "2"}, "--direction 2: not a value it takes"},
        {{"gtfs", kFeed, "--route", "R1", "--pattern=0"}, "--pattern 0: not a value it takes"},
        // Words that are no command.
        {{"pick", kFare}, "unknown command pick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const toolrun::ToolRun r = hy3(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QByteArray("hy3: ") + c.says + "\nusage: hy3 ")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(Hy3Arguments, UsageErrorsAreInTheUsersLanguage) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"check", "--json=no", kFare}, "hy3: --json は値をとりません\n使い方: hy3 "},
        {{"chart", kFare, "--out"}, "hy3: --out には値が必要です\n使い方: hy3 chart"},
        {{"tp", "say", "--bogus", kTape}, "hy3: --bogus というオプションはありません\n使い方: hy3 tp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const toolrun::ToolRun r = hy3(c.args, QStringLiteral("ja_JP.UTF-8"));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith(c.says)) << r.err.toStdString();
    }
}

// -h and --help, wherever they stand among a command's arguments, show that command's usage
// on standard output and do nothing else.
TEST(Hy3Arguments, HelpShowsTheCommandsUsage) {
    testsupport::TempDir dir;
    const QString out = dir.path() + "/out";
    const struct {
        QStringList args;
        const char* usage;
    } cases[] = {
        {{"--help"}, "usage: hy3 pack "},
        {{"-h", "check"}, "usage: hy3 pack "},
        {{"pack", kCsv, out, "--help"}, "usage: hy3 pack "},
        {{"dump", "-h"}, "usage: hy3 pack "},
        {{"check", "--help", kFare}, "usage: hy3 pack "},
        {{"tp", "--help"}, "usage: hy3 tp pack "},
        {{"tp", "pack", "-h", kCsv, out}, "usage: hy3 tp pack "},
        {{"tp", "dump", "--help"}, "usage: hy3 tp pack "},
        {{"tp", "check", "--help", kTape}, "usage: hy3 tp pack "},
        {{"tp", "say", kTape, "--help"}, "usage: hy3 tp pack "},
        {{"plugin", "-h"}, "usage: hy3 plugin check "},
        {{"plugin", "check", kPlugin, "--help"}, "usage: hy3 plugin check "},
        {{"gtfs", "--help"}, "usage: hy3 gtfs FEED --list\n"},
        {{"gtfs", kFeed, "--all", "--out", out, "-h"}, "usage: hy3 gtfs FEED --list\n"},
        {{"chart", kFare, "--out", out + ".svg", "--help"}, "usage: hy3 chart "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const toolrun::ToolRun r = hy3(c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith(c.usage)) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(out + ".svg"));
    }
}

// Options stand before or after the files, a value after "=" or as the next argument.
TEST(Hy3Arguments, OptionsStandAnywhereBeforeTheTwoDashes) {
    testsupport::TempDir dir;
    const QByteArray json = hy3({"tp", "check", "--json", kTape}).out;
    EXPECT_EQ(hy3({"tp", "check", kTape, "--json"}).out, json);
    const QStringList forms[][2] = {
        {{"chart", "--out", dir.path() + "/a.svg", kFare}, {dir.path() + "/a.svg"}},
        {{"chart", kFare, "--out=" + dir.path() + "/b.svg"}, {dir.path() + "/b.svg"}},
        {{"pack", kCsv, "--encoding", "utf-8", dir.path() + "/c.hy3"}, {dir.path() + "/c.hy3"}},
        {{"pack", "--encoding=UTF-8", kCsv, dir.path() + "/d.hy3"}, {dir.path() + "/d.hy3"}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f[0].join(' ').toStdString());
        const toolrun::ToolRun r = hy3(f[0]);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(f[1].first()));
    }
}

}  // namespace
