// SPDX-License-Identifier: GPL-3.0-or-later
// The display elements are controls of their own: a press on one never reaches
// the widget that hosts it.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"

namespace {

struct Host : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

}  // namespace

TEST(ElementPresses, NoButtonPassesThroughToTheHost) {
    Host host;
    host.resize(700, 100);
    auto* cell = new R_Degit(&host);
    auto* name = new ChimeiCtl_DX(&host);
    name->move(100, 0);
    host.show();
    for (QWidget* target :
         {static_cast<QWidget*>(cell), static_cast<QWidget*>(name), name->Picture1(), name->Picture2()})
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseClick(target, b, {}, QPoint(5, 5));
            EXPECT_EQ(host.presses, 0) << target->metaObject()->className() << " button " << b;
        }
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(80, 90));
    EXPECT_EQ(host.presses, 1);  // the host's own surface still gets its presses
}
