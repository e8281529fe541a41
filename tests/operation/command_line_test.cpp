// --help and --version of the programs, answered on standard output and with
// the exit status 0 where no display can be reached: before K72 makes its
// application object, which would otherwise abort on the missing display.
#include <gtest/gtest.h>

#include <QProcess>

#include "operation/CommandLine.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

ProgramRun runWithoutDisplay(const QString& program, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Texts in English, whatever the machine's locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(K72_BINARY_DIR "/") + program, args);
    ProgramRun r;
    if (!p.waitForFinished(20000)) {
        ADD_FAILURE() << program.toStdString() << " did not end: " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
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
        const ProgramRun r = runWithoutDisplay(QString::fromLatin1(c.program), c.args);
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
