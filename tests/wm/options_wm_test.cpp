// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog under a window manager that lets every window be
// minimised: shown modally from the panel, out of the taskbar and with the
// panel disabled behind it, it must not stay minimised.
#include <gtest/gtest.h>

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "testsupport.h"
#include "wmsupport.h"

namespace {

TEST(OptionsUnderWm, AMinimisedOptionsDialogComesBackAtOnce) {
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
    program.endProgram = [] {};
    program.start();
    ASSERT_TRUE(wm::showManaged(program.panel()));
    frmOption* options = program.options();

    // The dialog tells whether the window manager minimised it.
    bool minimised = false;
    struct Watch : QObject {
        bool* seen;
        explicit Watch(bool* s) : seen(s) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::WindowStateChange && static_cast<QWidget*>(o)->isMinimized()) *seen = true;
            return false;
        }
    } watch(&minimised);
    options->installEventFilter(&watch);

    bool managed = false, sent = false, back = false;
    QString state;
    QTimer::singleShot(0, [&] {
        const unsigned long id = wm::xWindowId(options);
        // Managed, and out of the taskbar as it is once shown.
        managed = wm::waitFor([&] {
            return wm::xprop(id, {"_NET_FRAME_EXTENTS"}).contains(u'=') &&
                   wm::xprop(id, {"_NET_WM_STATE"}).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
        });
        sent = wm::xdotool({"windowminimize", QString::number(id)});
        back = wm::waitFor([&] {
            state = wm::xprop(id, {"WM_STATE"});
            return minimised && state.contains(QStringLiteral("Normal")) && !options->isMinimized();
        });
        QTest::mouseClick(options->Command4, Qt::LeftButton);  // OK
    });
    QTest::mouseClick(program.panel()->Command4, Qt::LeftButton);  // "設定...", modal until OK
    options->removeEventFilter(&watch);
    ASSERT_TRUE(managed);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back) << state.toStdString() << " minimised now: " << options->isMinimized();
    EXPECT_FALSE(options->isVisible());  // OK still ends the showing
}

}  // namespace
