// What the operation panel tells the window manager: a fixed-size utility
// window, transient for the program, out of the taskbar, that cannot be
// maximised or resized.
#include <gtest/gtest.h>

#include "operation/Form1.h"
#include "operation/frmCtl.h"
#include "wmsupport.h"

namespace {

TEST(PanelUnderWm, AsksForNoTaskbarEntryNoMaximiseAndNoResize) {
    Form1 display;
    frmCtl panel(&display);
    ASSERT_TRUE(wm::showManaged(&panel));
    const unsigned long id = wm::xWindowId(&panel);
    ASSERT_TRUE(wm::waitFor([&] {
        return wm::xprop(id, {"_NET_WM_STATE"}).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
    })) << wm::xprop(id, {"_NET_WM_STATE"}).toStdString();

    const QString props = wm::xprop(id, {"_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR", "_NET_WM_ALLOWED_ACTIONS"});
    EXPECT_TRUE(props.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY"))) << props.toStdString();
    EXPECT_TRUE(props.contains(QStringLiteral("WM_TRANSIENT_FOR(WINDOW)"))) << props.toStdString();
    EXPECT_TRUE(props.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << props.toStdString();
    EXPECT_TRUE(props.contains(QStringLiteral("_NET_WM_ACTION_MOVE"))) << props.toStdString();
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE",
                               "_NET_WM_ACTION_FULLSCREEN"})
        EXPECT_FALSE(props.contains(QLatin1String(action))) << action;
}

}  // namespace
