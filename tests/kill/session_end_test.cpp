// SPDX-License-Identifier: GPL-3.0-or-later
// The real K72 ended from outside (a logout: the session manager's request to
// save or SIGTERM; a hang-up) keeps what was changed since it started: it
// writes the settings file as the confirmed close does. Runs under a window manager (run-under-wm.sh): the panel is
// moved and its late-night switch pressed with real input.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "settings/SettingsRecord.h"
#include "testsupport.h"

namespace {

// Runs a tool to its end; false when it could not run or failed.
bool runTool(const QString& program, const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

k72::SettingsRecord readRecord(const QString& path, bool* ok) {
    QFile f(path);
    k72::SettingsRecord r;
    *ok = f.open(QIODevice::ReadOnly) && k72::decodeSettings(f.readAll(), &r).ok();
    return r;
}

// A copy of the program in a folder of its own keeps its settings file beside it.
struct ProgramCopy {
    testsupport::TempDir dir;
    QString bin = QDir(dir.path()).filePath("bin");
    QString settings = QDir(bin).filePath("K72.in4");
    ProgramCopy() {
        QDir(dir.path()).mkpath("bin");
        QDir(dir.path()).mkpath("lib/k72");
        QDir(dir.path()).mkpath("home");
        QFile::copy(QStringLiteral(K72_PROGRAM), QDir(bin).filePath("K72"));
        QFile::copy(QStringLiteral(K72_SOUND_MODULE), QDir(dir.path()).filePath("lib/k72/libk72_sound.so"));
    }
    void start(QProcess& k72, const QStringList& extra) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("SESSION_MANAGER");
        for (const QString& e : extra) env.insert(e.section('=', 0, 0), e.section('=', 1));
        env.insert("HOME", QDir(dir.path()).filePath("home"));
        env.insert("XDG_CONFIG_HOME", QDir(dir.path()).filePath("home/config"));
        env.insert("SDL_AUDIODRIVER", "dummy");
        k72.setProcessEnvironment(env);
        // Standard error is read by the tests of what K72 reports there.
        k72.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        k72.start(QDir(bin).filePath("K72"), {});
    }
    void writeSettings(const QByteArray& bytes) const {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

// The X window of the given title, once it is shown: within 30 s, since a sanitizer build on a
// busy machine starts slowly.
QString shownWindow(const QString& title) {
    for (int i = 0; i < 300; ++i) {
        QString found;
        if (runTool("xdotool", {"search", "--onlyvisible", "--name", title}, &found) && !found.isEmpty())
            return found.section('\n', 0, 0);
        QThread::msleep(100);
    }
    return {};
}

QString panelWindow() { return shownWindow(QStringLiteral("集中操作盤")); }

// A window's outer top-left on the screen: where its client area stands, less
// the frame the window manager drew around it.
std::optional<QPoint> outerPlace(const QString& window) {
    QString info, extents;
    if (!runTool("xwininfo", {"-id", window}, &info) ||
        !runTool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}, &extents))
        return std::nullopt;
    const auto x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).match(info);
    const auto y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(info);
    // left, right, top, bottom
    const auto frame = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!x.hasMatch() || !y.hasMatch() || !frame.hasMatch()) return std::nullopt;
    return QPoint(x.captured(1).toInt() - frame.captured(1).toInt(), y.captured(1).toInt() - frame.captured(3).toInt());
}

// Waits up to 30 s until the window's frame stands at place.
bool cameTo(const QString& window, const QPoint& place) {
    for (int i = 0; i < 300; ++i) {
        if (outerPlace(window) == place) return true;
        QThread::msleep(100);
    }
    return false;
}

// Starts the copy on a settings file of an earlier run, makes the changes an
// operator would (moves the panel, switches the late-night fares on with "N"),
// ends it with end, and checks that the file holds them and the rest.
void changeThenEnd(const std::function<void(QProcess& k72)>& end, const QStringList& env = {}) {
    ProgramCopy copy;
    k72::SettingsRecord before;
    before.option.FareFolder = QStringLiteral("/srv/運賃");
    before.option.FixedDate = QStringLiteral("2026/01/02");
    before.ctrlData.ScrollSpeed = 120;
    before.ctrlData.LateNight = 0;
    before.ctrlData.PanelLeft = 15 * 900;
    before.ctrlData.PanelTop = 15 * 800;
    {
        QFile f(copy.settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k72::encodeSettings(before));
    }

    QProcess k72;
    copy.start(k72, env);
    // A failed check leaves no program running.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> stop(&k72, [](QProcess* p) {
        p->kill();
        p->waitForFinished();
    });
    ASSERT_TRUE(k72.waitForStarted());
    const QString panel = panelWindow();
    ASSERT_FALSE(panel.isEmpty()) << "the panel did not show";
    // As an operator would, the test moves the panel once it stands at its
    // saved place: K72 places the frame there when the window manager has drawn it.
    ASSERT_TRUE(cameTo(panel, {900, 800}))
        << "the panel did not come to its saved place; its frame stands at "
        << outerPlace(panel).value_or(QPoint(-1, -1)).x() << "," << outerPlace(panel).value_or(QPoint(-1, -1)).y();
    ASSERT_TRUE(runTool("xdotool", {"windowmove", "--sync", panel, "300", "200"}));
    ASSERT_TRUE(runTool("xdotool", {"windowactivate", "--sync", panel, "key", "n"}));
    QThread::msleep(500);

    end(k72);
    ASSERT_TRUE(k72.waitForFinished(20000)) << "K72 did not end";
    EXPECT_EQ(k72.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(k72.exitCode(), 0);

    bool ok = false;
    const k72::SettingsRecord after = readRecord(copy.settings, &ok);
    ASSERT_TRUE(ok) << "no whole settings file";
    EXPECT_EQ(after.ctrlData.LateNight, 1);
    EXPECT_NEAR(after.ctrlData.PanelLeft / 15, 300, 40);
    EXPECT_NEAR(after.ctrlData.PanelTop / 15, 200, 40);
    EXPECT_EQ(after.option.FareFolder, before.option.FareFolder);
    EXPECT_EQ(after.option.FixedDate, before.option.FixedDate);
    EXPECT_EQ(after.ctrlData.ScrollSpeed, before.ctrlData.ScrollSpeed);
}

class SessionEnd : public testing::TestWithParam<int> {};

TEST_P(SessionEnd, SignalWritesWhatChangedSinceTheStart) {
    changeThenEnd([](QProcess& k72) { ::kill(static_cast<pid_t>(k72.processId()), GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& p) {
                             return p.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });

// Whether the process has its own handler for the signal (/proc's SigCgt).
bool catches(qint64 pid, int signalNumber) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}

// SIGKILL right after SIGTERM, while the settings may be being written:
// the file is always the old or the new one, whole.
TEST(KilledWhileEnding, SettingsFileIsTheOldOrTheNewOneWhole) {
    ProgramCopy copy;
    k72::SettingsRecord old;
    old.option.FareFolder = QString(20000, u'a');  // a long save
    // Off every screen: the new file holds the place K72 brought the panel back to.
    old.ctrlData.PanelLeft = old.ctrlData.PanelTop = 15 * 9000;
    const QByteArray oldImage = k72::encodeSettings(old);
    QRandomGenerator rng(20261231);
    int sawNew = 0, sawOld = 0;
    for (int run = 0; run < 12; ++run) {
        {
            QFile f(copy.settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(oldImage);
        }
        QProcess k72;
        copy.start(k72, {});
        ASSERT_TRUE(k72.waitForStarted());
        for (int i = 0; i < 200 && !catches(k72.processId(), SIGTERM); ++i) QThread::msleep(25);
        ASSERT_TRUE(catches(k72.processId(), SIGTERM)) << "K72 does not catch SIGTERM";
        ::kill(static_cast<pid_t>(k72.processId()), SIGTERM);
        QThread::usleep(rng.bounded(30000u));  // the save comes after the other shutdown steps
        ::kill(static_cast<pid_t>(k72.processId()), SIGKILL);
        ASSERT_TRUE(k72.waitForFinished(20000));

        QFile f(copy.settings);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "run " << run << ": the settings file is gone";
        const QByteArray bytes = f.readAll();
        k72::SettingsRecord r;
        ASSERT_TRUE(k72::decodeSettings(bytes, &r).ok()) << "run " << run << ": a damaged file";
        ++(bytes == oldImage ? sawOld : sawNew);
        EXPECT_EQ(r.option.FareFolder, old.option.FareFolder);  // the new one holds it too
    }
    std::printf("old/new files found: %d/%d\n", sawOld, sawNew);
}

// A running copy of the program, killed at the end of the test if it still runs.
struct Running {
    QProcess k72;
    explicit Running(const ProgramCopy& copy) { copy.start(k72, {}); }
    ~Running() {
        k72.kill();
        k72.waitForFinished();
    }
    pid_t pid() const { return static_cast<pid_t>(k72.processId()); }
    void signal(int number) const { ::kill(pid(), number); }
    // Ends by itself, normally and with status 0, within 10 s; what it wrote to standard error goes to err.
    void expectOrderlyEnd(QString* err = nullptr) {
        ASSERT_TRUE(k72.waitForFinished(10000)) << "K72 still runs 10 s after the signal";
        EXPECT_EQ(k72.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(k72.exitCode(), 0);
        if (err) *err = QString::fromUtf8(k72.readAllStandardError());
    }
};

// A second end signal a few milliseconds after the first, while the program
// saves and ends: it is ignored, the end is the orderly one.
TEST(RepeatedSignals, ASecondEndSignalDoesNotCutTheEndShort) {
    ProgramCopy copy;
    k72::SettingsRecord before;
    before.option.FareFolder = QString(20000, u'a');  // a save that takes a while
    const std::pair<int, int> pairs[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}};
    for (const auto& [first, second] : pairs) {
        for (unsigned gapMs = 1; gapMs <= 5; ++gapMs) {
            SCOPED_TRACE(testing::Message() << first << " then " << second << " " << gapMs << " ms later");
            copy.writeSettings(k72::encodeSettings(before));
            Running run(copy);
            ASSERT_TRUE(run.k72.waitForStarted());
            ASSERT_FALSE(panelWindow().isEmpty())
                << "the panel did not show; K72 " << (run.k72.state() == QProcess::Running ? "runs" : "has ended")
                << ", its standard error: " << run.k72.readAllStandardError().toStdString();
            run.signal(first);
            QThread::usleep(gapMs * 1000);
            run.signal(second);
            run.expectOrderlyEnd();
            bool ok = false;
            EXPECT_EQ(readRecord(copy.settings, &ok).option.FareFolder, before.option.FareFolder);
            EXPECT_TRUE(ok) << "no whole settings file";
        }
    }
}

// A settings file refused at start whose keeping place ".damaged" is a folder.
struct RefusedWithFolderInTheWay : ProgramCopy {
    const QByteArray damaged = QByteArray("not a settings file");
    RefusedWithFolderInTheWay() {
        writeSettings(damaged);
        QDir().mkpath(settings + ".damaged");
    }
};

// SIGTERM while the start-up's box about the refused file is open: the same
// orderly end, and the file is left as it was (the run changed nothing).
TEST(EndFromOutside, SigtermWhileTheStartupsBoxIsOpenEndsInOrder) {
    RefusedWithFolderInTheWay copy;
    Running run(copy);
    ASSERT_FALSE(shownWindow(QStringLiteral("ミルテカVer4")).isEmpty()) << "no box about the refused file";
    run.signal(SIGTERM);
    run.expectOrderlyEnd();
    QFile f(copy.settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), copy.damaged);
    EXPECT_TRUE(QFileInfo(copy.settings + ".damaged").isDir());
}

// A folder where the refused file would be kept does not stop the save at
// SIGTERM: the settings are written, and standard error says the refused file
// could not be kept (nobody may be there to read a box).
TEST(EndFromOutside, AFolderWhereTheRefusedFileWouldBeKeptDoesNotStopTheSave) {
    RefusedWithFolderInTheWay copy;
    Running run(copy);
    const QString box = shownWindow(QStringLiteral("ミルテカVer4"));
    ASSERT_FALSE(box.isEmpty()) << "no box about the refused file";
    ASSERT_TRUE(runTool("xdotool", {"windowactivate", "--sync", box, "key", "Return"}));
    ASSERT_FALSE(panelWindow().isEmpty());
    auto boxShown = [] {
        QString found;
        return runTool("xdotool", {"search", "--onlyvisible", "--name", "ミルテカVer4"}, &found) && !found.isEmpty();
    };
    for (int i = 0; i < 100 && boxShown(); ++i) QThread::msleep(50);
    ASSERT_FALSE(boxShown()) << "the box did not close";
    run.signal(SIGTERM);
    QString err;
    run.expectOrderlyEnd(&err);
    bool ok = false;
    readRecord(copy.settings, &ok);
    EXPECT_TRUE(ok) << "the settings were not written";
    EXPECT_TRUE(QFileInfo(copy.settings + ".damaged").isDir());
    EXPECT_TRUE(err.contains(QStringLiteral("エラー Code:75")) && err.contains(QStringLiteral("残せませんでした")))
        << err.toStdString();
}

// A save that fails at SIGTERM (the settings file has become a folder) is
// reported on standard error, and the program ends without waiting for a click.
TEST(EndFromOutside, AFailingSaveAtSigtermIsReportedOnStandardErrorAndTheProgramEnds) {
    ProgramCopy copy;
    copy.writeSettings(k72::encodeSettings(k72::SettingsRecord{}));
    Running run(copy);
    ASSERT_FALSE(panelWindow().isEmpty());
    ASSERT_TRUE(QFile::remove(copy.settings));
    ASSERT_TRUE(QDir().mkpath(copy.settings));
    run.signal(SIGTERM);
    QString err;
    run.expectOrderlyEnd(&err);
    EXPECT_TRUE(err.contains(QStringLiteral("エラー Code:"))) << err.toStdString();
    EXPECT_TRUE(QFileInfo(copy.settings).isDir());
}

// The desktop's session manager ends the session (a logout): it asks K72 to
// save first, and K72 writes its settings and ends.
TEST(Logout, SessionManagersSaveRequestWritesWhatChangedAndEnds) {
    QProcess manager;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(QStringLiteral(K72_SESSION_MANAGER), {});
    ASSERT_TRUE(manager.waitForStarted());
    ASSERT_TRUE(manager.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(manager.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    auto waitForLine = [&manager](const QByteArray& line) {
        for (int i = 0; i < 100; ++i) {
            while (manager.canReadLine())
                if (manager.readLine().trimmed() == line) return true;
            manager.waitForReadyRead(100);
        }
        return false;
    };
    changeThenEnd(
        [&](QProcess&) {
            ASSERT_TRUE(waitForLine("registered")) << "K72 did not join the session";
            manager.write("logout\n");
            manager.waitForBytesWritten();
        },
        {QStringLiteral("SESSION_MANAGER=") + address});
    EXPECT_TRUE(waitForLine("done 1")) << "K72 did not report its save as done";
    manager.closeWriteChannel();
    EXPECT_TRUE(manager.waitForFinished(10000));
}

}  // namespace
