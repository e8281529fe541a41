// SPDX-License-Identifier: GPL-3.0-or-later
// The display window at 200 % to 400 %: the same pixels as at 100 %, each a
// block of the scale, following every change (the scroll included); presses
// and double-clicks at mapped points; the shape; back to 100 % unchanged.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/DisplayScale.h"
#include "operation/DisplayTools.h"
#include "operation/Form1.h"
#include "operation/WindowShape.h"
#include "testsupport.h"

using degit::DegitValue;

namespace {

QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// Pixels where the scaled window differs from the 1x picture enlarged by nearest
// neighbour, within the given part of the scaled picture (all of it when empty).
int differences(const QImage& scaled, const QImage& base, int scale, const QRegion& within = {}) {
    const QImage want = rgb(base.scaled(base.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QImage got = rgb(scaled);
    if (got.size() != want.size()) return -1;
    int n = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            n += (within.isEmpty() || within.contains(QPoint(x, y))) && got.pixel(x, y) != want.pixel(x, y);
    return n;
}

class ScaledDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        form.ChimeiCtl->setScrollTimersEnabled(false);
        QPixmap picture(Form1::kClientWidth, Form1::kClientHeight);
        picture.fill(QColor(0x30, 0x60, 0x90));
        form.setPanelPicture(picture);
        for (int i = 1; i <= 50; ++i) form.Degit[i]->setValue(DegitValue::integer(int16_t(i * 10)));
        form.lblSeiriNum[3]->show();
        form.ChimeiCtl->SetChimei(QStringLiteral("市役所前"));
        form.move(20, 20);
        form.applyShape();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QImage base() { return form.displayFrame(); }
    QImage shown() {
        QCoreApplication::processEvents();
        return form.grab().toImage();
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", dir.path()};
    Form1 form;
};

TEST_F(ScaledDisplay, EveryScaleShowsTheSamePixelsAsBlocks) {
    const QImage at100 = shown();
    ASSERT_EQ(at100.size(), QSize(621, 330));
    for (int s : {2, 3, 4}) {
        form.setDisplayScale(s);
        EXPECT_EQ(form.size(), QSize(621 * s, 330 * s));
        EXPECT_EQ(differences(shown(), at100, s), 0) << s;
        // The elements keep their own size and place on the display.
        EXPECT_EQ(form.ChimeiCtl->geometry(), QRect(118, 25, 432, 56));
        EXPECT_EQ(form.Degit[27]->size(), QSize(52, 20));
    }
    form.setDisplayScale(1);
    EXPECT_EQ(form.size(), QSize(621, 330));
    EXPECT_EQ(rgb(shown()), rgb(at100));
    EXPECT_EQ(form.ChimeiCtl->parentWidget(), &form);
    EXPECT_TRUE(form.lblSeiriNum[3]->isVisible());
    EXPECT_TRUE(form.lblSeiriNum[4]->isHidden());
}

TEST_F(ScaledDisplay, ChangesOfTheElementsAndThePictureReachTheScaledWindow) {
    form.setDisplayScale(3);
    shown();
    form.Degit[12]->setValue(DegitValue::integer(8888));
    form.ChimeiCtl->SetChimei(QStringLiteral("中央図書館"));
    QPixmap picture(Form1::kClientWidth, Form1::kClientHeight);
    picture.fill(QColor(0x90, 0x20, 0x20));
    form.setPanelPicture(picture);
    const QImage now = shown();
    const QImage frame = base();
    EXPECT_EQ(differences(now, frame, 3), 0);
    // What changed is there: the cell as it draws itself, the new margin colour.
    const QImage cell = rgb(form.Degit[12]->grab().toImage());
    EXPECT_EQ(rgb(frame.copy(form.Degit[12]->geometry())), cell);
    EXPECT_EQ(QColor(now.pixel(30, 30)), QColor(0x90, 0x20, 0x20));
}

TEST_F(ScaledDisplay, ScrollingStripFollowsAtEveryStep) {
    form.setDisplayScale(4);
    form.ChimeiCtl->setSpeed(2000);  // 20 display pixels a step
    form.ChimeiCtl->SetChimei(QStringLiteral("県立中央病院前東口バス停"));
    ASSERT_TRUE(form.ChimeiCtl->scrolling());
    for (int step = 0; step < 12; ++step) {
        form.ChimeiCtl->scrollTick();
        const QImage now = shown();
        // The element as it draws itself at 1x, against its place in the scaled window.
        const QImage element = form.ChimeiCtl->grab().toImage();
        ASSERT_EQ(differences(now.copy(k72::scaledRect(form.ChimeiCtl->geometry(), 4)), element, 4), 0) << step;
        ASSERT_EQ(differences(now, base(), 4), 0) << step;
    }
    // The strip has moved left by whole display pixels, drawn as 4 x 4 blocks.
    EXPECT_LT(form.ChimeiCtl->stripX(), 432 - 100);
}

TEST_F(ScaledDisplay, ShapeScalesWithTheWindow) {
    form.setDisplayScale(2);
    const QRegion want = QTransform::fromScale(2, 2).map(k72::roundRectRegion(0, 0, 621, 330, 3, 3));
    EXPECT_EQ(form.mask(), want);
    EXPECT_FALSE(form.mask().contains(QPoint(1, 1)));  // the cut corner pixel, 2 x 2 now
    EXPECT_TRUE(form.mask().contains(QPoint(2, 2)));
}

TEST_F(ScaledDisplay, DoubleClickOnACellAtItsScaledPlaceReachesTheCell) {
    form.setDisplayScale(3);
    int clicks = 0, neighbour = 0;
    QObject::connect(form.Degit[27], &R_Degit::DblClick, [&] { ++clicks; });
    QObject::connect(form.Degit[26], &R_Degit::DblClick, [&] { ++neighbour; });
    for (int i : {26, 27}) form.Degit[i]->setUserSet(false);  // no settings dialog
    // The cell's last display pixel column, and the one past it.
    const QRect cell = form.Degit[27]->geometry();
    QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(cell.right() * 3 + 2, cell.center().y() * 3));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(&form, Qt::LeftButton, {}, form.Degit[26]->geometry().center() * 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(neighbour, 1);
}

TEST_F(ScaledDisplay, SurfaceDragsAndElementsDoNot) {
    form.setDisplayScale(2);
    auto drag = [&](QPoint from) {
        form.move(20, 20);
        QTest::mousePress(&form, Qt::LeftButton, {}, from);
        QTest::mouseMove(&form, from + QPoint(50, 20));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, from + QPoint(50, 20));
        return form.pos();
    };
    EXPECT_EQ(drag(QPoint(20, 20)), QPoint(70, 40));                                // margin
    EXPECT_EQ(drag(form.Degit[1]->geometry().center() * 2), QPoint(20, 20));        // fare cell
    EXPECT_EQ(drag(form.lblSeiriNum[3]->geometry().center() * 2), QPoint(20, 20));  // label takes none
    EXPECT_EQ(drag(form.ChimeiCtl->geometry().center() * 2), QPoint(20, 20));       // stop name
}

TEST_F(ScaledDisplay, SharpOnAHighDensityScreen) {
    form.setDisplayScale(2);
    shown();
    QImage hidpi(form.size() * 2, QImage::Format_RGB32);
    hidpi.setDevicePixelRatio(2);
    form.render(&hidpi);
    hidpi.setDevicePixelRatio(1);
    // Every display pixel is one uniform 4 x 4 block of device pixels (a render
    // leaves the corners that the shape cuts away as they were).
    EXPECT_EQ(differences(hidpi, base(), 4, QTransform::fromScale(2, 2).map(form.mask())), 0);
}

TEST_F(ScaledDisplay, MenuChoosesTheSizeAndKeepsIt) {
    k72::DisplayTools* tools = form.tools();
    tools->menu();
    ASSERT_TRUE(tools->scaleAction(1)->isChecked());
    // The offscreen screen (800 x 600) shows nothing larger than 100 %: larger sizes are not offered.
    const QSize screen = form.screen()->availableGeometry().size();
    for (int s : {2, 3, 4})
        EXPECT_EQ(tools->scaleAction(s)->isEnabled(), 621 * s <= screen.width() && 330 * s <= screen.height()) << s;
    tools->chooseScale(2);
    EXPECT_EQ(k72::loadDisplayScale(), 2);
    tools->menu();
    EXPECT_TRUE(tools->scaleAction(2)->isChecked());
    EXPECT_TRUE(tools->scaleAction(2)->isEnabled());  // the size in use stays choosable
    tools->scaleAction(1)->trigger();
    EXPECT_EQ(form.displayScale(), 1);
    EXPECT_EQ(k72::loadDisplayScale(), 1);
}

}  // namespace
