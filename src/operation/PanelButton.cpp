// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/PanelButton.h"

#include <QPainter>

namespace k72 {

// Painting works from a snapshot: paintEvent collects the button's current state with look() and
// passes it to the static drawLook, which takes its sizes, colours, font and caption from that
// Look and needs no button. The colour setters store their value and schedule a repaint, so a new
// colour appears with the next paint event.
PanelButton::PanelButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), face_(0xF0, 0xF0, 0xF0), text_(Qt::black) {
    // Tab can reach the button but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void PanelButton::setFaceColor(const QColor& c) {
    face_ = c;
    update();
}

void PanelButton::setTextColor(const QColor& c) {
    text_ = c;
    update();
}

PanelButton::Look PanelButton::look() const {
    Look l;
    l.size = size();
    l.face = face_;
    l.text = text_;
    l.font = font();
    l.caption = text();
    l.sunken = isDown() || isChecked();
    // A plain button that is pressed sinks but keeps its face colour; one that can be checked also
    // turns lighter.
    l.lighter = l.sunken && isCheckable();
    l.enabled = isEnabled();
    l.focus = hasFocus();
    return l;
}

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawLook(p, look());
}

void PanelButton::drawLook(QPainter& p, const Look& l) {
    const QRect r(QPoint(0, 0), l.size);
    const QColor face = l.face;
    const bool sunken = l.sunken;
    p.fillRect(r, l.lighter ? face.lighter(108) : face);

    // Classic two-pixel bevel: white and light grey outside the face on the
    // lit side, dark grey and black on the shadow side; reversed when sunken.
    const QColor hi1 = sunken ? Qt::black : Qt::white;
    const QColor hi2 = sunken ? QColor(0x80, 0x80, 0x80) : face.lighter(115);
    const QColor lo1 = sunken ? Qt::white : Qt::black;
    const QColor lo2 = sunken ? face.lighter(115) : QColor(0x80, 0x80, 0x80);
    auto bevel = [&](const QRect& b, const QColor& lit, const QColor& dark) {
        p.setPen(lit);
        // The lit lines stop one pixel short, leaving the top-right and bottom-left corners to the
        // dark lines.
        p.drawLine(b.topLeft(), b.topRight() - QPoint(1, 0));
        p.drawLine(b.topLeft(), b.bottomLeft() - QPoint(0, 1));
        p.setPen(dark);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    };
    bevel(r, hi1, lo1);
    bevel(r.adjusted(1, 1, -1, -1), hi2, lo2);

    p.setFont(l.font);
    QRect textRect = r.adjusted(2, 2, -2, -2);
    // The caption moves with the sunken face.
    if (sunken) textRect.translate(1, 1);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (l.enabled) {
        p.setPen(l.text);
        p.drawText(textRect, flags, l.caption);
    } else {
        // Disabled captions are etched: a white copy one pixel down-right
        // under a grey one.
        p.setPen(Qt::white);
        p.drawText(textRect.translated(1, 1), flags, l.caption);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(textRect, flags, l.caption);
    }
    if (l.focus) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        p.setPen(dots);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence 4
        // here against 3: on a button 40 wide it runs from x 3 to 36, three pixels clear of both
        // edges.
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

}  // namespace k72
