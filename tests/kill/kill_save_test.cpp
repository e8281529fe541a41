// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file when K72 is killed (SIGKILL) at random moments of saving
// it: after every kill the file is the old or the new one, whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "killrecords.h"
#include "testsupport.h"

namespace {

TEST(KilledWhileSaving, FileIsAlwaysTheOldOrTheNewOneWhole) {
    testsupport::TempDir dir;
    const QString path = QDir(dir.path()).filePath("K72.in4");
    const QByteArray images[] = {k72::encodeSettings(killrecords::record(0)),
                                 k72::encodeSettings(killrecords::record(1))};
    ASSERT_NE(images[0].size(), images[1].size());
    // The file a saver finds at the start: the old one.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(images[1]);
    }

    QRandomGenerator rng(20261220);
    int sawBoth[2] = {0, 0};
    for (int run = 0; run < 100; ++run) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QStringLiteral(K72_SETTINGS_SAVER), {path});
        ASSERT_TRUE(saver.waitForStarted()) << saver.errorString().toStdString();
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << "the saver did not start saving";
        // A random moment among the saves: the loop does nothing else.
        QThread::usleep(rng.bounded(30000u));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(30000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the saver ended by itself: " << saver.exitCode();

        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "run " << run << ": the settings file is gone";
        const QByteArray bytes = f.readAll();
        const int which = bytes == images[0] ? 0 : bytes == images[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "run " << run << ": a file of " << bytes.size() << " bytes, neither record whole";
        ++sawBoth[which];
        k72::SettingsRecord r;
        EXPECT_TRUE(k72::decodeSettings(bytes, &r).ok());
    }
    // Both records were found: the kills did land among different saves.
    EXPECT_GT(sawBoth[0], 0);
    EXPECT_GT(sawBoth[1], 0);
    std::printf("old/new records found: %d/%d; files left in the folder: %lld\n", sawBoth[0], sawBoth[1],
                static_cast<long long>(QDir(dir.path()).entryList(QDir::Files).size()));
}

}  // namespace
