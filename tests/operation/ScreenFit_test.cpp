// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "operation/ScreenFit.h"

namespace {

// A place is kept as long as enough of the window shows on the screens; otherwise it moves just
// far enough to lie whole on the nearest one. Only the position is returned, so the size never
// changes.
TEST(ScreenFit, KeepsAPlaceOnScreenAndBringsBackOneOffEveryScreen) {
    const QRect left(0, 0, 1920, 1080);
    // Shares its left edge with the first screen's right edge, so a frame from x 1700 to 2321 lies
    // whole on neither and still stays put.
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect frame;
        QList<QRect> screens;
        QPoint expected;
    };
    // Showing 70 px at the right edge is enough to stay, 10 px is not. For the nearest of two, the
    // bottom at 900 + 200 = 1100 passes 1024 by 76, hence y 824. A window larger than its screen
    // goes to the top-left corner, and an empty screen list returns the place unchanged.
    const Case cases[] = {
        {"inside", {100, 200, 621, 330}, {left}, {100, 200}},
        {"partly off the right edge, enough left", {1850, 10, 621, 330}, {left}, {1850, 10}},
        {"on the second screen", {2500, 500, 359, 200}, {left, right}, {2500, 500}},
        {"across both screens", {1700, 100, 621, 330}, {left, right}, {1700, 100}},
        {"second screen removed", {2500, 500, 359, 200}, {left}, {1920 - 359, 500}},
        {"far below", {300, 5000, 621, 330}, {left}, {300, 1080 - 330}},
        {"above and left", {-2000, -900, 621, 330}, {left}, {0, 0}},
        {"only a sliver shows", {1920 - 10, 100, 621, 330}, {left}, {1920 - 621, 100}},
        {"only the bottom edge shows", {100, -320, 621, 330}, {left}, {100, 0}},
        {"nearest of two", {3300, 900, 359, 200}, {left, right}, {3200 - 359, 900 - 76}},
        {"larger than the screen", {5000, 5000, 800, 700}, {{0, 0, 640, 480}}, {0, 0}},
        {"screen not at the origin", {-500, 50, 200, 100}, {{-1280, 0, 1280, 1024}}, {-500, 50}},
        {"no screens", {9999, 9999, 10, 10}, {}, {9999, 9999}},
    };
    for (const Case& c : cases) EXPECT_EQ(k72::fitOnScreens(c.frame, c.screens), c.expected) << c.name;
}

}  // namespace

namespace {

// The window manager's frame arrives after a restored window was placed: a
// title bar 20 px high and 1 px borders around the panel's 357 x 173.
TEST(ScreenFit, AFrameDoesNotPushAWindowThatLayWholeOffTheScreen) {
    const QRect screen(0, 0, 640, 512);  // 1280 x 1024 at scale 2
    const QRect right(640, 0, 640, 512);
    const QSize client(357, 173), framed(359, 194);
    struct Case {
        const char* name;
        QPoint placed;
        QList<QRect> screens;
        QPoint expected;
    };
    // Only a client area that lay whole on one screen is moved: 339 + 194 = 533 passes 512, so y
    // becomes 318. Across two screens the same overhang is left alone.
    const Case cases[] = {
        {"fitted to the bottom-right corner", {640 - 357, 512 - 173}, {screen}, {640 - 359, 512 - 194}},
        {"fitted to the bottom edge", {100, 512 - 173}, {screen}, {100, 512 - 194}},
        {"inside, the frame still fits", {100, 100}, {screen}, {100, 100}},
        {"at the top-left", {0, 0}, {screen}, {0, 0}},
        {"whole on the second screen", {1280 - 357, 512 - 173}, {screen, right}, {1280 - 359, 512 - 194}},
        {"across two screens keeps its place", {500, 512 - 173}, {screen, right}, {500, 512 - 173}},
        {"partly off before the frame keeps its place", {600, 400}, {screen}, {600, 400}},
        {"no screens", {600, 400}, {}, {600, 400}},
    };
    // Both rectangles start at the same point and differ only in size.
    for (const Case& c : cases)
        EXPECT_EQ(k72::placeFramed(QRect(c.placed, framed), QRect(c.placed, client), c.screens), c.expected) << c.name;
}

}  // namespace
