#include "operation/Form1.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "operation/WindowShape.h"

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Form1::setPanelPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Form1::applyShape() {
    setMask(k72::roundRectRegion(0, 0, width(), height(), 3, 3));
    update();
}

void Form1::GetFormInfo(k72::FormInfo& info) const {
    info.DisplayLeft = k72::pxToTwips(pos().x());
    info.DisplayTop = k72::pxToTwips(pos().y());
}

void Form1::SetFormInfo(const k72::FormInfo& info) {
    move(k72::twipsToPx(info.DisplayLeft), k72::twipsToPx(info.DisplayTop));
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    // Placeholder until a panel picture is set: a grey margin around black.
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(rect().adjusted(25, 25, -25, -25), Qt::black);
}

void Form1::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;  // other buttons do nothing
    // The window manager moves the window until the button is released;
    // without one (bare X) the window follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    manualDrag_ = true;
    dragOffset_ = e->globalPosition().toPoint() - pos();
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    if (manualDrag_ && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - dragOffset_);
}

void Form1::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) manualDrag_ = false;
}

void Form1::closeEvent(QCloseEvent* e) {
    // The display lives for the whole run; only the panel's close question
    // ends the program.
    e->ignore();
    if (closeRequest_) closeRequest_();
}
