// SPDX-License-Identifier: GPL-3.0-or-later
// The operation panel on the keyboard: each key clicks its button, with the
// button's sound and signal, only when the button could be pressed; the keys
// in the buttons' tooltips; focused lists and scroll bars do not take them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/frmCtl.h"

using k72::PanelButton;

namespace {

// Shows a real panel with its display and records what comes out of it: the sounds asked for and
// three of its signals. The tests press keys and compare these records with the panel's labels and
// buttons.
class PanelKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        // Sound requests are stored as pairs of box and channel instead of being played, which
        // lets a test count them.
        panel.setSoundRequest([this](int box, const QString& channel, bool) { sounds << qMakePair(box, channel); });
        panel.show();
        // Key handling depends on the active window, so a test does not begin until the panel has
        // become active.
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    void keys(const QList<Qt::Key>& list) {
        for (Qt::Key k : list) QTest::keyClick(&panel, k);
    }
    QString route() const { return panel.Label2[0]->text(); }
    QString section() const { return panel.Label2[2]->text(); }

    // The display is declared before the panel, which takes its address, so it is built first and
    // destroyed last. The spies follow the panel for the same reason.
    Form1 display;
    frmCtl panel{&display};
    QList<QPair<int, QString>> sounds;
    QSignalSpy routes{&panel, &frmCtl::setRouteRequested};
    QSignalSpy steps{&panel, &frmCtl::stepRequested};
    QSignalSpy clears{&panel, &frmCtl::displayClearToggled};
};

TEST_F(PanelKeyboard, KeysTypeTheRouteAndSectionAndEnterSetsIt) {
    // S sends the digits that follow to the route and K sends them to the section, so 1 and 2 make
    // route "12" and 3 goes to the section. KeypadTarget is 0 once K has been pressed.
    keys({Qt::Key_S, Qt::Key_1, Qt::Key_2, Qt::Key_K, Qt::Key_3});
    EXPECT_EQ(route(), QStringLiteral("12"));
    EXPECT_EQ(section(), QStringLiteral("3"));
    EXPECT_EQ(panel.KeypadTarget, 0);
    // Every key played the key sound, as a click on its key does.
    ASSERT_EQ(sounds.size(), 5);
    for (const auto& s : sounds) EXPECT_EQ(s, qMakePair(1, QStringLiteral("S1")));
    QTest::keyClick(&panel, Qt::Key_4, Qt::KeypadModifier);  // the number pad types too
    EXPECT_EQ(section(), QStringLiteral("34"));
    // The main Return key and the Enter key of the number pad are different key codes, so both are
    // pressed and two requests are expected.
    QTest::keyClick(&panel, Qt::Key_Return);
    QTest::keyClick(&panel, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(routes.size(), 2);
    EXPECT_EQ(routes[0][0].toInt(), 1);  // the keypad's "リセット"
}

// Enter chooses in the company list that has the focus; it does not also set the route.
TEST_F(PanelKeyboard, EnterInTheFocusedCompanyListIsTheLists) {
    panel.Combo1->addItems({QStringLiteral("K72交通"), QStringLiteral("山手観光バス")});
    panel.Combo1->setFocus();
    ASSERT_TRUE(panel.Combo1->hasFocus());
    QTest::keyClick(panel.Combo1, Qt::Key_Down);
    QTest::keyClick(panel.Combo1, Qt::Key_Return);
    QTest::keyClick(panel.Combo1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(routes.size(), 0);
    panel.Command1[1]->setFocus();  // elsewhere Enter is "リセット" again
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_EQ(routes.size(), 1);
}

TEST_F(PanelKeyboard, WithTheListsInFrontDigitsDoNothingAndEnterSetsFromTheLists) {
    // The double click brings the lists to the front, which the entry mode of 1 confirms before
    // any key is pressed.
    panel.Frame1_DblClick(1);
    ASSERT_EQ(panel.EntryMode, 1);
    keys({Qt::Key_S, Qt::Key_7, Qt::Key_K, Qt::Key_8});
    EXPECT_EQ(route(), QString());
    EXPECT_EQ(section(), QString());
    // A key that does nothing must also be silent, or the operator would hear a press that had no
    // effect.
    EXPECT_TRUE(sounds.isEmpty());
    QTest::keyClick(&panel, Qt::Key_Return);
    ASSERT_EQ(routes.size(), 1);
    // The argument tells the source of the request: 0 for the lists here, 1 for the keypad in the
    // test above.
    EXPECT_EQ(routes[0][0].toInt(), 0);
}

TEST_F(PanelKeyboard, StepKeysPressTheStepButtonsOnlyWhenEnabled) {
    keys({Qt::Key_Right, Qt::Key_Left, Qt::Key_C});
    EXPECT_EQ(steps.size(), 0);  // disabled until a route is set
    EXPECT_EQ(clears.size(), 0);
    // No route is set in this test, so the buttons are enabled by hand.
    for (PanelButton* b : {panel.Command2[0], panel.Command2[1], panel.Check1}) b->setEnabled(true);
    // Right and PageDown ask for step 1, Left and PageUp for step 0, which gives 1, 1, 0, 0 in the
    // order of the keys.
    keys({Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_PageUp});
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0][0].toInt(), 1);
    EXPECT_EQ(steps[1][0].toInt(), 1);
    EXPECT_EQ(steps[2][0].toInt(), 0);
    EXPECT_EQ(steps[3][0].toInt(), 0);
    // A held key clicks once.
    QTest::simulateEvent(&panel, true, Qt::Key_Right, {}, QString(), true);
    EXPECT_EQ(steps.size(), 4);
    // A focused list or scroll bar leaves the arrows to the panel.
    for (QWidget* w : {static_cast<QWidget*>(panel.List2[0]), static_cast<QWidget*>(panel.HScroll1[0])}) {
        w->setFocus();
        const int before = panel.HScroll1[0]->value();
        QTest::keyClick(w, Qt::Key_Right);
        EXPECT_EQ(panel.HScroll1[0]->value(), before);
    }
    EXPECT_EQ(steps.size(), 6);
}

TEST_F(PanelKeyboard, LateNightAndDisplayClearToggle) {
    // Check1 has to be enabled first, because a key does nothing while its button is disabled.
    // Check2 answers to N without this.
    panel.Check1->setEnabled(true);
    QTest::keyClick(&panel, Qt::Key_N);
    EXPECT_TRUE(panel.Check2->isChecked());
    QTest::keyClick(&panel, Qt::Key_C);
    ASSERT_EQ(clears.size(), 1);
    // The signal carries the new state, so the first press reports true.
    EXPECT_TRUE(clears[0][0].toBool());
    EXPECT_TRUE(panel.Check1->isChecked());
    keys({Qt::Key_N, Qt::Key_C});
    EXPECT_FALSE(panel.Check2->isChecked());
    EXPECT_FALSE(panel.Check1->isChecked());
}

TEST_F(PanelKeyboard, TooltipsNameTheKeys) {
    struct Case {
        QWidget* button;
        QString hint;
    };
    const Case cases[] = {{panel.CommandButton1[7], QStringLiteral("キー: 7")},
                          {panel.CommandButton1[10], QStringLiteral("キー: S")},
                          {panel.CommandButton1[11], QStringLiteral("キー: K")},
                          {panel.Command1[0], QStringLiteral("キー: Enter")},
                          {panel.Command1[1], QStringLiteral("キー: Enter")},
                          {panel.Command2[1], QStringLiteral("キー: → / PageDown")},
                          {panel.Command2[0], QStringLiteral("キー: ← / PageUp")},
                          {panel.Check2, QStringLiteral("キー: N")},
                          {panel.Check1, QStringLiteral("キー: C")}};
    for (const Case& c : cases)
        EXPECT_TRUE(c.button->toolTip().endsWith(c.hint)) << c.button->objectName().toStdString();
    EXPECT_EQ(panel.Check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));  // no key of its own
}

}  // namespace
