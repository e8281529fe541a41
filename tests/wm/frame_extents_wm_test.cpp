// SPDX-License-Identifier: GPL-3.0-or-later
// The window manager's frame reported as it comes and changes, without polling.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "platform/windowhints.h"
#include "wmsupport.h"

namespace {

void setFrameExtents(unsigned long id, const QString& value) {
    bool ok = false;
    wm::run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(id), QStringLiteral("-f"), QStringLiteral("_NET_FRAME_EXTENTS"),
             QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_FRAME_EXTENTS"), value},
            &ok);
    ASSERT_TRUE(ok) << value.toStdString();
}

TEST(FrameExtentsUnderWm, ReportsTheFrameOfTheWatchedWindowOnly) {
    QWidget watched;
    QWidget other;
    watched.resize(200, 100);
    other.resize(200, 100);
    int reports = 0;
    const auto watch = platform::watchFrameExtents(&watched, [&] { ++reports; });
    ASSERT_TRUE(wm::showManaged(&watched));
    // The window manager framed the window after it was shown.
    EXPECT_TRUE(wm::waitFor([&] { return reports >= 1; }));
    ASSERT_TRUE(wm::showManaged(&other));
    wm::waitFor([] { return false; }, 300);
    const int settled = reports;

    // Another window's frame and another property of the watched window are not reported.
    setFrameExtents(wm::xWindowId(&other), QStringLiteral("7,7,30,7"));
    watched.setWindowTitle(QStringLiteral("新しい題"));
    EXPECT_FALSE(wm::waitFor([&] { return reports != settled; }, 500));

    // A changed frame is reported, and Qt's frame margins already hold it then.
    int leftAtReport = -1;
    const auto second =
        platform::watchFrameExtents(&watched, [&] { leftAtReport = watched.windowHandle()->frameMargins().left(); });
    setFrameExtents(wm::xWindowId(&watched), QStringLiteral("11,11,40,11"));
    EXPECT_TRUE(wm::waitFor([&] { return reports > settled && leftAtReport == 11; })) << leftAtReport;
}

}  // namespace
