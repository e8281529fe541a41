// SPDX-License-Identifier: GPL-3.0-or-later
// The operation panel driven through its widgets: keypad, digit lists,
// entry-frame switch, preview toggle, scroll settings, preview copy and the
// panel's share of the settings record.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/frmCtl.h"

using k72::DigitList;
using k72::PanelButton;

namespace {

// Operates frmCtl through synthesised mouse and key events and reads the outcome from labels,
// geometry, stacking order and the sounds it asks for. The fixture replaces the sound request with
// a list, so a test checks box, channel and wait flag without playing anything. Two entry frames,
// keypad and digit lists, share one place; EntryMode and the frame found at a point must agree on
// which is in front. The last tests pass a CtrlDataInfo record in and out of the panel.
struct SoundCall {
    int box;
    QString channel;
    bool wait;
};

// display is declared before panel because panel is built with its address, and members are
// destroyed in reverse order, so it also outlives the panel.
class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        panel.setSoundRequest([this](int box, const QString& ch, bool wait) { sounds.push_back({box, ch, wait}); });
        panel.show();
    }
    void press(int key) {
        PanelButton* b = panel.CommandButton1[key];
        // The keys are masked to a rounded shape, so the click aims at the middle of the face.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(15, 13));  // inside the rounded face
    }
    QString route() const { return panel.Label2[0]->text(); }
    QString section() const { return panel.Label2[2]->text(); }
    // The frame whose controls receive a click at p (panel coordinates).
    int frameInFront(QPoint p) {
        // childAt gives the topmost widget at the point, which may be a control deep inside a
        // frame. isAncestorOf is false for the frame itself, hence the separate comparison; with
        // no widget there the result is -1.
        QWidget* w = panel.childAt(p);
        for (int i = 0; i < 2; ++i)
            if (w == panel.Frame1[i] || panel.Frame1[i]->isAncestorOf(w)) return i;
        return -1;
    }

    Form1 display;
    frmCtl panel{&display};
    std::vector<SoundCall> sounds;
};

// Indexes into CommandButton1, following the digit keys 0 to 9.
constexpr int R = 10;  // "系統"
constexpr int S = 11;  // "区間"

// target is the KeypadTarget expected after the last key: -1 while digits go to the route, 0 while
// they go to the section.
struct KeypadCase {
    const char* name;
    std::vector<int> keys;
    const char* route;
    const char* section;
    int target;
};

TEST_F(Panel, KeypadEntersRouteAndSectionWithSoundForEveryKey) {
    const KeypadCase cases[] = {
        {"route keeps five digits", {R, 1, 2, 3, 4, 5, 6}, "12345", "", -1},
        {"section keeps three digits", {S, 1, 2, 3, 4}, "", "123", 0},
        {"digits before any key go to the section", {4, 0}, "", "40", 0},
        {"系統 empties the route", {R, 7, 7, R, 9}, "9", "", -1},
        {"区間 empties the section, keeps the route", {R, 5, S, 3, 3, S, 8}, "5", "8", 0},
    };
    for (const KeypadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is reused by the cases, so target and both labels return to their start
        // values. The case without a leading key depends on the 0 set here.
        panel.KeypadTarget = 0;
        panel.Label2[0]->clear();
        panel.Label2[2]->clear();
        sounds.clear();
        for (int k : c.keys) press(k);
        EXPECT_EQ(route(), QString::fromLatin1(c.route));
        EXPECT_EQ(section(), QString::fromLatin1(c.section));
        EXPECT_EQ(panel.KeypadTarget, c.target);
        // In the first case seven keys are pressed and the digit 6 is dropped, yet seven sounds
        // are expected.
        ASSERT_EQ(sounds.size(), c.keys.size());  // ignored keys sound too
        for (const SoundCall& s : sounds) {
            EXPECT_EQ(s.box, 1);
            EXPECT_EQ(s.channel, QStringLiteral("S1"));
            EXPECT_FALSE(s.wait);
        }
    }
}

TEST_F(Panel, KeysAreShapedAtLoad) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        PanelButton* b = panel.CommandButton1[i];
        // Key 0 is one pixel taller than the others, but the face cut from it has the same bounds:
        // x from 2 to 27 and y from 2 to 24.
        EXPECT_EQ(b->size(), QSize(30, i == 0 ? 27 : 26));
        EXPECT_EQ(b->mask(), panel.KeyRgn[i]);
        EXPECT_EQ(panel.KeyRgn[i].boundingRect(), QRect(2, 2, 26, 23));
    }
    // Outside the rounded face the panel's point does not belong to the key.
    PanelButton* key = panel.CommandButton1[5];
    // childAt expects panel coordinates, so the points of the key are shifted by its origin.
    const QPoint origin = key->mapTo(&panel, QPoint(0, 0));
    EXPECT_NE(panel.childAt(origin + QPoint(1, 1)), key);
    EXPECT_NE(panel.childAt(origin + QPoint(2, 2)), key);  // the cut corner
    EXPECT_EQ(panel.childAt(origin + QPoint(3, 3)), key);
    // x 28 is the first column right of the face, though still inside the 30 pixel wide button.
    EXPECT_NE(panel.childAt(origin + QPoint(28, 12)), key);
}

TEST_F(Panel, StartStateAsDesigned) {
    EXPECT_FALSE(panel.Command2[0]->isEnabled());
    EXPECT_FALSE(panel.Command2[1]->isEnabled());
    EXPECT_FALSE(panel.Check1->isEnabled());
    EXPECT_FALSE(panel.grpR_Tape->isEnabled());
    EXPECT_EQ(panel.grpR_Tape->title(), QStringLiteral("音合使用不可"));
    EXPECT_TRUE(panel.Option4[0]->isChecked());
    EXPECT_FALSE(panel.Option4[1]->isChecked());
    EXPECT_EQ(panel.Label1[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(panel.Label1[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(panel.EntryMode, 0);
    EXPECT_EQ(frameInFront({60, 60}), 1);  // the keypad
    // No digit is selected at the start, which differs from having "0" selected.
    for (DigitList* l : panel.List2) EXPECT_EQ(l->currentRow(), -1);
    EXPECT_EQ(panel.frameGeometry().width(), frmCtl::kOuterWidth);
}

// The buttons inside the styled groups (backlight, announcements) keep the
// panel's own face after the groups' style sheets have been applied.
TEST_F(Panel, ButtonsInStyledGroupsUseThePanelsFace) {
    QCoreApplication::processEvents();  // the polish that applies the style sheets
    std::vector<PanelButton*> inGroups(std::begin(panel.Option4), std::end(panel.Option4));
    for (PanelButton* b : {panel.cmdTapeNext, panel.cmdTapeBack, panel.cmdTapeStop, panel.cmdTapeSet})
        inGroups.push_back(b);
    for (PanelButton* b : inGroups) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Qt applies style sheet fonts when a widget is polished; comparing earlier could pass on
        // a font that is about to be replaced.
        b->ensurePolished();
        EXPECT_EQ(b->font(), panel.font());
    }
}

// The company list keeps the fallback fonts (its names come from a plug-in)
// and has no drop-down built until it is first opened.
TEST_F(Panel, CompanyListTakesItsFaceWithoutBuildingItsDropDown) {
    QCoreApplication::processEvents();
    // With NoFontMerging set, characters missing from the chosen face would not be taken from
    // another font.
    EXPECT_NE(panel.Combo1->font().styleStrategy(), QFont::NoFontMerging);
    EXPECT_EQ(panel.Combo1->font().pixelSize(), panel.font().pixelSize());
    // The view is searched for among the children because calling view() would itself create it.
    EXPECT_EQ(panel.Combo1->findChild<QAbstractItemView*>(), nullptr);
    // x 362 lies beyond the 359 pixels of the closed panel, so the list comes into view only with
    // the preview open.
    EXPECT_EQ(panel.Combo1->mapTo(&panel, QPoint(0, 0)), QPoint(362, 144));
    EXPECT_EQ(panel.Combo1->size(), QSize(200, 21));
}

TEST_F(Panel, ListClicksPlayTheirSounds) {
    panel.Frame1_DblClick(1);  // lists in front
    // The point lies on the first row of the list, which is "0".
    auto clickTopItem = [](DigitList* l) { QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(5, 9)); };
    clickTopItem(panel.List2[4]);
    clickTopItem(panel.List3[0]);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].box, 1);
    EXPECT_EQ(sounds[1].box, 0);
    EXPECT_EQ(sounds[1].channel, QStringLiteral("S1"));
    EXPECT_EQ(panel.List3[0]->currentText(), QStringLiteral("0"));
}

TEST_F(Panel, DoubleClickSendsFrameToTheBack) {
    // The point is on the bare surface of the frame, away from its controls.
    QTest::mouseDClick(panel.Frame1[1], Qt::LeftButton, {}, QPoint(8, 100));
    EXPECT_EQ(panel.EntryMode, 1);
    EXPECT_EQ(frameInFront({60, 60}), 0);
    QTest::mouseDClick(panel.Frame1[0], Qt::LeftButton, {}, QPoint(8, 140));
    EXPECT_EQ(panel.EntryMode, 0);
    EXPECT_EQ(frameInFront({60, 60}), 1);
}

TEST_F(Panel, DoubleClickOnAControlInsideTheFrameDoesNotSwitch) {
    // Qt hands a mouse event that a label ignores on to its parent, so the frame can receive this
    // double-click too and must not take it as its own.
    QTest::mouseDClick(panel.Label9, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(panel.Label2[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel.EntryMode, 0);
    EXPECT_EQ(frameInFront({60, 60}), 1);
    // Brings the other frame to the front, so the same rule is tested with the lists showing.
    panel.Frame1_DblClick(1);
    QTest::mouseDClick(panel.Label5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel.EntryMode, 1);
    EXPECT_EQ(frameInFront({60, 60}), 0);
}

TEST_F(Panel, ArrowKeysOnAListPlayItsSoundWhenTheSelectionMoves) {
    panel.Frame1_DblClick(1);
    DigitList* route = panel.List2[0];
    DigitList* section = panel.List3[2];
    // Selecting from code has to stay silent: the list of sounds is not cleared afterwards, and
    // only the two key presses that move a selection are counted.
    route->setCurrentRow(0);
    section->setCurrentRow(9);
    QTest::keyClick(route, Qt::Key_Down);
    QTest::keyClick(section, Qt::Key_Down);  // already at "9": nothing moves
    QTest::keyClick(section, Qt::Key_Up);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].box, 1);
    EXPECT_EQ(sounds[1].box, 0);
    EXPECT_EQ(route->currentText(), QStringLiteral("1"));
    EXPECT_EQ(section->currentText(), QStringLiteral("8"));
}

TEST_F(Panel, PreviewToggleWidensAndNarrowsThePanel) {
    const int height = panel.frameGeometry().height();
    QTest::mouseClick(panel.Check4, Qt::LeftButton);
    EXPECT_EQ(panel.frameGeometry().width(), 600);
    EXPECT_EQ(panel.frameGeometry().height(), height);
    EXPECT_EQ(panel.Check4->text(), QStringLiteral("<<"));
    EXPECT_EQ(panel.Check4->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // The picture must fit the widened panel completely, not just begin inside it.
    EXPECT_TRUE(panel.rect().contains(panel.picSeirikenPrev->geometry()));
    QTest::mouseClick(panel.Check4, Qt::LeftButton);
    EXPECT_EQ(panel.frameGeometry().width(), 359);
    EXPECT_EQ(panel.Check4->text(), QStringLiteral(">>"));
    EXPECT_EQ(panel.Check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST_F(Panel, OpenPreviewAtTheScreensRightEdgeStaysOnScreen) {
    panel.show();
    panel.placeBottomRight();
    const QRect area = panel.screen()->availableGeometry();
    const QPoint home = panel.frameGeometry().topLeft();
    QTest::mouseClick(panel.Check4, Qt::LeftButton);
    EXPECT_EQ(panel.frameGeometry().width(), 600);
    // Opening adds 241 pixels of width, so near the screen's right edge the panel has to move left
    // instead of growing off the screen.
    EXPECT_EQ(panel.frameGeometry().right(), area.right());
    QTest::mouseClick(panel.Check4, Qt::LeftButton);
    EXPECT_EQ(panel.frameGeometry().topLeft(), home);  // back where it was
}

TEST_F(Panel, ScrollBarsRunFromHighAtLeftToLowAtRight) {
    QSignalSpy spy(&panel, &frmCtl::scrollSettingsChanged);
    QScrollBar* speed = panel.HScroll1[0];
    QScrollBar* wait = panel.HScroll1[1];
    auto clickAt = [](QScrollBar* bar, int x) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    };
    // Pixel positions within the arrow buttons at either end of the bar.
    const int rightArrow = speed->width() - 3;
    const int leftArrow = 2;

    // At start both sit at their right ends: the right arrow goes no further.
    clickAt(speed, rightArrow);
    EXPECT_EQ(speed->value(), 1);
    clickAt(speed, leftArrow);
    // The bars are reversed: the left arrow raises the value, here from 1 to 2, and the right
    // arrow lowers it.
    EXPECT_EQ(speed->value(), 2);
    EXPECT_EQ(panel.Label1[0]->text(), QStringLiteral("2"));
    clickAt(speed, rightArrow);
    EXPECT_EQ(panel.Label1[0]->text(), QStringLiteral("1"));  // right end shows 1

    // At the left end of the interval bar the read-out shows 3000; the track
    // right of the thumb pages towards the low end.
    wait->setValue(wait->maximum());
    EXPECT_EQ(panel.Label1[1]->text(), QStringLiteral("3000"));
    clickAt(wait, leftArrow);
    EXPECT_EQ(wait->value(), 3000);
    // With the thumb at the left end, three quarters of the width is on the track to its right, so
    // the click takes one pageStep off 3000.
    clickAt(wait, wait->width() * 3 / 4);
    EXPECT_EQ(wait->value(), 3000 - wait->pageStep());

    ASSERT_FALSE(spy.isEmpty());
    // The signal carries both settings, so moving the interval bar still reports the unchanged
    // speed of 1.
    EXPECT_EQ(spy.last().at(0).toInt(), 1);  // Speed from HScroll1(0)
    EXPECT_EQ(spy.last().at(1).toInt(), 3000 - wait->pageStep());
}

TEST_F(Panel, PreviewRightClickMenuCopiesThePicture) {
    QImage img(220, 93, QImage::Format_RGB32);
    img.fill(QColor(200, 10, 10));
    panel.picSeirikenPrev->setImage(img);
    // The picture lies in the part of the panel that is shown only with the preview open.
    panel.Check4->setChecked(true);

    QTest::mouseClick(panel.picSeirikenPrev, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(panel.MnuHide->isVisible());
    // The press alone has to open the menu, and without blocking, since the next line runs while
    // it is visible.
    QTest::mousePress(panel.picSeirikenPrev, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(panel.MnuHide->isVisible());
    ASSERT_EQ(panel.MnuHide->actions().size(), 1);
    EXPECT_EQ(panel.MnuHide->actions()[0]->text(), QStringLiteral("コピー(&C)"));
    panel.MnuHideCopy->trigger();
    // Triggering the action directly does not close the menu, so it is hidden here.
    panel.MnuHide->hide();

    const QImage copied = QGuiApplication::clipboard()->image();
    // Has to hold before the pixel at (100, 50) is read.
    ASSERT_EQ(copied.size(), QSize(220, 93));
    EXPECT_EQ(copied.pixelColor(100, 50), QColor(200, 10, 10));
}

TEST_F(Panel, CtrlDataInfoRoundTrip) {
    k72::CtrlDataInfo in;
    in.EntryMode = 1;
    in.ScrollSpeed = 500;
    in.ScrollInterval = 1200;
    in.LateNight = 1;
    in.PreviewOpen = 1;
    in.PanelLeft = 1500;
    in.PanelTop = 3000;
    panel.SetCtrlDataInfo(in);

    // The record counts 15 units to a pixel: 1500 / 15 = 100 and 3000 / 15 = 200.
    EXPECT_EQ(panel.pos(), QPoint(100, 200));
    EXPECT_EQ(panel.Label1[0]->text(), QStringLiteral("500"));
    EXPECT_EQ(panel.Label1[1]->text(), QStringLiteral("1200"));
    EXPECT_TRUE(panel.Check2->isChecked());
    EXPECT_EQ(panel.frameGeometry().width(), 600);  // the toggle's handler ran
    EXPECT_EQ(frameInFront({60, 60}), 0);

    // A fresh record, so the values checked below come from the panel and not from the input.
    k72::CtrlDataInfo out;
    panel.GetCtrlDataInfo(out);
    EXPECT_EQ(out.EntryMode, 1);
    EXPECT_EQ(out.ScrollSpeed, 500);
    EXPECT_EQ(out.ScrollInterval, 1200);
    EXPECT_EQ(out.LateNight, 1);
    EXPECT_EQ(out.PreviewOpen, 1);
    EXPECT_EQ(out.PanelLeft, 1500);
    EXPECT_EQ(out.PanelTop, 3000);
}

TEST_F(Panel, CtrlDataInfoOutOfRangeIsBroughtIntoRange) {
    k72::CtrlDataInfo in;
    in.EntryMode = 7;
    in.ScrollSpeed = 99999;
    in.ScrollInterval = -5;
    panel.SetCtrlDataInfo(in);
    k72::CtrlDataInfo out;
    panel.GetCtrlDataInfo(out);
    // Scroll values are brought to the nearest limit, 99999 to 2000 and -5 to 0, while the unknown
    // EntryMode 7 falls back to 0, the keypad.
    EXPECT_EQ(out.ScrollSpeed, 2000);
    EXPECT_EQ(out.ScrollInterval, 0);
    EXPECT_EQ(out.EntryMode, 0);
    EXPECT_EQ(frameInFront({60, 60}), 1);
}

}  // namespace
