// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "elements/R_Degit.h"
#include "platform/color.h"
#include "settings/frmOption.h"

using k72::DisplayOptions;

namespace {

// Builds a real options dialog for each test and checks its window, pages, lists, enabling rules
// and the way out of its modal loop. The tests reach the controls through the dialog's own
// members, change them with mouse events or setters, and read the result back from widget state. A
// freshly built dialog is hidden, and Qt reports children of a hidden window as not visible, so
// tests that ask about visibility must call show() first. Small helpers list a combo box's
// entries, build the expected number lists and click a control near its left edge.
QStringList entries(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// Builds the texts "1" to last, so entry i reads i + 1: numbers(50) ends with "50" at index 49. A
// last below 1 gives an empty list.
QStringList numbers(int last) {
    QStringList out;
    for (int n = 1; n <= last; ++n) out << QString::number(n);
    return out;
}

// Clicks the box as a user does (the wrapped captions take the whole box).
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

// googletest makes a new fixture object for every test, so ticks, list choices and the page chosen
// in one test never reach the next.
class OptionsDialog : public ::testing::Test {
protected:
    frmOption dlg;
};

TEST_F(OptionsDialog, WindowIsAFixedDialogWithoutCloseOrMenu) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dlg.size(), QSize(638, 374));
    // Equal minimum and maximum sizes are what stop the window from being resized; the size check
    // alone would also pass for a resizable one.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    const Qt::WindowFlags f = dlg.windowFlags();
    // The type is compared under its mask because Qt::Dialog is a value of several bits that
    // includes the Qt::Window bit; a plain bit test would accept other window types.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    // With this hint Qt drops the default title bar buttons, so the title must be asked for by its
    // own flag.
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_FALSE(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(platform::toBgr(dlg.palette().color(QPalette::Window)), 0xC0C0C0u);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OptionsDialog, PageButtonsShowTheirPageOnly) {
    // Each button is 56 high. The second starts at 60, one pixel below the first's end at 59; from
    // there on they touch, as in 60 + 56 = 116.
    static const int kTop[6] = {3, 60, 116, 172, 228, 284};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg.Option1[i]->geometry(), QRect(6, kTop[i], 83, 56)) << i;
        EXPECT_EQ(dlg.Frame1[i]->geometry(), QRect(97, 5, 533, 333)) << i;
    }
    EXPECT_EQ(dlg.Option1[0]->text(), QString::fromUtf16(u"運賃データと\u3000放送用データ"));
    EXPECT_EQ(dlg.Option1[5]->text(), QString::fromUtf16(u"\u3000\u3000整理券\u3000\u3000\u3000プレビュー"));
    EXPECT_EQ(dlg.Frame1[4]->title(),
              QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"));

    dlg.show();
    // Gives the index of the visible page when exactly one is visible. Two visible pages give -2,
    // which equals no index, so overlapping pages cannot pass for a chosen one.
    auto shownPage = [&] {
        int shown = -1, count = 0;
        for (int i = 0; i < 6; ++i)
            if (dlg.Frame1[i]->isVisible()) shown = i, ++count;
        return count == 1 ? shown : -count;
    };
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(dlg.Option1[0]->isChecked());
    // The repeated 1 checks that clicking the page already in front keeps it there. The run must
    // end on 2, because the check after hiding and showing again expects that page.
    for (int i : {3, 5, 1, 1, 0, 4, 2}) {
        QTest::mouseClick(dlg.Option1[i], Qt::LeftButton);
        EXPECT_EQ(shownPage(), i);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(dlg.Option1[j]->isChecked(), i == j) << i << " " << j;
    }
    // Hidden and shown again: the page last chosen stays in front.
    dlg.hide();
    dlg.show();
    EXPECT_EQ(shownPage(), 2);
}

TEST_F(OptionsDialog, LoadStepFillsTheLists) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries(dlg.Combo4[i]), numbers(50)) << i;
        EXPECT_EQ(dlg.Combo4[i]->currentIndex(), 0) << i;
    }
    // These two lists run to 150, unlike the first four; index 149 of Combo4[4], used in a later
    // test, exists only because of this.
    for (QComboBox* c : {dlg.Combo4[4], dlg.Combo1}) {
        EXPECT_EQ(entries(c), numbers(150));
        EXPECT_EQ(c->currentIndex(), 0);
    }
    EXPECT_EQ(entries(dlg.Combo2),
              QStringList({"1,2,3...50 （既定の表示）", "0,1,2...49", "「なし」、1,2...49", "「なし」、2,3...50",
                           "「無券」、1,2...49", "「無券」、2,3...50", "「券なし」、1,2...49", "「券なし」、2,3...50",
                           "「券無し」、1,2...49", "「券無し」、2,3...50", "(無地)、1,2...49", "(無地)、2,3...50"}));
    EXPECT_EQ(dlg.Combo2->currentIndex(), 0);
    // Lists of the stop-name page have no choice until one is made.
    EXPECT_EQ(entries(dlg.Combo6),
              QStringList({"「次は」表示なし", "「次は」を表示（「は」が小さい）", "「次は」を表示（同じ大きさ）"}));
    EXPECT_EQ(dlg.Combo3->count(), 5);
    EXPECT_EQ(dlg.Combo5->count(), 4);
    // -1 is Qt's index for no choice, which differs from index 0, the first entry chosen.
    for (QComboBox* c : {dlg.Combo3, dlg.Combo5, dlg.Combo6}) EXPECT_EQ(c->currentIndex(), -1);
    // Lists accept only their entries.
    for (QComboBox* c : dlg.findChildren<QComboBox*>()) EXPECT_FALSE(c->isEditable()) << c->objectName().toStdString();
    EXPECT_EQ(dlg.Label10->text(), QDate::currentDate().toString("yyyy/MM/dd"));
}

// The hidden dialog holds every option from start-up, but its face waits
// until it is first shown or drawn, whatever the event loop does meanwhile.
TEST_F(OptionsDialog, FaceWaitsForTheFirstShowOrRender) {
    // Both calls give posted events and due timers their chance to run, so a face put on by
    // deferred work would show up in the checks below.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Qt sets this attribute when a font is set on the widget itself, so it tells whether the face
    // has been put on without drawing anything.
    EXPECT_FALSE(dlg.testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(dlg.testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(entries(dlg.Combo4[0]), numbers(50));

    dlg.show();
    EXPECT_TRUE(dlg.testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(dlg.Label1[2]->font().pixelSize(), 12);
    dlg.hide();

    // A second dialog is needed because dlg already got its face when shown. This one is never
    // shown, so only grab() can bring the face about.
    frmOption drawn;
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawn.testAttribute(Qt::WA_SetFont));
    (void)drawn.grab();
    EXPECT_EQ(drawn.Label1[2]->font().pixelSize(), 12);
}

TEST_F(OptionsDialog, DesignedStartState) {
    EXPECT_TRUE(dlg.Check1->isChecked());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(dlg.Check3[i]->isChecked()) << i;
    EXPECT_TRUE(dlg.Option2[0]->isChecked());
    EXPECT_FALSE(dlg.Option2[1]->isChecked());
    EXPECT_TRUE(dlg.Option2[2]->isChecked());
    EXPECT_TRUE(dlg.Option6[1]->isChecked());
    EXPECT_TRUE(dlg.Option7[0]->isChecked());
    EXPECT_TRUE(dlg.Option4[0]->isChecked());
    // Radio buttons of one group exclude each other, so four ticked at once means that Option3 is
    // spread over four groups although it is one array.
    for (int i : {0, 7, 3, 4}) EXPECT_TRUE(dlg.Option3[i]->isChecked()) << i;
    EXPECT_FALSE(dlg.chkUseSeiriPrev->isChecked());
    // Index 2 has no sound controls and both arrays hold null there. Any loop over the sound rows
    // must skip it, as the list of indices below does.
    EXPECT_EQ(dlg.txtSelectSound[2], nullptr);
    EXPECT_EQ(dlg.cmdSelectSound[2], nullptr);
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        // ASSERT rather than EXPECT, so that a null pointer ends the test before the next line
        // uses it.
        ASSERT_NE(dlg.txtSelectSound[i], nullptr) << i;
        EXPECT_TRUE(dlg.txtSelectSound[i]->text().isEmpty());
    }
    EXPECT_EQ(platform::toBgr(dlg.Command5[0]->backColor()), 0x008000u);
    EXPECT_EQ(platform::toBgr(dlg.Command8[2]->backColor()), 0x72D2F8u);
    EXPECT_EQ(platform::toBgr(dlg.Command9[1]->backColor()), 0x00FFFFu);
    // The sample shows the digit colours.
    EXPECT_EQ(dlg.R_Degit1->BackColor(), platform::toBgr(dlg.Command8[0]->backColor()));
    EXPECT_EQ(dlg.R_Degit1->BaseForeColor(), platform::toBgr(dlg.Command8[1]->backColor()));
    EXPECT_EQ(dlg.R_Degit1->DegitForeColor(), platform::toBgr(dlg.Command8[2]->backColor()));
}

TEST_F(OptionsDialog, ControlsSitAtTheirDesignedPlaces) {
    struct Case {
        QWidget* control;
        QWidget* container;
        // Position and size relative to the container, not to the dialog.
        QRect rect;
    };
    const Case cases[] = {
        {dlg.Text2[0], dlg.Frame1[0], {31, 53, 443, 21}},
        {dlg.Text2[1], dlg.Frame1[0], {32, 142, 443, 21}},
        {dlg.Command4, &dlg, {533, 343, 92, 25}},
        {dlg.Check1, dlg.Frame1[1], {19, 21, 189, 14}},
        {dlg.Frame3, dlg.Frame1[1], {9, 20, 233, 259}},
        {dlg.Combo2, dlg.Frame3, {9, 142, 218, 20}},
        {dlg.Option3[6], dlg.Frame6[0], {109, 15, 104, 13}},
        {dlg.Check3[0], dlg.Frame5[1], {19, 29, 340, 19}},
        {dlg.Combo4[0], dlg.Frame5[1], {191, 27, 55, 20}},
        {dlg.Combo4[4], dlg.Frame5[1], {94, 125, 55, 20}},
        {dlg.Combo4[3], dlg.Frame5[1], {218, 124, 55, 20}},
        {dlg.Combo6, dlg.Frame12, {144, 20, 273, 20}},
        {dlg.txtSelectSound[0], dlg.Frame1[4], {138, 19, 359, 19}},
        {dlg.txtSelectSound[7], dlg.Frame2[1], {175, 63, 305, 19}},
        {dlg.txtSelectSound[10], dlg.Frame2[1], {168, 168, 308, 19}},
        {dlg.txtSelectSound[3], dlg.Frame2[0], {172, 68, 305, 19}},
        {dlg.Option6[0], dlg.Frame8, {12, 14, 246, 27}},
        {dlg.Option7[1], dlg.Frame9, {267, 15, 209, 28}},
        {dlg.Combo1, dlg.Frame2[1], {16, 141, 56, 20}},
        {dlg.Frame2[0], dlg.Frame1[4], {12, 102, 515, 195}},
        {dlg.chkUseSeiriPrev, dlg.Frame1[5], {22, 15, 214, 19}},
        {dlg.txtSeiriPlgDir, dlg.Frame10, {15, 31, 415, 20}},
        {dlg.Option4[2], dlg.Frame7, {16, 85, 133, 16}},
        {dlg.Label10, dlg.Frame7, {149, 84, 89, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // geometry() counts from the parent's corner, so the rectangle only means something once
        // the parent is known to be right.
        EXPECT_EQ(c.control->parentWidget(), c.container);
        EXPECT_EQ(c.control->geometry(), c.rect);
    }
    // The lists lie over the blanks of the captions, so they are in front of them.
    const QWidget* f = dlg.Frame5[1];
    // Qt paints sibling widgets in child order, the later over the earlier. Check3[0] spans x 19
    // to 358 and Combo4[0] starts at 191, so with the order reversed the caption would cover the
    // list and take its clicks.
    EXPECT_GT(f->children().indexOf(dlg.Combo4[0]), f->children().indexOf(dlg.Check3[0]));
    EXPECT_EQ(
        dlg.Check3[0]->text(),
        QString::fromUtf16(u"停留所の順番（区間・個数）を、\u3000\u3000\u3000\u3000\u3000\u3000  コマ目に表示する。"));
}

// Check1 lies on Frame3's top edge as its title: beside its indicator it shows
// the page's own ground, not a strip of another colour, and hides the edge.
TEST_F(OptionsDialog, TheTicketNumberSwitchSitsOnItsPagesGround) {
    dlg.Option1[1]->click();
    dlg.Check1->setText(QString());  // the ground alone
    const QImage shot = dlg.grab().toImage();
    // mapTo carries the box's corner up through its parents into dialog coordinates, which are
    // those of the grabbed picture.
    const QRect box(dlg.Check1->mapTo(&dlg, QPoint()), dlg.Check1->size());
    // The mask removes the alpha byte, so that only the colours are compared here and below.
    const QRgb ground = shot.pixel(box.left() - 3, box.top()) & 0xFFFFFF;  // the page beside the box, above the frame
    // The frame's edge runs on beside the box.
    bool edgeBeside = false;
    // QRect::right() is the last column inside the box, so this looks three pixels outside it.
    // Every row is scanned because the edge may lie at any height within the box.
    for (int y = box.top(); y <= box.bottom(); ++y) edgeBeside |= (shot.pixel(box.right() + 3, y) & 0xFFFFFF) != ground;
    // Without an edge beside the box, finding none inside it would prove nothing.
    ASSERT_TRUE(edgeBeside);
    // The first 16 columns are left out because the indicator is drawn there; columns 16 to 188 of
    // the 189 must all show the ground.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left() + 16; x <= box.right(); ++x)
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, ground) << x - box.left() << "," << y - box.top();
}

TEST_F(OptionsDialog, InformationCellBoxesEnableTheirLists) {
    dlg.show();
    dlg.Option1[2]->click();
    // Box -> the controls it enables.
    const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> rules = {
        {dlg.Check3[0], {dlg.Combo4[0], dlg.Check3[4]}},
        {dlg.Check3[1], {dlg.Combo4[1]}},
        {dlg.Check3[2], {dlg.Combo4[2]}},
        {dlg.Check3[3], {dlg.Combo4[3], dlg.Combo4[4]}},
    };
    // Lists the enabled states in the order of the rules: 2 + 1 + 1 + 2 controls give the six
    // values compared below.
    auto enabledSet = [&] {
        std::vector<bool> out;
        for (const auto& [box, controls] : rules)
            for (QWidget* w : controls) out.push_back(w->isEnabled());
        return out;
    };
    EXPECT_EQ(enabledSet(), std::vector<bool>(6, false));
    // The boxes stay ticked from one round to the next, which is why all six controls are enabled
    // after the loop.
    for (const auto& [box, controls] : rules) {
        click(box);
        ASSERT_TRUE(box->isChecked());
        for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(enabledSet(), std::vector<bool>(6, true));
    // Unticking one box disables only its own controls; the lists keep their choice.
    dlg.Combo4[4]->setCurrentIndex(149);
    click(dlg.Check3[3]);
    EXPECT_FALSE(dlg.Combo4[3]->isEnabled());
    EXPECT_FALSE(dlg.Combo4[4]->isEnabled());
    EXPECT_EQ(dlg.Combo4[4]->currentIndex(), 149);
    EXPECT_TRUE(dlg.Combo4[0]->isEnabled());
    // Set from code, as the settings file does, the rule runs too.
    dlg.Check3[0]->setChecked(false);
    // setChecked() emits toggled but not clicked, so a rule tied to clicks alone would fail here.
    EXPECT_FALSE(dlg.Combo4[0]->isEnabled());
    EXPECT_FALSE(dlg.Check3[4]->isEnabled());
}

TEST_F(OptionsDialog, FramesFollowTheirSwitches) {
    dlg.show();
    dlg.Option1[5]->click();
    EXPECT_FALSE(dlg.Frame10->isVisible());
    EXPECT_FALSE(dlg.Frame7->isVisible());
    click(dlg.chkUseSeiriPrev);
    EXPECT_TRUE(dlg.Frame10->isVisible() && dlg.Frame10->isEnabled());
    EXPECT_TRUE(dlg.Frame7->isVisible() && dlg.Frame7->isEnabled());
    click(dlg.chkUseSeiriPrev);
    EXPECT_FALSE(dlg.Frame10->isVisible());
    EXPECT_FALSE(dlg.Frame7->isVisible());

    dlg.Option1[1]->click();
    for (QGroupBox* f : dlg.Frame6) EXPECT_FALSE(f->isVisible());
    click(dlg.Option3[1]);
    for (QGroupBox* f : dlg.Frame6) EXPECT_TRUE(f->isVisible() && f->isEnabled());
    // Showing the frames must not disturb the choices already made inside them.
    for (int i : {7, 3, 4}) EXPECT_TRUE(dlg.Option3[i]->isChecked()) << i;
    // The state frames are groups of their own: choosing a user panel there keeps Option3(1).
    click(dlg.Option3[2]);
    // Option3[2] takes the tick from Option3[3] only. Qt makes radio buttons exclusive among those
    // with the same parent, so moving one to another frame would change its group.
    EXPECT_TRUE(dlg.Option3[1]->isChecked());
    EXPECT_FALSE(dlg.Option3[3]->isChecked());
    EXPECT_TRUE(dlg.Option3[7]->isChecked());
    click(dlg.Option3[0]);
    for (QGroupBox* f : dlg.Frame6) EXPECT_FALSE(f->isVisible());

    EXPECT_TRUE(dlg.Frame3->isEnabled());
    click(dlg.Check1);
    EXPECT_FALSE(dlg.Check1->isChecked());
    EXPECT_FALSE(dlg.Frame3->isEnabled());
    // Check1 is a sibling of Frame3, not its child. Inside the frame it would be disabled along
    // with it and could never switch it on again.
    EXPECT_TRUE(dlg.Check1->isEnabled());
    click(dlg.Check1);
    EXPECT_TRUE(dlg.Frame3->isEnabled());

    // Sound sub-pages.
    dlg.Option1[4]->click();
    // The sound page opens on sub-page 1, not 0; the index of Option5 is that of the Frame2 it
    // brings up.
    EXPECT_TRUE(dlg.Frame2[1]->isVisible());
    EXPECT_FALSE(dlg.Frame2[0]->isVisible());
    dlg.Option5[0]->click();
    EXPECT_TRUE(dlg.Frame2[0]->isVisible());
    EXPECT_FALSE(dlg.Frame2[1]->isVisible());
    EXPECT_FALSE(dlg.Option5[1]->isChecked());
    // Step-sound choices are one group, the announcement ones another.
    click(dlg.Option2[3]);
    EXPECT_TRUE(dlg.Option2[0]->isChecked());
    EXPECT_FALSE(dlg.Option2[2]->isChecked());
    // ... and the play-mode buttons of the nested frame are not part of either.
    EXPECT_TRUE(dlg.Option7[0]->isChecked());
    click(dlg.Option7[1]);
    EXPECT_TRUE(dlg.Option2[3]->isChecked());
    EXPECT_FALSE(dlg.Option7[0]->isChecked());
    dlg.Option5[1]->click();
    click(dlg.Option2[1]);
    EXPECT_TRUE(dlg.Option6[1]->isChecked());
    EXPECT_FALSE(dlg.Option2[0]->isChecked());
    dlg.Option1[5]->click();
    // The box was left unticked above, so this click ticks it and shows Frame7 again, the frame
    // that holds Option4[2].
    click(dlg.chkUseSeiriPrev);
    click(dlg.Option4[2]);
    EXPECT_FALSE(dlg.Option4[0]->isChecked());
    EXPECT_FALSE(dlg.Option4[1]->isChecked());
}

TEST_F(OptionsDialog, OnlyOkLeavesTheModalDialog) {
    int setPropCalls = 0;
    dlg.settings().setPropHook = [&](const DisplayOptions&) { ++setPropCalls; };
    bool stillShownAfterEscapeAndClose = false;
    // exec() does not return until the dialog ends, so the steps are queued beforehand and run
    // inside its event loop.
    QTimer::singleShot(0, [&] {
        // A failed ASSERT here leaves only the lambda, without clicking OK; the 5000 ms timer then
        // ends the dialog.
        ASSERT_EQ(QApplication::activeModalWidget(), &dlg);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.close();
        dlg.reject();
        // Recorded before the click on OK, since afterwards the dialog is hidden and the count has
        // changed.
        stillShownAfterEscapeAndClose = dlg.isVisible() && setPropCalls == 0;
        QTest::mouseClick(dlg.Command4, Qt::LeftButton);
    });
    // Safety net so that a broken OK cannot hang the run.
    QTimer::singleShot(5000, &dlg, [&] { dlg.done(-1); });
    const int result = dlg.exec();
    EXPECT_TRUE(stillShownAfterEscapeAndClose);
    // The fallback timer ends the dialog with -1, so a run that needed it fails here instead of
    // hanging.
    EXPECT_EQ(result, int(QDialog::Accepted));
    // Exactly one call: the refused ways out apply nothing, and OK applies the options once.
    EXPECT_EQ(setPropCalls, 1);
    EXPECT_FALSE(dlg.isVisible());
    // Values stay between showings.
    dlg.Text2[0]->setText("/data/fares");
    dlg.show();
    EXPECT_EQ(dlg.Text2[0]->text(), QStringLiteral("/data/fares"));
}

}  // namespace
