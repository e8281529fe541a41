// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line list box of the digits "0".."9", as the route and section lists
// of the panel are: one digit shows at a time, the wheel moves through them,
// a click selects the digit shown. The arrow keys move the selection too, and
// such a move counts as a click of the list.
//
// Drawn as the style draws a list view's item, but without the item model,
// viewport and scroll bars of a standard list: the panel has eight of them.
#include <QFrame>
#include <QString>

class QStyleOptionViewItem;

namespace k72 {

class DigitList : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCount = 10;

    explicit DigitList(QWidget* parent = nullptr);

    int count() const { return kCount; }
    // The selected row, -1 while none is.
    int currentRow() const { return current_; }
    // Selects a row (-1 clears the selection) and shows it; raises no click.
    void setCurrentRow(int row);
    // The selected digit, empty while none is.
    QString currentText() const;
    QString text(int row) const;

    // The row shown.
    int topRow() const { return top_; }
    void setTopRow(int row);
    // Where a row lies in the list's own coordinates (empty when not shown).
    QRect rowRect(int row) const;
    int rowAt(const QPoint& pos) const;

    QSize sizeHint() const override;

signals:
    // A click on the digit shown, or a move of the selection by a key.
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void initItemOption(QStyleOptionViewItem& option, int row) const;

    int current_ = -1;
    int top_ = 0;
    int pressed_ = -1;
    int wheelRemainder_ = 0;
};

}  // namespace k72
