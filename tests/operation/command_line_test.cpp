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
        {"K72", {"--version"}, "K72 4.0.0\n"},
        {"K72", {"--help"}, "Usage: K72 [--help | --version]\n"},
        {"K72", {"-h"}, "Usage: K72 [--help | --version]\n"},
        {"K72", {"-platform", "offscreen", "--help"}, "Usage: K72"},
        {"hy3", {"--version"}, "hy3 (K72) 4.0.0\n"},
        {"hy3", {"--help"}, "usage: hy3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.program, c.args.join(u' ')).toStdString());
        const toolrun::ToolRun r = runWithoutDisplay(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.firstLine)) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(CommandLine, OtherArgumentsAreLeftToTheProgram) {
    EXPECT_FALSE(k72::commandLineAnswer({}));
    EXPECT_FALSE(k72::commandLineAnswer({"-platform", "offscreen"}));
    EXPECT_FALSE(k72::commandLineAnswer({"--helpful", "-v", "version"}));
    EXPECT_EQ(k72::commandLineAnswer({"-platform", "xcb", "--version"}), k72::versionText("K72"));
}

}  // namespace
