// SPDX-License-Identifier: GPL-3.0-or-later
// gtest main for the window-manager tests: a QApplication on the xcb platform
// of the display run-under-wm.sh provides.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/fonts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // no display needed
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "wm_tests: no DISPLAY; run it through tests/wm/run-under-wm.sh\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    platform::installFonts();
    return RUN_ALL_TESTS();
}
