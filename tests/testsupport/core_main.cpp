// SPDX-License-Identifier: GPL-3.0-or-later
// gtest main for the tests of the units without windows: a plain core
// application, so that a widget or a font used by mistake fails to link.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
