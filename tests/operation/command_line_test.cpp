// --help and --version of the programs, answered on standard output and with
// the exit status 0 where no display can be reached: before K72 makes its
// application object, which would otherwise abort on the missing display.
#include <gtest/gtest.h>

#include <QProcess>

#include "operation/CommandLine.h"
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
    EXPECT_TRUE(ja.out.contains("--version  バージョンを表示して終了します\n")) << ja.out.toStdString();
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

}  // namespace
