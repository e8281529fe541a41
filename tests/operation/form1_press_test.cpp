// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the display window: its own surface drags it, its elements never do.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/Form1.h"

namespace {

class DisplayPresses : public ::testing::Test {
protected:
    void SetUp() override {
        form.move(40, 30);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // A left drag by (50, 20) from a point of the window; the offscreen platform has no
    // window manager, so a drag that starts shows as the window following the mouse.
    QPoint dragFrom(QPoint start) {
        form.move(40, 30);
        QWidget* target = form.childAt(start);
        if (!target) target = &form;
        const QPoint local = target->mapFrom(&form, start);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        QTest::mouseMove(target, local + QPoint(50, 20));
        QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(50, 20));
        return form.pos();
    }

    Form1 form;
};

TEST_F(DisplayPresses, SurfaceDragsTheWindow) {
    // A margin, the gap between two cells and the "次は" arrow are all the window's own.
    for (QPoint p : {QPoint(10, 10), QPoint(101, 130), QPoint(60, 50)}) {
        ASSERT_EQ(form.childAt(p), nullptr) << p.x() << "," << p.y();
        EXPECT_EQ(dragFrom(p), QPoint(90, 50)) << p.x() << "," << p.y();
    }
}

TEST_F(DisplayPresses, ElementsTakeTheirPresses) {
    form.lblSeiriNum[7]->show();  // shown by the ticket-number settings
    form.TimeDegit[1]->show();
    struct Case {
        const char* what;
        QWidget* element;
    };
    const Case cases[] = {{"fare cell", form.Degit[1]},
                          {"last fare cell", form.Degit[50]},
                          {"stop name", form.ChimeiCtl},
                          {"stop-name strip", form.ChimeiCtl->Picture1()},
                          {"ticket-number label", form.lblSeiriNum[7]},
                          {"clock", form.TimeDegit[1]}};
    for (const Case& c : cases) {
        const QPoint centre = c.element->mapTo(&form, c.element->rect().center());
        ASSERT_NE(form.childAt(centre), nullptr) << c.what;
        EXPECT_EQ(dragFrom(centre), QPoint(40, 30)) << c.what;
    }
}

TEST_F(DisplayPresses, CellDoubleClickArrivesAndDoesNotMoveTheWindow) {
    int clicks = 0;
    QObject::connect(form.Degit[12], &R_Degit::DblClick, [&] { ++clicks; });
    form.Degit[12]->setUserSet(false);  // the window then opens no dialog
    const QPoint centre = form.Degit[12]->rect().center();
    QTest::mouseDClick(form.Degit[12], Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}

}  // namespace
