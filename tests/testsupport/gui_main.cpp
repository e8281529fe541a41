// SPDX-License-Identifier: GPL-3.0-or-later
// gtest main for every test program: a QApplication on the offscreen platform
// (unless the environment chose another), with the program's fonts installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "platform/fonts.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Files a test writes to the user's folders go to test folders instead.
    QStandardPaths::setTestModeEnabled(true);
    platform::installFonts();
    // A message box no test asked for fails that test instead of waiting for a click.
    platform::MsgBoxSeam::setUnexpectedHandler([](const platform::ShownMessage& m) {
        ADD_FAILURE() << "unexpected message box: " << m.text.toStdString();
        return m.kind == platform::MsgKind::YesNoQuestion ? platform::MsgResult::No : platform::MsgResult::Ok;
    });
    return RUN_ALL_TESTS();
}
