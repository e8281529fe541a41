// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started with hostile files in the user's configuration folder: what is
// not a regular file is passed over and both windows still appear.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "wmsupport.h"

namespace {

TEST(HostileConfigUnderWm, FifosInTheConfigurationFolderDoNotStopTheStart) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir root(tmp.path());
    ASSERT_TRUE(root.mkpath("bin") && root.mkpath("lib/k72") && root.mkpath("home") && root.mkpath("config/K72"));
    // A copy of its own, so that the settings file beside it is not the build's, with the
    // sound module where an installed copy has it: speech is set up, and its reading table read.
    ASSERT_TRUE(QFile::copy(QStringLiteral(K72_BINARY_DIR "/K72"), root.filePath("bin/K72")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(K72_BINARY_DIR "/libk72_sound.so"), root.filePath("lib/k72/libk72_sound.so")));
    for (const char* name : {"config/K72/K72.ini", "config/K72/readings.txt"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(name)).constData(), 0600), 0) << name;

    QProcess k72;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("SDL_AUDIODRIVER", "dummy");
    k72.setProcessEnvironment(env);
    k72.setWorkingDirectory(root.path());
    k72.setProcessChannelMode(QProcess::MergedChannels);
    k72.start(root.filePath("bin/K72"), {});
    ASSERT_TRUE(k72.waitForStarted());
    const bool shown = wm::waitFor(
        [] {
            return wm::windowsNamed(QStringLiteral("^集中操作盤$")).size() == 1 &&
                   wm::windowsNamed(QStringLiteral("^ミルテカ - 型番:K72$")).size() == 1;
        },
        20000);
    EXPECT_TRUE(shown) << "running: " << (k72.state() == QProcess::Running) << "\n" << k72.readAll().toStdString();
    k72.kill();
    k72.waitForFinished();
    // Neither FIFO was replaced or removed.
    struct stat st {};
    for (const char* name : {"config/K72/K72.ini", "config/K72/readings.txt"}) {
        ASSERT_EQ(::stat(QFile::encodeName(root.filePath(name)).constData(), &st), 0) << name;
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
    }
}

}  // namespace
