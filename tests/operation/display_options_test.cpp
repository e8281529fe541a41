// SPDX-License-Identifier: GPL-3.0-or-later
// The display options applied to the display window at start-up, on the
// dialog's OK and by the panel's backlight buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "panel/PanelPicture.h"
#include "platform/color.h"
#include "settings/frmOption.h"
#include "testsupport.h"

using degit::DegitValue;

namespace {

// Each test runs a whole program that has already been started. A test changes widgets of the
// options dialog and calls SetProp() to carry them to the display, or clicks a backlight button of
// the panel, then reads the result off the display's own elements.
class DisplayOptionsRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks are replaced before start(), so the start-up itself already runs with them.
        program.startup.ReadSettingsFile = {};  // a first start: no settings file
        program.endProgram = [] {};
        program.start();
    }
    Form1* display() const { return program.display(); }
    frmOption* opt() const { return program.options(); }
    QLabel* label(int k) const { return display()->lblSeiriNum[k]; }
    // Colours are compared as 0xBBGGRR, with red in the low byte: 0x3366FF is red FF, green 66,
    // blue 33. The palette is read rather than the screen, so this works for hidden labels too.
    uint32_t labelColor(int k) const { return platform::toBgr(label(k)->palette().color(QPalette::WindowText)); }
    void backlight(int i) { QTest::mouseClick(program.panel()->Option4[i], Qt::LeftButton); }
    // `color` is a QRgb, red in the high byte, unlike the BGR values elsewhere here. The file lies
    // in `dir` and goes with it when the test ends.
    QString bitmap(const QString& name, const QSize& size, QRgb color) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.path() + "/" + name;
        image.save(path, "BMP");
        return path;
    }

    k72::Program program;
    testsupport::TempDir dir;
    testsupport::ScopedMessageBoxes boxes;
};

TEST_F(DisplayOptionsRun, FirstStartShowsTicketNumbersOneToFiftyInWhite) {
    for (int k = 1; k <= 50; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(label(k)->isHidden());
        QString fullWidth;
        // The full-width digits follow each other from U+FF10, so 27 becomes U+FF12 U+FF17.
        for (QChar c : QString::number(k)) fullWidth += QChar(0xFF10 + c.digitValue());
        EXPECT_EQ(label(k)->text(), fullWidth);
        EXPECT_EQ(labelColor(k), 0xFFFFFFu);
        EXPECT_EQ(display()->Degit[k]->Value(), DegitValue::integer(0));
    }
    // Copies of a QPixmap share a cache key until one is modified, so equal keys mean the very
    // same picture, not merely a similar one.
    EXPECT_EQ(display()->panelPicture().cacheKey(), builtInPanelPicture().cacheKey());
    for (const QPixmap& p : display()->imgRes) EXPECT_EQ(p.cacheKey(), builtInPanelPicture().cacheKey());
    // The digit and stop-name colours of the dialog are on the display.
    EXPECT_EQ(display()->Degit[7]->DegitForeColor(), 0x72D2F8u);
    EXPECT_EQ(display()->TimeDegit[1]->BaseForeColor(), 0x969696u);
    EXPECT_EQ(display()->ChimeiCtl->ForeColor(), 0x00FFFFu);
}

TEST_F(DisplayOptionsRun, UntickedLabelsAreHiddenButTakeTextsAndColour) {
    opt()->Check1->setChecked(false);
    // With this entry the first label has a text of its own and the numbers start one label later:
    // label k shows k - 1, hence 49 on label 50.
    opt()->Combo2->setCurrentIndex(4);
    opt()->Command5[0]->setBackColor(platform::fromBgr(0x3366FF));
    opt()->SetProp();
    for (int k = 1; k <= 50; ++k) EXPECT_TRUE(label(k)->isHidden()) << k;
    EXPECT_EQ(label(1)->text(), QStringLiteral("無 券"));
    EXPECT_EQ(label(50)->text(), QStringLiteral("４９"));
    EXPECT_EQ(labelColor(30), 0x3366FFu);
}

TEST_F(DisplayOptionsRun, StopNameAndDigitOptionsReachTheElements) {
    opt()->Combo3->setCurrentIndex(2);
    opt()->Check4->setChecked(true);
    opt()->Combo6->setCurrentIndex(1);
    opt()->Command9[2]->setBackColor(platform::fromBgr(0x0000FF));
    opt()->Combo5->setCurrentIndex(3);
    opt()->Command8[0]->setBackColor(platform::fromBgr(0x101010));
    // Nothing above touches the display by itself in this test's reckoning; one SetProp() carries
    // the whole set of choices.
    opt()->SetProp();
    ChimeiCtl_DX* c = display()->ChimeiCtl;
    EXPECT_EQ(c->FontMode(), 2);
    EXPECT_TRUE(c->FontBold());
    EXPECT_EQ(c->TsugiwaMode(), 1);
    EXPECT_EQ(c->TsugiwaColor(), 0x0000FFu);
    EXPECT_EQ(c->TsugiwaFontMode(), 3);
    // Check4 makes only the stop name bold; the Tsugiwa text keeps its own setting.
    EXPECT_FALSE(c->TsugiwaBold());
    EXPECT_EQ(display()->Degit[50]->BackColor(), 0x101010u);
    EXPECT_EQ(display()->TimeDegit[0]->BackColor(), 0x101010u);
}

TEST_F(DisplayOptionsRun, BacklightButtonsSwitchColourAndUserPanels) {
    backlight(1);
    EXPECT_EQ(labelColor(1), 0xC0FFC0u);
    EXPECT_EQ(display()->panelPicture().cacheKey(), builtInPanelPicture().cacheKey());

    // ON2 with a user panel: applying the options while ON2 is on re-applies it.
    opt()->Option3[1]->setChecked(true);
    opt()->Option3[5]->setChecked(true);
    opt()->txtSelectPanel[2]->setText(bitmap("on2.bmp", {200, 100}, qRgb(255, 0, 0)));
    backlight(2);
    EXPECT_EQ(display()->panelPicture().size(), QSize(200, 100));
    // The built-in picture is put back by hand, so that the size found after SetProp() proves that
    // the user picture was set again and not just left over.
    display()->setPanelPicture(builtInPanelPicture());
    opt()->Command5[2]->setBackColor(platform::fromBgr(0x00FF00));
    opt()->SetProp();
    EXPECT_EQ(display()->panelPicture().size(), QSize(200, 100));
    EXPECT_EQ(labelColor(9), 0x00FF00u);

    // The smaller picture sits at the top-left, the rest of the window is grey.
    for (int k = 1; k <= 50; ++k) label(k)->hide();
    const QImage shot = display()->grab(QRect(0, 0, 621, 120)).toImage();
    EXPECT_EQ(platform::toBgr(shot.pixelColor(5, 5)), 0x0000FFu);
    // (199, 99) is the last pixel of the 200 x 100 picture; the next two samples lie right of it
    // and below it.
    EXPECT_EQ(platform::toBgr(shot.pixelColor(199, 99)), 0x0000FFu);
    EXPECT_EQ(platform::toBgr(shot.pixelColor(610, 5)), 0xC0C0C0u);
    EXPECT_EQ(platform::toBgr(shot.pixelColor(100, 110)), 0xC0C0C0u);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Back to OFF: the built-in picture and the OFF colour.
    backlight(0);
    EXPECT_EQ(display()->panelPicture().cacheKey(), builtInPanelPicture().cacheKey());
    // The green given to ON2 does not stay: OFF has a colour of its own, still white here.
    EXPECT_EQ(labelColor(9), 0xFFFFFFu);
}

}  // namespace
