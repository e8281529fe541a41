// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program looks for its speech data: an installed copy beside its own share
// folder only, the source tree's data only for the build folder's own programs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "announce/OpenJTalkEngine.h"

// Lays out an installed tree and a loose copy in a temporary folder, then asks speechDataFolders
// what a program in each folder would read. The build folder and its tests subfolder are asked
// about last, against the real source tree.
TEST(SpeechDataFolders, InstalledCopiesReadTheirShareFolderAndOnlyBuildsReadTheSourceTree) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir root(tmp.path());
    // usr/data stands beside usr/bin as a decoy: the exact list compared below fails if it is
    // picked up.
    ASSERT_TRUE(root.mkpath("usr/bin") && root.mkpath("usr/share/k72") && root.mkpath("usr/data"));
    ASSERT_TRUE(root.mkpath("copy/data"));
    // canonicalFilePath() is empty for a missing folder, and the contains() checks below would
    // then prove nothing.
    const QString sourceData = QFileInfo(QStringLiteral(K72_SOURCE_DIR "/data")).canonicalFilePath();
    ASSERT_FALSE(sourceData.isEmpty());

    EXPECT_EQ(announce::speechDataFolders(root.filePath("usr/bin")),
              QStringList{QFileInfo(root.filePath("usr/share/k72")).canonicalFilePath()})
        << "an installed copy reads nothing but its own share folder";

    const QStringList copy = announce::speechDataFolders(root.filePath("copy"));
    EXPECT_EQ(copy.value(0), QDir::cleanPath(root.filePath("copy/data")));
    EXPECT_FALSE(copy.contains(sourceData)) << "a copy elsewhere never reads the folder named at build time";

    const QStringList build = announce::speechDataFolders(QStringLiteral(K72_BINARY_DIR));
    const QStringList buildTests = announce::speechDataFolders(QStringLiteral(K72_BINARY_DIR "/tests"));
    // Either spelling passes, since the canonical path differs from the built-in one when a
    // symbolic link lies on the way.
    EXPECT_TRUE(build.contains(sourceData) || build.contains(QStringLiteral(K72_SOURCE_DIR "/data")));
    EXPECT_TRUE(buildTests.contains(sourceData) || buildTests.contains(QStringLiteral(K72_SOURCE_DIR "/data")));
    EXPECT_TRUE(announce::speechDataFolders(QString()).isEmpty());
}
