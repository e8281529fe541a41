// The options through a quit and the next start: the dialog's controls come
// back with their effects, on the dialog and on the display.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "operation/Form1.h"
#include "operation/Startup.h"
#include "platform/color.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

namespace {

TEST(OptionsRestart, OptionsAndUserPanelComeBackAfterARestart) {
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    // The settings record outlives a single test, so it is emptied to keep options set by earlier
    // tests out of this one.
    mdlIniIoEx::Record() = {};
    const QString path = QDir(dir.path()).filePath("K72.in4");
    // The unusual size serves as a mark: the display's panel picture is recognised at the end by
    // its 300 by 200 pixels.
    QImage panel(300, 200, QImage::Format_RGB32);
    panel.fill(qRgb(10, 200, 30));
    const QString picture = QDir(dir.path()).filePath("off.bmp");
    ASSERT_TRUE(panel.save(picture, "BMP"));
    // Each call builds a whole program on the same settings file, which has to be set before
    // start(). Ending the program is replaced by an empty function, so a shutdown leaves the test
    // process running.
    auto start = [&] {
        auto p = std::make_unique<k72::Program>();
        p->settingsFile = path;
        p->endProgram = [] {};
        p->start();
        return p;
    };
    {
        auto first = start();
        frmOption* o = first->options();
        o->Check1->setChecked(false);
        o->Combo2->setCurrentIndex(9);
        o->Check2->setChecked(true);
        // The value is in blue, green, red order: 0x2040FF means blue 0x20, green 0x40 and red
        // 0xFF. The check on the label converts back to the same order.
        o->Command5[0]->setBackColor(platform::fromBgr(0x2040FF));
        o->Option3[1]->setChecked(true);
        o->Option3[6]->setChecked(true);
        o->txtSelectPanel[0]->setText(picture);
        o->Check3[2]->setChecked(true);
        o->Combo4[2]->setCurrentIndex(33);
        first->runShutdown();
    }
    ASSERT_TRUE(boxes.shown().isEmpty());

    auto second = start();
    frmOption* o = second->options();
    EXPECT_FALSE(o->Check1->isChecked());
    // The frame was never set directly; it must follow from the restored, unchecked Check1.
    EXPECT_FALSE(o->Frame3->isEnabled());
    EXPECT_EQ(o->Combo2->currentIndex(), 9);
    EXPECT_TRUE(o->Option3[1]->isChecked());
    EXPECT_FALSE(o->Frame6[0]->isHidden());
    EXPECT_TRUE(o->Combo4[2]->isEnabled());
    EXPECT_EQ(o->Combo4[2]->currentIndex(), 33);
    // The display: labels hidden in style 9 with the leading zero, the OFF
    // colour, the operator's OFF picture.
    Form1* d = second->display();
    EXPECT_TRUE(d->lblSeiriNum[1]->isHidden());
    EXPECT_EQ(d->lblSeiriNum[1]->text(), QStringLiteral("券無し"));
    EXPECT_EQ(d->lblSeiriNum[2]->text(), QStringLiteral("０２"));
    EXPECT_EQ(platform::toBgr(d->lblSeiriNum[2]->palette().color(QPalette::WindowText)), 0x2040FFu);
    EXPECT_EQ(d->panelPicture().size(), QSize(300, 200));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
