// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version of the programs, answered on standard output and with
// the exit status 0 where no display can be reached: before K72 makes its
// application object, which would otherwise abort on the missing display.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QProcess>

#include "operation/CommandLine.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

// No display, and the X platform asked for: a program that made its application object
// first would abort.
toolrun::ToolRun runWithoutDisplay(const QString& program, const QStringList& args) {
    return toolrun::run(program, args, QStringLiteral("C.UTF-8"), [](QProcessEnvironment& env) {
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    });
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithoutADisplay) {
    const struct {
        const char* program;
        QStringList args;
        const char* firstLine;
    } cases[] = {
        {"K72", {"--version"}, "K72 4.0.0\n"},       {"K72", {"--help"}, "Usage: K72 [OPTION]...\n"},
        {"K72", {"-h"}, "Usage: K72 [OPTION]...\n"}, {"K72", {"-platform", "offscreen", "--help"}, "Usage: K72"},
        {"hy3", {"--version"}, "hy3 (K72) 4.0.0\n"}, {"hy3", {"--help"}, "usage: hy3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.program, c.args.join(u' ')).toStdString());
        const toolrun::ToolRun r = runWithoutDisplay(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.firstLine)) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

// An unknown option or a stray argument is a usage message on standard error and status 2,
// in the locale's language as hy3's messages are; a display or not changes nothing.
TEST(CommandLine, UnknownArgumentsAreAUsageErrorWithOrWithoutADisplay) {
    const struct {
        QStringList args;
        const char* lang;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "C.UTF-8", "K72: unknown option --bogus\nTry 'K72 --help'"},
        {{"-v"}, "C.UTF-8", "K72: unknown option -v\n"},
        {{"-platform", "offscreen", "--helpful"}, "C.UTF-8", "K72: unknown option --helpful\n"},
        {{"route1.hy3"}, "C.UTF-8", "K72: unexpected argument route1.hy3\n"},
        {{"--bogus"}, "ja_JP.UTF-8", "K72: --bogus というオプションはありません\n詳しくは 'K72 --help'"},
    };
    for (const auto& c : cases) {
        for (const bool display : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 display %3").arg(c.args.join(u' '), c.lang).arg(display).toStdString());
            const toolrun::ToolRun r = toolrun::run(
                QStringLiteral("K72"), c.args, QString::fromLatin1(c.lang), [display](QProcessEnvironment& env) {
                    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
                    if (display) {
                        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
                    } else {
                        env.remove(QStringLiteral("DISPLAY"));
                        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                    }
                });
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
}

// The help follows the locale as hy3's does; Qt's own options are accepted around K72's.
TEST(CommandLine, HelpInTheLocalesLanguageAndQtOptionsLeftToQt) {
    const toolrun::ToolRun ja =
        toolrun::run(QStringLiteral("K72"), {QStringLiteral("--help")}, QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(ja.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(ja.out).startsWith(QStringLiteral("使い方: K72 [オプション]...\n")))
        << ja.out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ja.out).contains(
        QRegularExpression(QStringLiteral("--version +バージョンを表示して終了します\n"))))
        << ja.out.toStdString();
    const toolrun::ToolRun hy3ja =
        toolrun::run(QStringLiteral("hy3"), {QStringLiteral("--help")}, QStringLiteral("ja_JP.UTF-8"));
    EXPECT_FALSE(QString::fromUtf8(hy3ja.out).startsWith(QStringLiteral("usage"))) << "hy3's help is Japanese too";

    EXPECT_FALSE(k72::commandLineAnswer({}));
    EXPECT_FALSE(k72::commandLineAnswer({"-platform", "offscreen"}));
    EXPECT_FALSE(k72::commandLineAnswer({"-display", ":5", "-style=fusion", "-reverse", "--platform", "xcb"}));
    const std::optional<k72::CommandLineAnswer> version = k72::commandLineAnswer({"-platform", "xcb", "--version"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 0);
    EXPECT_EQ(version->out, k72::versionText("K72"));
    // A missing value of a Qt option is a usage error here, not an abort inside Qt.
    const std::optional<k72::CommandLineAnswer> missing = k72::commandLineAnswer({"-platform"});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 2);
}

// --play looks its trip up in the folder's timetables: the route's, or without --route
// the one route that has it.
TEST(CommandLine, PlayFindsTheTripsRouteOrRefusesIt) {
    testsupport::TempDir dir;
    const QByteArray head = "trip_id,stop_row,arrival_time,departure_time\n";
    dir.write("10trips.csv", head + "a,1,,07:15:00\na,2,07:20:00,\nb,1,,08:00:00\nb,2,08:05:00,\n");
    dir.write("20trips.csv", head + "b,1,,09:00:00\nb,2,09:05:00,\n");
    dir.write("30trips.csv", "damaged\n");
    const struct {
        QStringList args;
        const char* route;  // nullptr: refused
        int speed;
    } cases[] = {
        {{"--play", "a"}, "10", 1},
        {{"--play", "07:15", "--speed", "600"}, "10", 600},
        {{"--play", "b", "--route", "020"}, "20", 1},
        {{"--play", "b"}, nullptr, 0},                   // on two routes
        {{"--play", "c"}, nullptr, 0},                   // on none
        {{"--play", "a", "--route", "20"}, nullptr, 0},  // not on that route
        {{"--play", "a", "--route", "30"}, nullptr, 0},  // a damaged timetable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QString error;
        const std::optional<k72::PlayRequest> r = k72::playRequest(c.args, dir.path(), &error);
        ASSERT_TRUE(r.has_value());
        if (!c.route) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(r->route, QString::fromLatin1(c.route));
        EXPECT_EQ(r->speed, c.speed);
    }
    QString error;
    EXPECT_FALSE(k72::playRequest({"-platform", "offscreen"}, dir.path(), &error)) << "not asked for";
    EXPECT_TRUE(error.isEmpty());
    // What the options alone rule out is a usage error before any lookup.
    for (const QStringList& args : {QStringList{"--play", "a", "--speed", "7"}, QStringList{"--play"},
                                    QStringList{"--route", "10"}, QStringList{"--speed", "60"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const std::optional<k72::CommandLineAnswer> answer = k72::commandLineAnswer(args);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 2);
        EXPECT_TRUE(answer->err.startsWith(QStringLiteral("K72: "))) << answer->err.toStdString();
    }
}

TEST(CommandLine, AnUnknownTripIsRefusedBeforeAnyWindow) {
    const toolrun::ToolRun r = runWithoutDisplay(QStringLiteral("K72"), {"--play", "no-such-trip"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("no-such-trip")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("display")) << "no display was looked for: " << r.err.toStdString();
}

}  // namespace
