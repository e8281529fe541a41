// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/qtplatform.h"

namespace {

// Checks the choice of Qt platform as a table of inputs, then the way that choice is put into a
// program's arguments. The first test hands the asked platform, the display and the command-line
// flag straight to chosenQtPlatform. The second test works through the process environment
// instead, so each of its blocks holds an Env that outlives the arguments built in it. Where the
// choice would be empty, the caller's own argument array must come back.
TEST(QtPlatform, XIsTakenWhenThereAndNothingElseAsked) {
    struct Case {
        const char* name;
        QByteArray asked, display;
        bool argument;
        QByteArray expected;
    };
    const Case cases[] = {
        {"Wayland desktop with XWayland", "", ":0", false, "xcb;wayland"},
        {"plain X", "", ":1", false, "xcb;wayland"},
        {"blank asked counts as not asked", "  ", ":0", false, "xcb;wayland"},
        {"Wayland asked", "wayland", ":0", false, ""},
        {"offscreen asked", "offscreen", ":0", false, ""},
        {"no X display", "", "", false, ""},
        {"platform on the command line", "", ":0", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::chosenQtPlatform(c.asked, c.display, c.argument), c.expected) << c.name;
}

TEST(QtPlatform, ArgumentsGainThePlatformAfterTheProgramName) {
    // The two variables set for a block, then as they were.
    struct Env {
        Env(const char* asked, const char* display) {
            // Both variables are saved before either is overwritten. The set flag is kept apart
            // because qgetenv gives an empty array for an unset variable and for an empty one.
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY"})
                saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv("QT_QPA_PLATFORM", asked);
            qputenv("DISPLAY", display);
        }
        ~Env() {
            for (const Saved& s : saved) s.set ? void(qputenv(s.name, s.value)) : void(qunsetenv(s.name));
        }
        struct Saved {
            const char* name;
            bool set;
            QByteArray value;
        };
        QList<Saved> saved;
    };
    char name[] = "K72", extra[] = "file.hy3", option[] = "-platform", wayland[] = "wayland";
    {
        const Env env("", ":5");
        char* argv[] = {name, extra, nullptr};
        const platform::QtPlatformArguments a(2, argv);
        ASSERT_EQ(a.argc, 4);
        EXPECT_STREQ(a.argv[0], "K72");
        EXPECT_STREQ(a.argv[1], "-platform");
        EXPECT_STREQ(a.argv[2], "xcb;wayland");
        EXPECT_STREQ(a.argv[3], "file.hy3");
        // The longer list still ends in a null pointer at argv[argc], as the one given to main
        // does.
        EXPECT_EQ(a.argv[4], nullptr);
    }
    {
        const Env env("", ":5");
        char* argv[] = {name, option, wayland, nullptr};
        const platform::QtPlatformArguments a(3, argv);
        EXPECT_EQ(a.argc, 3);
        // This compares pointers, not texts: the array itself is passed through, not a copy.
        EXPECT_EQ(a.argv, argv);
    }
    {
        const Env env("wayland", ":5");
        char* argv[] = {name, nullptr};
        const platform::QtPlatformArguments a(1, argv);
        EXPECT_EQ(a.argc, 1);
        EXPECT_EQ(a.argv, argv);
    }
}

}  // namespace
