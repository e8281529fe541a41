// SPDX-License-Identifier: GPL-3.0-or-later
// What the operation panel tells the window manager: a fixed-size utility
// window, transient for the program, out of the taskbar, that cannot be
// maximised or resized.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/SettingsRecord.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"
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

namespace {

// The whole program started under the window manager, its panel managed.
class StartedUnderWm : public ::testing::Test {
protected:
    void SetUp() override {
        program.endProgram = [] {};
        program.start();
        ASSERT_TRUE(wm::showManaged(program.panel()));
    }
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
};

// The panel starts at the bottom-right corner; once the window manager has
// framed it there, a move by the operator (here through the window manager)
// is kept, also through the options dialog, which disables both windows.
TEST_F(StartedUnderWm, KeepsThePlaceTheOperatorMovedItTo) {
    frmCtl& panel = *program.panel();
    ASSERT_TRUE(wm::waitFor([&] { return panel.frameGeometry().width() == frmCtl::kOuterWidth; }));
    const unsigned long id = wm::xWindowId(&panel);
    ASSERT_TRUE(wm::xdotool({"windowmove", QString::number(id), "200", "150"}));
    // xdotool places the client area; the frame lies around it.
    auto client = [&] { return panel.geometry().topLeft(); };
    ASSERT_TRUE(wm::waitFor([&] { return client() == QPoint(200, 150); })) << client().x() << "," << client().y();
    bool shown = false;
    QTimer::singleShot(300, [&] {
        shown = program.options()->isVisible();
        QTest::mouseClick(program.options()->Command4, Qt::LeftButton);  // OK
    });
    QTest::mouseClick(panel.Command4, Qt::LeftButton);  // "設定..."
    EXPECT_TRUE(shown);
    EXPECT_FALSE(wm::waitFor([&] { return client() != QPoint(200, 150); }, 1500))
        << client().x() << "," << client().y();
}

// At start-up the panel's frame, drawn by the window manager after the panel
// is shown, lies at the bottom-right corner of the screen's free area, and the
// frame's width is the designed outer width.
TEST_F(StartedUnderWm, PanelIsFramedAtTheBottomRightCorner) {
    frmCtl& panel = *program.panel();
    const QRect area = panel.screen()->availableGeometry();
    auto outer = [&] { return panel.frameGeometry(); };
    EXPECT_TRUE(wm::waitFor([&] {
        const QRect r = outer();
        return r.width() == frmCtl::kOuterWidth && r.right() == area.right() && r.bottom() == area.bottom() &&
               r.width() > panel.width();
    })) << outer().x()
        << "," << outer().y() << " " << outer().width() << "x" << outer().height() << " in " << area.width() << "x"
        << area.height();
}

}  // namespace

namespace {

// The panel of a program started on a settings file that saved it at (x, y).
struct StartedWithSavedPlace {
    testsupport::TempDir dir;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
    StartedWithSavedPlace(int x, int y) {
        mdlIniIoEx::Record() = {};
        k72::SettingsRecord saved;
        saved.ctrlData.PanelLeft = 15 * x;
        saved.ctrlData.PanelTop = 15 * y;
        program.settingsFile = dir.write(QStringLiteral("K72.in4"), k72::encodeSettings(saved));
        program.endProgram = [] {};
        program.start();
    }
    frmCtl& panel() { return *program.panel(); }
    QString id() { return QString::number(wm::xWindowId(program.panel())); }
    // Waits, handling no event, until the window manager has mapped the panel.
    bool waitMappedUnseen() {
        xcb_flush(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
        for (int i = 0; i < 100; ++i) {
            if (wm::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id()})
                    .contains(QStringLiteral("IsViewable")))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    // The client area reaches (300, 200) and stays there.
    void expectKeptAt300x200() {
        auto client = [&] { return panel().geometry().topLeft(); };
        ASSERT_TRUE(wm::waitFor([&] {
            return panel().frameGeometry().width() == frmCtl::kOuterWidth && client() == QPoint(300, 200);
        })) << client().x()
            << "," << client().y();
        EXPECT_FALSE(wm::waitFor([&] { return client() != QPoint(300, 200); }, 1500))
            << client().x() << "," << client().y();
    }
};

// A panel saved where no screen is now (a larger screen, another scale
// factor) comes back at the nearest corner with its whole frame on the
// screen, though the window manager frames it only after it was placed.
TEST(RestoredUnderWm, PanelSavedOffTheScreenComesBackWithItsWholeFrame) {
    StartedWithSavedPlace started(5000, 5000);
    frmCtl& panel = started.panel();
    ASSERT_TRUE(wm::showManaged(&panel));
    const QRect area = panel.screen()->availableGeometry();
    auto outer = [&] { return panel.frameGeometry(); };
    EXPECT_TRUE(wm::waitFor([&] {
        const QRect r = outer();
        return r.width() > panel.width() && r.height() > panel.height() && r.right() == area.right() &&
               r.bottom() == area.bottom();
    })) << outer().x()
        << "," << outer().y() << " " << outer().width() << "x" << outer().height() << " in " << area.width() << "x"
        << area.height();
    EXPECT_TRUE(started.boxes.shown().isEmpty());
}

// A slow window manager: the operator moves the panel before K72 has seen its
// frame. Here K72 handles no event from its start until the window manager has
// framed, mapped and moved the panel; the place the operator chose stays and
// the place saved in the file is not taken again.
TEST(RestoredUnderWm, PanelMovedBeforeItsFrameIsKnownStaysWhereItWasMoved) {
    StartedWithSavedPlace started(900, 700);
    ASSERT_TRUE(started.waitMappedUnseen()) << "the window manager did not map the panel";
    ASSERT_TRUE(wm::xdotool({"windowmove", "--sync", started.id(), "300", "200"}));
    started.expectKeptAt300x200();
}

// The window manager's notice that the panel stands at (300, 200), held back
// once: Qt handles the frame's arrival without having heard of the move.
struct MoveNoticeHeldBack : QAbstractNativeEventFilter {
    xcb_window_t panel;
    bool held = false;
    explicit MoveNoticeHeldBack(xcb_window_t w) : panel(w) { qGuiApp->installNativeEventFilter(this); }
    ~MoveNoticeHeldBack() override { qGuiApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (held || (e->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
        const auto* c = static_cast<const xcb_configure_notify_event_t*>(message);
        held = c->window == panel && c->x == 300 && c->y == 200;
        return held;
    }
};

// The operator's move reaches the window manager before Qt is told of it, and
// K72 handles the frame's arrival first: the resize that keeps the outer width
// does not take the panel back to the place Qt last knew.
TEST(RestoredUnderWm, PanelMovedBeforeQtHearsOfItIsNotTakenBackByTheResize) {
    StartedWithSavedPlace started(900, 700);
    ASSERT_TRUE(started.waitMappedUnseen()) << "the window manager did not map the panel";
    const MoveNoticeHeldBack filter(xcb_window_t(wm::xWindowId(&started.panel())));
    ASSERT_TRUE(wm::xdotool({"windowmove", "--sync", started.id(), "300", "200"}));
    started.expectKeptAt300x200();
    EXPECT_TRUE(filter.held) << "the move's notice never came";
}

}  // namespace
