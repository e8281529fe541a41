// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of control the options dialog is built from, drawn as its designs
// draw them: captions at the design face's line pitch, wrapped captions on
// check boxes and option buttons, graphical option buttons that stay pressed,
// and colour buttons that stand for the colour on their face.
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace options {

// Draws text into r in the painter's font, wrapped when wrap is set, one line
// every font pixel size (the design face's pitch): the IPA faces' natural line
// height is a pixel more, which would push the last line of a designed label
// out of its box.
void drawDesignText(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align, bool wrap,
                    const QColor& color);

// A label that draws its caption at the design pitch. With blank runs as line
// breaks, each run of spaces ends a line and leaves one empty line; pieces
// after the first and before the last sit at the right edge, beside a list
// laid over the blanks.
class DesignLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setBlankRunsBreakLines(bool on) { blankRuns_ = on; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool blankRuns_ = false;
};

// Check boxes and option buttons whose captions wrap within their box when it
// is tall enough for two lines; a click anywhere on the box counts.
class WrapCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A check box that lies on a frame's top edge as the frame's title. Under it
// its container shows as the container draws itself, without its other
// controls: the frame's edge is hidden and the box sits on the container's
// own ground, whatever the style draws there.
class FrameTitleCheckBox : public WrapCheckBox {
public:
    using WrapCheckBox::WrapCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class WrapRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A graphical option button: a push button that stays pressed while selected,
// its caption centred and wrapped.
class PageButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A button without caption that stands for the colour on its face. It keeps
// the 32-bit value it was given (a system colour included, see
// platform/color.h) and shows the colour that value stands for; a colour
// set as such becomes its 0x00BBGGRR value.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    uint32_t colorValue() const { return value_; }
    void setColorValue(uint32_t value);

signals:
    void colorValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t value_ = 0;
};

// A check box's value as the settings hold it: 0 unticked, 1 ticked, 2 grey.
int16_t checkValue(const QCheckBox* box);
// Sets it; false (and no change) for a value outside 0..2.
bool setCheckValue(QCheckBox* box, int value);

// Factories that name and place a control in its container.
QString indexed(const char* name, int i);
DesignLabel* label(QWidget* parent, const QString& name, const QRect& r, const QString& text);
QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& r);
QPushButton* button(QWidget* parent, const QString& name, const QRect& r, const QString& text);
QPushButton* pageButton(QWidget* parent, const QString& name, const QRect& r, const QString& text);
QGroupBox* frame(QWidget* parent, const QString& name, const QRect& r, const QString& caption);
QCheckBox* check(QWidget* parent, const QString& name, const QRect& r, const QString& text, bool ticked = false);
QRadioButton* option(QWidget* parent, const QString& name, const QRect& r, const QString& text, bool selected = false);
QComboBox* list(QWidget* parent, const QString& name, const QRect& r, const QStringList& entries = {});
ColorButton* colorButton(QWidget* parent, const QString& name, const QRect& r, uint32_t bgr);

template <class T>
T* placed(T* w, const QString& name, const QRect& r) {
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

}  // namespace options

using options::ColorButton;
