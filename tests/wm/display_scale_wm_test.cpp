// SPDX-License-Identifier: GPL-3.0-or-later
// The scaled display and the panel keyboard under a real window manager: the
// display at 200 % drags from its surface and passes a double-click to a fare
// cell, its stage is never on screen, and keys typed into the focused panel
// press its buttons.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/frmCtl.h"
#include "wmsupport.h"

using k72::PanelButton;

namespace {

// Shows the display at scale 2 before each test and waits until it stands at (10, 10), the
// position both tests measure from. gtest builds a new fixture per test, so a drag in one test
// does not carry over into the next.
class ScaledUnderWm : public ::testing::Test {
protected:
    void SetUp() override {
        form.setWindowTitle(QStringLiteral("K72 scaled display under a window manager"));
        form.setDisplayScale(2);
        form.applyShape();
        form.move(10, 10);
        ASSERT_TRUE(wm::showManaged(&form));
        ASSERT_TRUE(wm::waitFor([&] { return form.pos() == QPoint(10, 10); })) << form.pos().x();
    }
    Form1 form;
};

TEST_F(ScaledUnderWm, DragOnTheSurfaceMovesTheWindowAndTheStageStaysOffScreen) {
    const unsigned long id = wm::xWindowId(&form);
    QPoint pointer;
    ASSERT_TRUE(wm::beginWmDrag(&form, QPoint(20, 20), &pointer));  // the scaled grey margin
    const QPoint from = wm::xPosition(id);
    pointer += QPoint(80, 50);
    ASSERT_TRUE(wm::xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())}));
    const QPoint to = from + QPoint(80, 50);
    EXPECT_TRUE(wm::waitFor([&] { return wm::xPosition(id) == to; }));
    ASSERT_TRUE(wm::xdotool({"mouseup", "1"}));
    EXPECT_TRUE(wm::waitFor([&] { return form.pos() == to; })) << form.pos().x() << "," << form.pos().y();
    EXPECT_EQ(form.size(), QSize(1242, 660));
    // The elements' stage has an X window of its own that is never mapped.
    QWidget* stage = form.surface();
    ASSERT_NE(stage, &form);
    const QString info =
        wm::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(wm::xWindowId(stage))});
    EXPECT_TRUE(info.contains(QStringLiteral("IsUnMapped"))) << info.toStdString();
}

TEST_F(ScaledUnderWm, DoubleClickOnAFareCellReachesTheCell) {
    int doubleClicks = 0;
    QObject::connect(form.Degit[27], &R_Degit::DblClick, [&] { ++doubleClicks; });
    form.Degit[27]->setUserSet(false);
    // The cell's geometry is in unscaled stage coordinates, so a centre at (100, 50) is aimed at
    // as (200, 100) on the form. The form does the mapping because the stage is not on screen.
    ASSERT_TRUE(wm::moveTo(&form, form.Degit[27]->geometry().center() * 2));
    ASSERT_TRUE(wm::xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
    EXPECT_TRUE(wm::waitFor([&] { return doubleClicks == 1; }));
    EXPECT_EQ(form.pos(), QPoint(10, 10));
}

TEST(PanelKeysUnderWm, KeysTypedIntoTheFocusedPanelPressItsButtons) {
    Form1 display;
    frmCtl panel(&display);
    QList<int> sounds;
    panel.setSoundRequest([&](int box, const QString&, bool) { sounds << box; });
    panel.setWindowTitle(QStringLiteral("K72 panel under a window manager"));
    ASSERT_TRUE(wm::showManaged(&panel));
    const QString id = QString::number(wm::xWindowId(&panel));
    ASSERT_TRUE(wm::xdotool({"windowactivate", "--sync", id}));
    ASSERT_TRUE(wm::waitFor([&] { return panel.isActiveWindow(); }));
    for (PanelButton* b : {panel.Command2[0], panel.Command2[1]}) b->setEnabled(true);
    QSignalSpy steps(&panel, &frmCtl::stepRequested);
    QSignalSpy routes(&panel, &frmCtl::setRouteRequested);
    ASSERT_TRUE(
        wm::xdotool({"key", "--window", id, "--delay", "30", "s", "4", "2", "k", "7", "Return", "Right", "Prior"}));
    EXPECT_TRUE(wm::waitFor([&] { return steps.size() == 2; }));
    EXPECT_EQ(panel.Label2[0]->text(), QStringLiteral("42"));
    EXPECT_EQ(panel.Label2[2]->text(), QStringLiteral("7"));
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0][0].toInt(), 1);
    EXPECT_EQ(steps[0][0].toInt(), 1);
    EXPECT_EQ(steps[1][0].toInt(), 0);
    EXPECT_EQ(sounds.size(), 5);  // the five keypad keys
}

}  // namespace
