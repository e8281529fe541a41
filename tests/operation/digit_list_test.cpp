// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's one-line digit lists: what a click, a key and the wheel select
// or show, and that they look as a standard one-line list box of the same face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "operation/DigitList.h"
#include "platform/fonts.h"

using k72::DigitList;

namespace {

void setColors(QWidget* w) {
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, Qt::black);
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void wheel(QWidget* w, int deltaY) {
    const QPointF at(5, 9);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// As the window system delivers it: press, release, double-click, release.
void doubleClick(QWidget* w, QPoint at) {
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(w, &second);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

class DigitListTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(120, 60);
        list = new DigitList(&window);
        list->setGeometry(10, 10, 31, 21);
        list->setFont(platform::captionFont(platform::kMsGothic, 12.75));
        setColors(list);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    DigitList* list = nullptr;
};

TEST_F(DigitListTest, ClickSelectsTheDigitShownAndClicksOnce) {
    QSignalSpy clicks(list, &DigitList::Click);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(list->currentText(), QString());
    list->setTopRow(4);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_EQ(list->currentText(), QStringLiteral("4"));
    EXPECT_EQ(clicks.count(), 1);
    // The box's border is not the digit; a double-click clicks once.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(0, 9));
    EXPECT_EQ(clicks.count(), 1);
    doubleClick(list, QPoint(5, 9));
    EXPECT_EQ(clicks.count(), 2);
    // Another button selects nothing.
    list->setTopRow(6);
    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(5, 9));
    EXPECT_EQ(list->currentText(), QStringLiteral("4"));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(DigitListTest, KeysMoveTheSelectionWithinTheDigits) {
    QSignalSpy clicks(list, &DigitList::Click);
    list->setFocus();
    list->setTopRow(3);
    // Without a selection the first key selects the digit shown.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 3);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 4);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 3);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 9);
    EXPECT_EQ(list->topRow(), 9);
    EXPECT_EQ(clicks.count(), 4);
    QTest::keyClick(list, Qt::Key_Down);  // already at the end: nothing moves
    EXPECT_EQ(clicks.count(), 4);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentText(), QStringLiteral("0"));
    EXPECT_EQ(clicks.count(), 5);
}

TEST_F(DigitListTest, WheelShowsOtherDigitsWithoutSelecting) {
    QApplication::setWheelScrollLines(3);
    list->setCurrentRow(1);
    wheel(list, -120);
    EXPECT_EQ(list->topRow(), 4);
    EXPECT_EQ(list->currentRow(), 1);
    wheel(list, -60);  // half a notch waits for the other half
    EXPECT_EQ(list->topRow(), 4);
    wheel(list, -60);
    EXPECT_EQ(list->topRow(), 7);
    wheel(list, -240);
    EXPECT_EQ(list->topRow(), 9);
    wheel(list, 120 * 5);
    EXPECT_EQ(list->topRow(), 0);
    // The selected digit is shown again when selected.
    list->setCurrentRow(8);
    EXPECT_EQ(list->topRow(), 8);
    EXPECT_EQ(list->rowRect(8), QRect(1, 1, 29, 19));
    EXPECT_TRUE(list->rowRect(7).isEmpty());
    list->setCurrentRow(-1);
    EXPECT_EQ(list->currentText(), QString());
}

// Drawn pixel for pixel as a one-line standard list box with the same face,
// colours and box: unselected, selected, and selected with the keyboard focus.
TEST_F(DigitListTest, LooksAsAStandardOneLineList) {
    auto* reference = new QListWidget(&window);
    reference->setGeometry(60, 10, 31, 21);
    reference->setFont(list->font());
    reference->setFrameStyle(QFrame::Box | QFrame::Plain);
    reference->setLineWidth(1);
    reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    reference->setUniformItemSizes(true);
    reference->setTextElideMode(Qt::ElideNone);
    for (int d = 0; d <= 9; ++d) (new QListWidgetItem(QString::number(d), reference))->setSizeHint(QSize(29, 19));
    setColors(reference);
    reference->show();

    struct Case {
        const char* name;
        int row;
        bool selected;
        bool focused;
    };
    for (const Case& c :
         {Case{"plain", 2, false, false}, Case{"selected", 5, true, false}, Case{"focused", 7, true, true}}) {
        SCOPED_TRACE(c.name);
        reference->scrollToItem(reference->item(c.row), QAbstractItemView::PositionAtTop);
        list->setTopRow(c.row);
        if (c.selected) {
            reference->setCurrentRow(c.row);
            list->setCurrentRow(c.row);
        } else {
            reference->setCurrentRow(-1);
            reference->clearSelection();
            list->setCurrentRow(-1);
        }
        QWidget* focus = c.focused ? static_cast<QWidget*>(list) : &window;
        focus->setFocus();
        QApplication::processEvents();
        const QImage mine = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (c.focused) reference->setFocus();
        QApplication::processEvents();
        const QImage theirs = reference->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(mine.size(), theirs.size());
        EXPECT_EQ(mine, theirs);
        // Not blank: the digit is there.
        int inked = 0;
        for (int y = 1; y < mine.height() - 1; ++y)
            for (int x = 1; x < mine.width() - 1; ++x) inked += mine.pixel(x, y) != mine.pixel(2, 2);
        EXPECT_GT(inked, 20);
    }
}

}  // namespace
