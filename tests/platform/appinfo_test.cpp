// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/appinfo.h"

using platform::installedDataFolder;

// An executable in PREFIX/bin beside PREFIX/share/k72 is an installed copy;
// anything else (a build folder, a portable folder) is not.
TEST(InstalledDataFolder, OnlyPrefixBinBesideShareK72) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    ASSERT_TRUE(r.mkpath("usr/bin") && r.mkpath("usr/share/k72"));
    ASSERT_TRUE(r.mkpath("build/share/k72"));                   // a build folder with a share folder inside
    ASSERT_TRUE(r.mkpath("opt/bin") && r.mkpath("opt/share"));  // no k72 folder
    ASSERT_TRUE(r.mkpath("file/bin") && r.mkpath("file/share"));
    QFile notFolder(r.filePath("file/share/k72"));
    ASSERT_TRUE(notFolder.open(QIODevice::WriteOnly));
    notFolder.close();

    const QString installed = QDir(r.filePath("usr/share/k72")).canonicalPath();
    EXPECT_EQ(installedDataFolder(r.filePath("usr/bin")), installed);
    EXPECT_EQ(installedDataFolder(r.filePath("usr/bin/")), installed);
    EXPECT_EQ(installedDataFolder(r.filePath("usr/share/../bin")), installed);
    EXPECT_EQ(installedDataFolder(r.filePath("build")), QString());
    EXPECT_EQ(installedDataFolder(r.filePath("opt/bin")), QString());
    EXPECT_EQ(installedDataFolder(r.filePath("file/bin")), QString());
    EXPECT_EQ(installedDataFolder(r.filePath("gone/bin")), QString());
    EXPECT_EQ(installedDataFolder(QString()), QString());
}
