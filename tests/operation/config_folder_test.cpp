// SPDX-License-Identifier: GPL-3.0-or-later
// The user's configuration folder of K72: one folder, named K72 whatever the
// running program is called, for every file of the user's that K72 keeps there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "announce/SpeechBackend.h"
#include "operation/DisplayScale.h"
#include "platform/appinfo.h"
#include "testsupport.h"

namespace {

TEST(ConfigFolder, OneFolderNamedK72ForEveryUserFile) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", dir.path()};
    const QString folder = QDir(dir.path()).filePath("K72");
    ASSERT_NE(QCoreApplication::applicationName(), QStringLiteral("K72"));  // a test program's name is another
    EXPECT_EQ(platform::configFolder(), folder);
    EXPECT_EQ(k72::displaySettingsPath(), folder + "/K72.ini");
    EXPECT_EQ(announce::SpeechBackend::defaultSettingsFile(), folder + "/speech.ini");
}

}  // namespace
