// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader) reads of the display and the
// panel: the fares with their cells, the stop name with its prefix, the ticket
// numbers, and a name for every control that shows no text of its own.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "guisupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/PanelAccessibility.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

using degit::DegitValue;
using k72::DisplayReporter;
using k72::PictureBox;

namespace {

QString read(QObject* o, QAccessible::Text t = QAccessible::Name) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QStringLiteral("<none>");
}

class Accessible : public ::testing::Test {
protected:
    void SetUp() override {
        mdlIniIoEx::Record() = {};
        program.settingsFile = dir.path() + QStringLiteral("/K72.in4");  // none: the defaults
        program.endProgram = [] {};
        program.start();
    }
    frmCtl& panel() const { return *program.panel(); }
    // Route 1, section 1 of the samples set on the keypad.
    void setSampleRoute() {
        const QString samples = QStringLiteral(K72_SOURCE_DIR "/samples");
        program.options()->Text2[0]->setText(samples);
        program.options()->Text2[1]->setText(samples);
        panel().CommandButton1[10]->click();  // "系統"
        panel().CommandButton1[1]->click();
        panel().Command1[1]->click();  // "リセット"
        ASSERT_TRUE(panel().Command2[1]->isEnabled()) << "route 1 of the samples was set";
    }
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
};

TEST_F(Accessible, FareCellsReadTheirNumberAndFare) {
    Form1& display = *program.display();
    display.Degit[3]->setValue(DegitValue::integer(190));
    display.Degit[50]->setValue(DegitValue::text(QStringLiteral(" ")));
    EXPECT_EQ(read(display.Degit[3]), QStringLiteral("運賃 3番"));
    EXPECT_EQ(read(display.Degit[3], QAccessible::Value), QStringLiteral("190円"));
    // The description carries the fare with its unit too: the value a screen reader is
    // handed is a bare number.
    EXPECT_EQ(read(display.Degit[3], QAccessible::Description), QStringLiteral("190円"));
    EXPECT_EQ(read(display.Degit[50]), QStringLiteral("運賃 50番"));
    EXPECT_EQ(read(display.Degit[50], QAccessible::Value), QString());  // blank
    // The start's 0 shows as blank in the default format: what is read is what is shown.
    EXPECT_EQ(read(display.Degit[1], QAccessible::Value), QString());
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(display.Degit[3])->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 190);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(display.Degit[50])->valueInterface()->currentValue().isValid());
}

// The display's picture prints "次は" beside the strip, so the name reads with it whether the
// strip draws the prefix too (mode 1) or not (the default, 0).
TEST_F(Accessible, StopNameReadsWithThePrefixTheDisplayShows) {
    ChimeiCtl_DX& chimei = *program.display()->ChimeiCtl;
    chimei.setTsugiwaMode(1);
    chimei.SetChimei(QStringLiteral("中央病院"));
    EXPECT_EQ(read(&chimei), QStringLiteral("次は 中央病院"));
    chimei.setTsugiwaMode(0);
    chimei.SetChimei(QStringLiteral("駅前"));
    EXPECT_EQ(read(&chimei), QStringLiteral("次は 駅前"));
    chimei.SetChimei(QString());
    EXPECT_EQ(read(&chimei), QString());
}

// The labels show full-width digits ("１２"), which some readers spell out.
TEST_F(Accessible, TicketNumbersReadTheirNumbersInEveryStyle) {
    Form1& display = *program.display();
    EXPECT_EQ(read(display.lblSeiriNum[1]), QStringLiteral("1"));
    EXPECT_EQ(read(display.lblSeiriNum[10]), QStringLiteral("10"));
    EXPECT_EQ(read(display.lblSeiriNum[50]), QStringLiteral("50"));
    program.options()->Combo2->setCurrentIndex(2);  // "な し", then 1..49
    program.options()->SetProp();
    EXPECT_EQ(read(display.lblSeiriNum[1]), QStringLiteral("なし"));
    EXPECT_EQ(read(display.lblSeiriNum[12]), QStringLiteral("11"));
}

TEST_F(Accessible, ControlsWithoutATextOfTheirOwnBearTheirCaptions) {
    frmCtl& panel = *program.panel();
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {panel.List2[0], "系統 1桁目"},
        {panel.List2[4], "系統 5桁目"},
        {panel.List3[0], "区間 1桁目"},
        {panel.List3[2], "区間 3桁目"},
        {panel.HScroll1[0], "ｽｸﾛｰﾙ速度"},
        {panel.HScroll1[1], "ｽｸﾛｰﾙ間隔"},
        {panel.cmdTapeStop, "停止"},
        {panel.Combo1, "会社"},
        {panel.Check4, "整理券プレビュー"},
        {panel.Label2[0], "系統 未入力"},
        {panel.Label2[2], "区間 未入力"},
        {panel.picSeirikenPrev, "整理券"},
        {program.display()->Degit[0], "予備の数字"},
        {program.display()->TimeDegit[0], "時計 時"},
        {program.display()->TimeDegit[1], "時計 分"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.control), QString::fromUtf8(c.name)) << c.name;
    // The preview toggle keeps its name open or closed: its checked state tells which.
    panel.Check4->click();
    EXPECT_EQ(read(panel.Check4), QStringLiteral("整理券プレビュー"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(panel.Check4)->state().checked);
    // The keypad's read-outs read what was entered.
    panel.CommandButton1[10]->click();  // "系統"
    panel.CommandButton1[1]->click();
    panel.CommandButton1[2]->click();
    EXPECT_EQ(read(panel.Label2[0]), QStringLiteral("系統 12"));
}

// Nothing in either window carries a value without a name to say what it is of, the
// hidden elements of the display too.
TEST_F(Accessible, EveryObjectWithAValueIsNamed) {
    setSampleRoute();
    QStringList unnamed;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
        // A value interface answers a value to a client that asks, shown or not.
        const bool carries = i->valueInterface() || !i->text(QAccessible::Value).isEmpty();
        if (carries && i->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << (i->object() ? i->object()->objectName() : QStringLiteral("?"));
        for (int c = 0; c < i->childCount(); ++c)
            if (QAccessibleInterface* child = i->child(c)) walk(child);
    };
    walk(QAccessible::queryAccessibleInterface(program.display()));
    walk(QAccessible::queryAccessibleInterface(program.panel()));
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
}

// The frames that hold controls read as groups: a screen reader takes a "frame" for a
// window of its own and stays silent inside it.
TEST_F(Accessible, FramesOfControlsAreGroups) {
    for (QWidget* frame : std::initializer_list<QWidget*>{panel().Frame1[0], panel().Frame1[1], panel().Frame6,
                                                          panel().Frame2, panel().grpR_Tape}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(frame);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), QAccessible::Grouping) << frame->objectName().toStdString();
        EXPECT_FALSE(i->text(QAccessible::Name).isEmpty()) << frame->objectName().toStdString();
    }
}

// Of the two entry frames, the one in front alone is shown: the covered one's controls take
// no focus and are not reported visible, so Tab and the arrow keys never change them
// unseen. The preview area is hidden likewise while the panel is narrow.
TEST_F(Accessible, CoveredAndClippedControlsTakeNoFocus) {
    frmCtl& p = panel();
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    auto invisible = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->state().invisible; };
    // The first focus is in the keypad, in front at start.
    QWidget* first = p.focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(p.Frame1[1]->isAncestorOf(first)) << first->objectName().toStdString();
    // Tab round the panel twice, as a user would: no covered or clipped control takes
    // the focus, and no route digit changes unseen.
    QSet<QWidget*> reached;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.contains(p.Check4)) << "the walk went round the panel";
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{p.List2[0], p.List2[1], p.List3[0], p.Command1[0], p.Combo1}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_TRUE(invisible(hidden)) << hidden->objectName().toStdString();
        EXPECT_FALSE(reached.contains(hidden)) << hidden->objectName().toStdString();
    }

    // Switched to the lists: they are shown and the keypad is hidden.
    p.Frame1_DblClick(1);
    EXPECT_TRUE(p.List2[0]->isVisible());
    EXPECT_FALSE(invisible(p.List2[0]));
    EXPECT_FALSE(p.CommandButton1[7]->isVisible());
    EXPECT_TRUE(invisible(p.CommandButton1[7]));
    EXPECT_EQ(p.EntryMode, 1);
    // Opening the preview shows its controls.
    p.Check4->click();
    EXPECT_TRUE(p.Combo1->isVisible());
    EXPECT_TRUE(p.picSeirikenPrev->isVisible());
    p.Check4->click();
    EXPECT_FALSE(p.Combo1->isVisible());
}

// What the display means, read as such: the -1 marker (no boarding at that ticket's stop)
// and the route selection's notice, which the display shows without "次は".
TEST_F(Accessible, MarkerAndNoticeReadWhatTheDisplayMeans) {
    Form1& display = *program.display();
    display.Degit[2]->setValue(DegitValue::integer(-1));
    EXPECT_EQ(read(display.Degit[2], QAccessible::Value), QStringLiteral("乗車なし"));
    display.ChimeiCtl->SetNotice(QStringLiteral("系統選別中"));
    EXPECT_EQ(read(display.ChimeiCtl), QStringLiteral("系統選別中"));
    display.ChimeiCtl->SetChimei(QStringLiteral("駅前"));
    EXPECT_EQ(read(display.ChimeiCtl), QStringLiteral("次は 駅前"));

    // During the real route setting's lamp test the name reads the notice alone.
    QString duringLampTest;
    noPause.setHook([&](int) { duringLampTest = read(display.ChimeiCtl); });
    setSampleRoute();
    EXPECT_EQ(duringLampTest, QStringLiteral("系統選別中"));
    EXPECT_EQ(read(display.ChimeiCtl), QStringLiteral("次は 駅前"));
}

// The ticket picture says what the ticket says, or, while it is empty, how to get one.
TEST_F(Accessible, TicketPictureDescribesTheTicketOrHowToGetOne) {
    PictureBox* picture = panel().picSeirikenPrev;
    EXPECT_TRUE(picture->isBlank());
    EXPECT_TRUE(picture->blankHint().contains(QStringLiteral("plugins/full.4SP")));
    setSampleRoute();  // the preview is off: nothing drawn
    EXPECT_EQ(read(picture, QAccessible::Description), picture->blankHint());

    program.options()->chkUseSeiriPrev->setChecked(true);
    program.options()->txtSeiriPlgDir->setText(QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP"));
    panel().Command2[1]->click();  // "データ送り": 本町一丁目, ticket 2
    EXPECT_FALSE(picture->isBlank());
    EXPECT_EQ(read(picture, QAccessible::Description), QStringLiteral("系統 1、本町一丁目、整理券 2番"));
}

// After a route setting and each step the panel tells what the display shows, through a
// notification shown anew; the cells' own news comes after it.
TEST_F(Accessible, RouteSettingAndStepsAreReported) {
    DisplayReporter* reporter = panel().findChild<DisplayReporter*>();
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reporter)->role(), QAccessible::Notification);
    setSampleRoute();
    EXPECT_EQ(read(reporter), QStringLiteral("次は 駅前、整理券 1番 150円"));
    panel().Command2[1]->click();
    EXPECT_EQ(read(reporter), QStringLiteral("次は 本町一丁目、整理券 2番 乗車なし、1番 180円"));
    panel().Command2[1]->click();
    EXPECT_EQ(read(reporter), QStringLiteral("次は 市役所前、整理券 3番 150円、1番 210円、2番 乗車なし"));
    EXPECT_EQ(reporter->focusPolicy(), Qt::NoFocus);
}

}  // namespace
