// SPDX-License-Identifier: GPL-3.0-or-later
// The display window under a real window manager: a drag on its surface moves
// it, and a double-click on a fare cell reaches the cell instead of starting a move.
#include <gtest/gtest.h>

#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "wmsupport.h"

namespace {

class DisplayUnderWm : public ::testing::Test {
protected:
    void SetUp() override {
        form.setWindowTitle(QStringLiteral("K72 display under a window manager"));
        form.move(100, 100);
        ASSERT_TRUE(wm::showManaged(&form));
        ASSERT_TRUE(wm::waitFor([&] { return form.pos() == QPoint(100, 100); })) << form.pos().x();
    }
    Form1 form;
};

TEST_F(DisplayUnderWm, WindowIsFoundByItsTitle) {
    // Found once the window manager has made it viewable, which a loaded machine may delay.
    const QList<unsigned long> mine{wm::xWindowId(&form)};
    EXPECT_TRUE(wm::waitFor([&] { return wm::windowsNamed(QStringLiteral("^K72 display under")) == mine; }))
        << wm::windowsNamed(QStringLiteral("^K72 display under")).size();
    EXPECT_TRUE(wm::windowsNamed(QStringLiteral("^no such window$")).isEmpty());
}

TEST_F(DisplayUnderWm, DragOnTheSurfaceMovesTheWindow) {
    const QPoint grab(10, 10);  // the grey margin: the window's own surface
    ASSERT_EQ(form.childAt(grab), nullptr);
    const unsigned long id = wm::xWindowId(&form);
    ASSERT_EQ(wm::xPosition(id), QPoint(100, 100));
    QPoint pointer;
    ASSERT_TRUE(wm::beginWmDrag(&form, grab, &pointer));
    const QPoint from = wm::xPosition(id);
    pointer += QPoint(60, 40);
    ASSERT_TRUE(wm::xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())}));
    const QPoint to = from + QPoint(60, 40);
    EXPECT_TRUE(wm::waitFor([&] { return wm::xPosition(id) == to; }))
        << wm::xPosition(id).x() << "," << wm::xPosition(id).y();
    ASSERT_TRUE(wm::xdotool({"mouseup", "1"}));
    EXPECT_TRUE(wm::waitFor([&] { return form.pos() == to; })) << form.pos().x() << "," << form.pos().y();
    // Released: further motion leaves the window where it is.
    ASSERT_TRUE(wm::xdotool({"mousemove_relative", "--", "30", "30"}));
    EXPECT_FALSE(wm::waitFor([&] { return wm::xPosition(id) != to; }, 300));
}

TEST_F(DisplayUnderWm, DoubleClickOnAFareCellReachesTheCell) {
    for (int cell : {1, 27}) {
        int doubleClicks = 0;
        auto connection = QObject::connect(form.Degit[cell], &R_Degit::DblClick, [&] { ++doubleClicks; });
        form.Degit[cell]->setUserSet(false);  // the window then opens no settings dialog
        ASSERT_TRUE(wm::moveTo(form.Degit[cell], form.Degit[cell]->rect().center()));
        ASSERT_TRUE(wm::xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
        EXPECT_TRUE(wm::waitFor([&] { return doubleClicks == 1; })) << "cell " << cell;
        EXPECT_EQ(form.pos(), QPoint(100, 100));
        QObject::disconnect(connection);
        // Let the second click's release pass before the next cell.
        wm::waitFor([] { return false; }, 100);
    }
}

}  // namespace
