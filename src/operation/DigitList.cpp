// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DigitList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWheelEvent>
#include <algorithm>

namespace k72 {

// Implements a list that shows one digit and keeps the shown row (top_) apart from the selected
// row (current_). Mouse and key handlers select through setCurrentRow, which also brings the row
// into view; the wheel goes through setTopRow, which leaves the selection alone. Click is emitted
// by the handlers and not by the setters, so a selection made from code stays silent. Painting
// describes the shown row in a style option and lets the widget's style draw it.
DigitList::DigitList(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

// A row outside 0 to 9 clears the selection. Clearing keeps top_, so the same digit stays in view,
// unselected.
void DigitList::setCurrentRow(int row) {
    current_ = row >= 0 && row < kCount ? row : -1;
    if (current_ >= 0) top_ = current_;
    update();
}

QString DigitList::currentText() const { return current_ >= 0 ? text(current_) : QString(); }

QString DigitList::text(int row) const { return row >= 0 && row < kCount ? QString::number(row) : QString(); }

// Clamps where setCurrentRow would clear: 12 shows 9 and -3 shows 0.
void DigitList::setTopRow(int row) {
    const int next = std::clamp(row, 0, kCount - 1);
    if (next == top_) return;
    top_ = next;
    update();
}

// Only the shown row has a place, and it fills the whole area inside the frame; rowAt relies on
// the same layout.
QRect DigitList::rowRect(int row) const {
    if (row != top_) return {};
    return contentsRect();
}

int DigitList::rowAt(const QPoint& pos) const { return contentsRect().contains(pos) ? top_ : -1; }

QSize DigitList::sizeHint() const { return {31, 21}; }

// The option a list view hands its item delegate for a row: the list's own
// font and colours, the text at the left and centred in height.
void DigitList::initItemOption(QStyleOptionViewItem& option, int row) const {
    option.initFrom(this);
    // initFrom describes the widget as a whole, so hover and focus are taken out here; focus is
    // put back below only when the row drawn is the selected one.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (!hasFocus()) option.state &= ~QStyle::State_Active;
    option.font = font();
    option.fontMetrics = QFontMetrics(option.font);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.decorationSize = QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideNone;
    option.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    option.locale = locale();
    option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    option.widget = this;
    option.rect = rowRect(row);
    if (row == current_) option.state |= QStyle::State_Selected;
    if (option.state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
    if (hasFocus() && row == current_) option.state |= QStyle::State_HasFocus;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text(row);
}

void DigitList::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    // The box's inside in the list's base colour, as a list view's viewport is.
    p.fillRect(contentsRect(), palette().brush(QPalette::Base));
    QStyleOptionViewItem option;
    initItemOption(option, top_);
    style()->drawControl(QStyle::CE_ItemViewItem, &option, &p, this);
}

void DigitList::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(e);
        return;
    }
    // The press selects at once, and pressed_ keeps the row for the release to compare. If the
    // wheel changes the digit in between, rowAt gives another row and no click follows.
    pressed_ = rowAt(e->position().toPoint());
    if (pressed_ >= 0) setCurrentRow(pressed_);
}

void DigitList::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(e);
        return;
    }
    const int row = rowAt(e->position().toPoint());
    // The test for row >= 0 matters: a press and a release that both miss the digit would
    // otherwise match as -1 and -1.
    const bool click = row >= 0 && row == pressed_;
    pressed_ = -1;
    if (click) emit Click();
}

// The second press of a double-click selects again but clicks no second time.
void DigitList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(e);
        return;
    }
    const int row = rowAt(e->position().toPoint());
    if (row >= 0) setCurrentRow(row);
    // With pressed_ at -1, the release that ends the double-click cannot match a row and emits
    // nothing.
    pressed_ = -1;
}

void DigitList::keyPressEvent(QKeyEvent* e) {
    // Without a selection the first move selects the digit shown.
    const int from = current_ >= 0 ? current_ : top_;
    int to = -1;
    switch (e->key()) {
        case Qt::Key_Up:
            to = current_ >= 0 ? from - 1 : from;
            break;
        case Qt::Key_Down:
            to = current_ >= 0 ? from + 1 : from;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = kCount - 1;
            break;
        default:
            QFrame::keyPressEvent(e);
            return;
    }
    // Keeps a move within the digits: Down on a selected 9 asks for 10, gets 9 back, and since the
    // selection is unchanged no Click is emitted.
    to = std::clamp(to, 0, kCount - 1);
    const int before = current_;
    setCurrentRow(to);
    if (current_ != before) emit Click();
}

void DigitList::wheelEvent(QWheelEvent* e) {
    // As a list scrolled item by item: the desktop's lines per notch, each a digit.
    if (e->angleDelta().y() == 0) {
        e->ignore();
        return;
    }
    // Fine-grained devices send parts of a notch, so the rest is carried over: with 120 units to a
    // notch, two events of 60 give 0 notches and then 1. The division truncates towards zero, so
    // the remainder keeps its sign.
    wheelRemainder_ += e->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    const int before = top_;
    // A positive delta lowers the digit: one notch at 3 lines goes from 5 to 2.
    setTopRow(top_ - notches * QApplication::wheelScrollLines());
    // A whole notch that moves nothing, as at 0 or 9, is left for the parent to use; a partial
    // notch is accepted because it has been counted.
    if (top_ == before && notches != 0)
        e->ignore();
    else
        e->accept();
}

void DigitList::focusInEvent(QFocusEvent* e) {
    QFrame::focusInEvent(e);
    // The active and focus states of the drawn item depend on hasFocus, so a change of focus needs
    // a repaint; the same holds when focus is lost.
    update();
}

void DigitList::focusOutEvent(QFocusEvent* e) {
    QFrame::focusOutEvent(e);
    update();
}

}  // namespace k72
