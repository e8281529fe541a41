// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QTest>

#include "guisupport.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/color.h"
#include "settings/OptionSettings.h"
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

// A file from elsewhere whose colours carry a high byte (system colours, other
// marks) comes back from a start and a quit byte for byte, its system colours
// shown in a colour of their own.
TEST(OptionsRestart, ColoursWithAHighByteRoundTripByteForByte) {
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    mdlIniIoEx::Record() = {};
    k72::SettingsRecord r;
    r.option.FixedDate = QStringLiteral("2020/01/02");
    r.option.SeiriColorOff = 0x80000005;
    r.option.SeiriColorOn1 = 0xFF123456;
    r.option.SeiriColorOn2 = 0x01000010;
    r.option.DegitBackColor = 0x8000000F;
    r.option.DegitBaseColor = 0x80000010;
    r.option.DegitLitColor = 0x7F72D2F8;
    r.option.ChimeiBackColor = 0x80000001;
    r.option.ChimeiForeColor = 0xFFFFFFFF;
    r.option.TsugiwaColor = 0x80000008;
    r.customColors[0] = 0x80000005;
    r.customColors[16] = 0xFF000001;
    const QByteArray image = k72::encodeSettings(r);
    const QString path = dir.write("K72.in4", image);

    k72::Program program;
    program.settingsFile = path;
    program.endProgram = [] {};
    program.start();
    EXPECT_EQ(platform::toBgr(program.options()->Command5[0]->backColor()), 0xFFFFFFu);
    EXPECT_EQ(platform::toBgr(program.options()->Command8[0]->backColor()), 0xC0C0C0u);
    program.runShutdown();
    EXPECT_TRUE(boxes.shown().isEmpty());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toHex(' '), image.toHex(' '));
}

// A program started with a settings file, quit at the end of each test.
class OptionsRun : public ::testing::Test {
protected:
    void SetUp() override { mdlIniIoEx::Record() = {}; }

    void start(const k72::SettingsRecord& r) {
        path = dir.write("K72.in4", k72::encodeSettings(r));
        program = std::make_unique<k72::Program>();
        program->settingsFile = path;
        program->endProgram = [] {};
        program->start();
    }
    // Shows the options from the panel's "設定..." and runs act on the dialog.
    void withDialog(std::function<void(frmOption&)> act) {
        testsupport::whenModal<frmOption>([act](frmOption& o) {
            act(o);
            if (o.isVisible()) QTest::mouseClick(o.Command4, Qt::LeftButton);
        });
        testsupport::click(program->panel()->Command4);
    }
    k72::SettingsRecord saved() {
        program->runShutdown();
        QFile f(path);
        k72::SettingsRecord r;
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && k72::decodeSettings(f.readAll(), &r).ok());
        return r;
    }

    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    QString path;
    std::unique_ptr<k72::Program> program;
};

// Texts the settings file cannot keep are named at OK, one message for all,
// and serve on until K72 ends.
TEST_F(OptionsRun, OkNamesEveryTextTheSettingsFileCannotKeep) {
    k72::SettingsRecord r;
    r.option.FareFolder = QStringLiteral("/data/運賃");
    start(r);
    boxes.answer(platform::MsgResult::Ok);
    withDialog([](frmOption& o) {
        o.Text2[0]->setText(QStringLiteral("/home/fü"));
        o.Text2[1]->setText(QStringLiteral("/data/放送①"));  // within code page 932
        o.txtSelectSound[9]->setText(QStringLiteral("/snd/한.wav"));
        o.txtSeiriPlgDir->setText(QStringLiteral("/p/波〜線.4SP"));  // a look-alike of another character
        QTest::mouseClick(o.Command4, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::ShownMessage& m = boxes.shown()[0];
    EXPECT_EQ(m.title, QStringLiteral("設定保存エラー"));
    EXPECT_EQ(m.kind, platform::MsgKind::OkError);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("次の項目に設定ファイルへ保存できない文字が含まれています。")));
    const QStringList named = m.text.split(QStringLiteral("\r\n")).filter(QStringLiteral("・"));
    EXPECT_EQ(named, (QStringList{QStringLiteral("・運賃データのあるフォルダー"),
                                  QStringLiteral("・送り・戻し時のサウンド「2」の場合"),
                                  QStringLiteral("・整理券プラグイン")}));
    EXPECT_EQ(program->optionSettings()->fareFolder(), QStringLiteral("/home/fü"));

    // Once every text can be kept, OK says nothing.
    withDialog([](frmOption& o) {
        o.Text2[0]->setText(QStringLiteral("/home/fu"));
        o.txtSelectSound[9]->clear();
        o.txtSeiriPlgDir->clear();
        QTest::mouseClick(o.Command4, Qt::LeftButton);
    });
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(saved().option.FareFolder, QStringLiteral("/home/fu"));
}

// A box restored grey keeps its value until clicked, and then is a two-state
// box; while grey, what it enables stays disabled, as the display takes it as off.
TEST_F(OptionsRun, AGreyBoxTurnsTwoStateAtTheFirstClick) {
    k72::SettingsRecord r;
    r.option.InfoOrderOn = 2;
    r.option.InfoSeiriOn = 2;
    r.option.UseSeiriPrev = 2;
    start(r);
    frmOption* o = program->options();
    EXPECT_EQ(o->Check3[0]->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(o->Combo4[0]->isEnabled());
    EXPECT_FALSE(o->Check3[4]->isEnabled());
    EXPECT_FALSE(o->Combo4[1]->isEnabled());
    EXPECT_TRUE(o->Frame10->isHidden());

    std::vector<int16_t> values;
    std::vector<bool> cellListEnabled;
    withDialog([&](frmOption& d) {
        QTest::mouseClick(d.Option1[2], Qt::LeftButton);
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(d.Check3[0], Qt::LeftButton);
            values.push_back(program->optionSettings()->info().InfoOrderOn);
            cellListEnabled.push_back(d.Combo4[0]->isEnabled());
        }
    });
    EXPECT_EQ(values, (std::vector<int16_t>{1, 0, 1, 0}));
    EXPECT_EQ(cellListEnabled, (std::vector<bool>{true, false, true, false}));
    const k72::SettingsRecord written = saved();
    EXPECT_EQ(written.option.InfoOrderOn, 0);
    EXPECT_EQ(written.option.InfoSeiriOn, 2);  // never clicked: kept as restored
    EXPECT_EQ(written.option.UseSeiriPrev, 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Enter while a text box is edited stays in the box; elsewhere it presses OK.
TEST_F(OptionsRun, EnterInATextBoxKeepsTheDialogOpen) {
    start({});
    bool openAfterTextBox = false;
    bool closedAfterCheckBox = false;
    withDialog([&](frmOption& o) {
        o.Text2[0]->setFocus();
        QTest::keyClicks(o.Text2[0], QStringLiteral("/data"));
        QTest::keyClick(o.Text2[0], Qt::Key_Return);
        QTest::keyClick(o.Text2[0], Qt::Key_Enter);
        openAfterTextBox = o.isVisible();
        QTest::mouseClick(o.Option1[1], Qt::LeftButton);
        o.Check2->setFocus();
        QTest::keyClick(o.Check2, Qt::Key_Return);
        closedAfterCheckBox = !o.isVisible();
    });
    EXPECT_TRUE(openAfterTextBox);
    EXPECT_TRUE(closedAfterCheckBox);
    EXPECT_EQ(program->optionSettings()->fareFolder(), QStringLiteral("/data"));
}

}  // namespace
