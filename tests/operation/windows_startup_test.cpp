// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up order, placement and shapes of the two windows, dragging the
// display window, and the close question of the panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/Startup.h"
#include "operation/WindowShape.h"
#include "operation/frmCtl.h"
#include "platform/appinfo.h"
#include "platform/color.h"
#include "settings/frmOption.h"
#include "testsupport.h"

namespace {

using platform::MsgKind;
using platform::MsgResult;

// A program already started, with its shutdown hooks replaced by log entries. Closing a window in
// a test therefore runs the real question and the real order of steps, but ends no process and
// writes no settings. The message boxes are captured from before SetUp, so none waits for a
// person.
class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program.endProgram = [this] { steps << "end"; };
        program.shutdown.ClearStopName = [this] { steps << "ClearStopName"; };
        program.shutdown.CloseAllSounds = [this] { steps << "CloseAllSounds"; };
        program.shutdown.ReleaseSpeech = [this] { steps << "ReleaseSpeech"; };
        program.shutdown.WriteSettingsFile = [this] { steps << "WriteSettingsFile"; };
        // Called after the hooks are set, so none of the shutdown steps can run unlogged.
        program.start();
    }
    k72::Program program;
    QStringList steps;
    testsupport::ScopedMessageBoxes boxes;
};

// Each hook checks the state of the windows at the moment it runs, since a later look could not
// show what existed or was visible during that step. The list then proves the order and that each
// step ran once.
TEST(Startup, RunsStepsInOrderWithWindowsReadyAtEachStep) {
    k72::Program program;
    QStringList order;
    program.startup.CloseAllSounds = [&] {
        order << "CloseAllSounds";
        // Sounds are closed before the display is created. A hook put here must not touch a
        // window.
        EXPECT_EQ(program.display(), nullptr);  // before any window exists
    };
    program.startup.ResetFareDigits = [&] {
        order << "ResetFareDigits";
        EXPECT_NE(program.display(), nullptr);
    };
    program.startup.ApplyModelDefaults = [&] {
        order << "ApplyModelDefaults";
        // options() builds the dialog if it is not there yet, so this call is what creates it in
        // this test. The ASSERT leaves the lambda alone on failure, not the whole test.
        ASSERT_NE(program.options(), nullptr);
        EXPECT_FALSE(program.options()->isVisible());
    };
    program.startup.InitSpeech = [&] {
        order << "InitSpeech";
        // The panel's load step: the caption is already set.
        EXPECT_TRUE(program.display()->windowTitle().startsWith(QStringLiteral("ミルテカ - 型番:")));
    };
    program.startup.ReadSettingsFile = [&] {
        order << "ReadSettingsFile";
        // Placed and shaped, not yet shown.
        EXPECT_EQ(program.display()->pos(), QPoint(0, 0));
        EXPECT_FALSE(program.display()->mask().isEmpty());
        // The panel is already on screen while the display is still hidden, so settings read at
        // this step can move the display before it is first seen.
        EXPECT_FALSE(program.display()->isVisible());
        EXPECT_TRUE(program.panel()->isVisible());
    };
    program.start();
    EXPECT_EQ(order, QStringList({"CloseAllSounds", "ResetFareDigits", "ApplyModelDefaults", "InitSpeech",
                                  "ReadSettingsFile"}));
    EXPECT_TRUE(program.display()->isVisible());
    EXPECT_FALSE(program.options()->isVisible());
    // The hidden options dialog's controls are not polished at the first turn
    // of the event loop, but when the dialog is first shown; the windows' are.
    QCoreApplication::processEvents();
    EXPECT_FALSE(program.options()->Check1->testAttribute(Qt::WA_WState_Polished));
    EXPECT_TRUE(program.display()->lblSeiriNum[0]->testAttribute(Qt::WA_WState_Polished));
    EXPECT_TRUE(program.panel()->List2[0]->testAttribute(Qt::WA_WState_Polished));
    program.options()->show();
    EXPECT_TRUE(program.options()->Check1->testAttribute(Qt::WA_WState_Polished));
    program.options()->hide();
}

// Start-up leaves the options dialog unbuilt: the model defaults go to the
// options, which the dialog shows once it is needed, and a change in the
// dialog is in the options at once.
TEST_F(StartedProgram, TheOptionsDialogIsBuiltWhenFirstNeededAndShowsTheOptions) {
    EXPECT_FALSE(program.optionsBuilt());
    EXPECT_EQ(program.optionSettings()->info().SeiriColorOff, 0xFFFFFFu);
    // Changed while no dialog exists. The dialog must take its state from the options when it is
    // built: the cleared option gives an unchecked Check1 and a disabled Frame3.
    program.optionSettings()->set(&k72::OptionInfo::SeiriNumOn, 0);
    frmOption* o = program.options();
    EXPECT_TRUE(program.optionsBuilt());
    EXPECT_FALSE(o->Check1->isChecked());
    EXPECT_FALSE(o->Frame3->isEnabled());
    EXPECT_EQ(platform::toBgr(o->Command5[0]->backColor()), 0xFFFFFFu);
    // The other direction: text typed into the dialog reaches the options without any confirming
    // step.
    o->Text2[0]->setText(QStringLiteral("/data/運賃"));
    EXPECT_EQ(program.optionSettings()->info().FareFolder, QStringLiteral("/data/運賃"));
    // A second call returns the same dialog, so pointers to it and its controls stay good.
    EXPECT_EQ(program.options(), o);
}

// frameGeometry() includes the window frame, so the outer edges are what must meet the screen's
// corner. QRect::right() and bottom() name the last pixel inside on both sides of the comparison,
// so no offset of one is needed.
TEST_F(StartedProgram, PlacesDisplayAtOriginAndPanelAtBottomRight) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(program.display()->frameGeometry().topLeft(), QPoint(0, 0));
    const QRect outer = program.panel()->frameGeometry();
    EXPECT_EQ(outer.width(), frmCtl::kOuterWidth);
    EXPECT_EQ(outer.right(), area.right());
    EXPECT_EQ(outer.bottom(), area.bottom());
    EXPECT_EQ(program.panel()->height(), frmCtl::kClientHeight);
}

TEST_F(StartedProgram, DisplayHasCaptionSizeAndRoundedCorners) {
    Form1* f = program.display();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ミルテカ - 型番:") + platform::exeBaseName());
    EXPECT_EQ(f->size(), QSize(621, 330));
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    const QRegion m = f->mask();
    // The last pixel of a 621 x 330 window is (620, 329). Exactly one pixel is cut at each corner:
    // (0, 0) is outside the mask while (1, 0) and (0, 1) are kept.
    for (QPoint corner : {QPoint(0, 0), QPoint(620, 0), QPoint(0, 329), QPoint(620, 329)})
        EXPECT_FALSE(m.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint kept : {QPoint(1, 0), QPoint(0, 1), QPoint(619, 329), QPoint(620, 328), QPoint(310, 165)})
        EXPECT_TRUE(m.contains(kept)) << kept.x() << "," << kept.y();
}

TEST_F(StartedProgram, PanelIsAToolWindowWithCloseButtonOnly) {
    const Qt::WindowFlags fl = program.panel()->windowFlags();
    // Qt::Tool shares bits with other window types, so a plain & with it would also be true for an
    // ordinary window or a dialog. The type has to be masked out and compared as a whole.
    EXPECT_EQ(fl & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(fl & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(fl & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(fl & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(program.panel()->windowTitle(), QStringLiteral("集中操作盤"));
}

TEST_F(StartedProgram, CloseAnsweredNoKeepsBothWindows) {
    // The answer is set before close(), because the question is asked and answered inside that
    // call. With No, close() returns false and neither the shutdown steps nor the end are run.
    boxes.answer(MsgResult::No);
    EXPECT_FALSE(program.panel()->close());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ミルテカを終了しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ミルテカの終了確認"));
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::YesNoQuestion);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(program.panel()->isVisible());
    EXPECT_TRUE(program.display()->isVisible());
}

TEST_F(StartedProgram, CloseAnsweredYesRunsShutdownThenEnds) {
    boxes.answer(MsgResult::Yes);
    program.panel()->close();
    // Settings are written after the sounds and speech are shut down, and the end comes last, so a
    // step added here must go before it to run at all.
    EXPECT_EQ(steps, QStringList({"ClearStopName", "CloseAllSounds", "ReleaseSpeech", "WriteSettingsFile", "end"}));
}

// The display has no question of its own. Closing it asks the panel's, and asks it once although
// two windows are concerned.
TEST_F(StartedProgram, ClosingTheDisplayAsksTheSameQuestion) {
    boxes.answer(MsgResult::No);
    EXPECT_FALSE(program.display()->close());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ミルテカの終了確認"));
    EXPECT_TRUE(program.display()->isVisible());
    EXPECT_TRUE(steps.isEmpty());
}

// The right button goes first and must leave the window at (40, 30), so the later move can be put
// down to the left button.
TEST_F(StartedProgram, LeftButtonDragsTheDisplayRightButtonDoesNot) {
    Form1* f = program.display();
    f->move(40, 30);
    QTest::mousePress(f, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(f, QPoint(160, 140));
    QTest::mouseRelease(f, Qt::RightButton, {}, QPoint(160, 140));
    EXPECT_EQ(f->pos(), QPoint(40, 30));

    // The offscreen platform has no window manager: the manual drag moves it.
    QTest::mousePress(f, Qt::LeftButton, {}, QPoint(100, 100));
    // Positions are relative to the window. The pointer moves by (50, 20) from where it was
    // pressed, which takes the window from (40, 30) to (90, 50).
    QTest::mouseMove(f, QPoint(150, 120));
    QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(f->pos(), QPoint(90, 50));
}

TEST_F(StartedProgram, FormInfoIsTheDisplayPositionInTwips) {
    // One pixel is 15 twips. The position is kept in whole pixels, so 3007 becomes 200 and reads
    // back as 3000; a value that is not a multiple of 15 does not survive the round trip.
    k72::FormInfo in{1500, 3007};  // 3007 / 15 = 200.47
    program.display()->SetFormInfo(in);
    EXPECT_EQ(program.display()->pos(), QPoint(100, 200));
    k72::FormInfo out;
    program.display()->GetFormInfo(out);
    EXPECT_EQ(out.DisplayLeft, 1500);
    EXPECT_EQ(out.DisplayTop, 3000);
}

TEST(WindowShape, RoundRectCutsOneCornerPixelForSmallEllipses) {
    // The keypad's face: (2, 2)-(28, 25), ellipse 2 x 2.
    const QRegion key = k72::roundRectRegion(2, 2, 28, 25, 2, 2);
    // The right and bottom edges given are exclusive: from 2 to 28 is 26 pixels wide and from 2 to
    // 25 is 23 high, so the last pixel inside is (27, 24).
    EXPECT_EQ(key.boundingRect(), QRect(2, 2, 26, 23));
    for (QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
        EXPECT_FALSE(key.contains(corner));
    EXPECT_TRUE(key.contains(QPoint(3, 2)));
    EXPECT_TRUE(key.contains(QPoint(2, 3)));
    // Larger ellipses cut more along the edge, symmetric at all corners.
    const QRegion big = k72::roundRectRegion(0, 0, 40, 30, 10, 10);
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 2), QPoint(39, 29), QPoint(38, 29)})
        EXPECT_FALSE(big.contains(p)) << p.x() << "," << p.y();
    // The far corner mirrors the near one in a 40 x 30 region: (5, 0) corresponds to (34, 29), and
    // (0, 5) to (39, 24).
    for (QPoint p : {QPoint(5, 0), QPoint(0, 5), QPoint(34, 29), QPoint(39, 24), QPoint(2, 2)})
        EXPECT_TRUE(big.contains(p)) << p.x() << "," << p.y();
    // A rectangle without width gives an empty region rather than a stray column of pixels.
    EXPECT_TRUE(k72::roundRectRegion(0, 0, 0, 10, 3, 3).isEmpty());
}

// 7 / 15 is 0.47 and rounds to 0, 8 / 15 is 0.53 and rounds to 1. Negative values round the same
// way by size, so -8 gives -1, which matters for windows left of or above the origin. Whole pixels
// convert back exactly.
TEST(WindowShape, TwipsRoundToNearestPixel) {
    EXPECT_EQ(k72::twipsToPx(0), 0);
    EXPECT_EQ(k72::twipsToPx(7), 0);
    EXPECT_EQ(k72::twipsToPx(8), 1);
    EXPECT_EQ(k72::twipsToPx(-8), -1);
    EXPECT_EQ(k72::twipsToPx(15 * 1279), 1279);
    EXPECT_EQ(k72::pxToTwips(-3), -45);
}

}  // namespace

namespace {

TEST_F(StartedProgram, TheThreePictureHoldersHoldTheWholeBuiltInPanelPicture) {
    const Form1* f = program.display();
    for (int i = 0; i < 3; ++i) {
        // Adds the index to any failure message, as the checks below are the same for all three
        // holders.
        SCOPED_TRACE(i);
        EXPECT_EQ(f->imgRes[size_t(i)].size(), QSize(Form1::kClientWidth, Form1::kClientHeight));
        // Compares the pixels, so a holder with a picture of the right size but other contents
        // fails too.
        EXPECT_EQ(f->imgRes[size_t(i)].toImage(), f->panelPicture().toImage());
    }
}

}  // namespace
