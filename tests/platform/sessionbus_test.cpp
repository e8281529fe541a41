// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/sessionbus.h"

using platform::SessionBusOpener;

TEST(SessionBusOpener, OpensTheBusOnlyOnThePlatformsWhoseBridgeAsksForIt) {
    struct Case {
        const char* platform;
        bool usesBus;
    };
    for (const Case& c : {Case{"xcb", true}, Case{"wayland", true}, Case{"wayland-egl", true}, Case{"offscreen", false},
                          Case{"minimal", false}, Case{"vnc", false}, Case{"", false}})
        EXPECT_EQ(SessionBusOpener::platformUsesBus(QString::fromLatin1(c.platform)), c.usesBus) << c.platform;

    // The tests run offscreen, where nothing asks for the bus: no thread is
    // started, so none is left to wait for.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const SessionBusOpener opener;
    EXPECT_FALSE(opener.opening());
}
