#include "operation/PanelButton.h"

#include <QPainter>

PanelButton::PanelButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), face_(0xF0, 0xF0, 0xF0), text_(Qt::black) {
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

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = isDown() || isChecked();
    p.fillRect(r, sunken && isCheckable() ? face_.lighter(108) : face_);

    // Classic two-pixel bevel: white and light grey outside the face on the
    // lit side, dark grey and black on the shadow side; reversed when sunken.
    const QColor hi1 = sunken ? Qt::black : Qt::white;
    const QColor hi2 = sunken ? QColor(0x80, 0x80, 0x80) : face_.lighter(115);
    const QColor lo1 = sunken ? Qt::white : Qt::black;
    const QColor lo2 = sunken ? face_.lighter(115) : QColor(0x80, 0x80, 0x80);
    auto bevel = [&](const QRect& b, const QColor& lit, const QColor& dark) {
        p.setPen(lit);
        p.drawLine(b.topLeft(), b.topRight() - QPoint(1, 0));
        p.drawLine(b.topLeft(), b.bottomLeft() - QPoint(0, 1));
        p.setPen(dark);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    };
    bevel(r, hi1, lo1);
    bevel(r.adjusted(1, 1, -1, -1), hi2, lo2);

    p.setFont(font());
    QRect textRect = r.adjusted(2, 2, -2, -2);
    if (sunken) textRect.translate(1, 1);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (isEnabled()) {
        p.setPen(text_);
        p.drawText(textRect, flags, text());
    } else {
        // Disabled captions are etched: a white copy one pixel down-right
        // under a grey one.
        p.setPen(Qt::white);
        p.drawText(textRect.translated(1, 1), flags, text());
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(textRect, flags, text());
    }
    if (hasFocus()) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        p.setPen(dots);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}
