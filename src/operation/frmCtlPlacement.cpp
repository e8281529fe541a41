// SPDX-License-Identifier: GPL-3.0-or-later
// The operation panel's place and size on the screen: the outer width kept
// when the window manager frames the panel, the bottom-right corner at
// start-up, and the move that lets the opened ticket preview be seen.
#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "operation/ScreenFit.h"
#include "operation/frmCtl.h"
#include "platform/devlog.h"
#include "platform/windowhints.h"

void frmCtl::placeAt(const QPoint& place) {
    // The last few places asked for: the window manager may report an earlier
    // one on its way to the last.
    if (ownPlaces_.size() == kOwnPlacesKept) ownPlaces_.removeFirst();
    ownPlaces_.append(place);
    moveOuterTo(place);
}

// The client goes where the outer corner given and the frame known now put it.
void frmCtl::moveOuterTo(const QPoint& place) {
    const QMargins m = frameMargins();
    setGeometry(QRect(place + QPoint(m.left(), m.top()), size()));
}

// A move to a place the panel was not given (the operator dragged it, or the
// window manager put it elsewhere) ends the wait for the frame: the place given
// before it is dropped, so that a frame known only later does not move the
// panel back. Where the window stands is asked of the X server once the window
// manager shows it: what Qt reports may be a passing place of the framing, or
// may not have caught up with a move yet.
void frmCtl::dropPlaceIfMovedElsewhere(const std::optional<QPoint>& client) {
    if (!placePending() || !client) return;
    const QMargins m = frameMargins();
    const QPoint outer = *client - QPoint(m.left(), m.top());
    if (ownPlaces_.contains(outer) || ownPlaces_.contains(*client)) return;
    qCDebug(platform::logSettings).noquote() << "panel moved to" << outer.x() << outer.y()
                                             << "by the operator or the window manager: its place at start is dropped";
    unframedPlace_.reset();
    anchored_ = false;
}

QMargins frmCtl::frameMargins() const {
    const QWindow* w = windowHandle();
    if (!isWindow() || !w || !w->handle()) return {};
    return w->frameMargins();
}

int frmCtl::frameExtraWidth() const {
    const QMargins m = frameMargins();
    return m.left() + m.right();
}

QRect frmCtl::outerRect() const { return geometry().marginsAdded(frameMargins()); }

void frmCtl::keepOnScreen() {
    // The preview area opens to the right; a panel at the screen's right edge
    // moves left so that the preview it opened can be seen, and back when the
    // preview closes.
    const QScreen* s = screen();
    if (!s || !isVisible()) return;
    const int right = s->availableGeometry().right() + 1;
    const QRect outer = outerRect();
    const int overhang = outer.left() + outerWidth_ - right;
    previewShift_ = std::max(0, std::min(overhang, outer.left() - s->availableGeometry().left()));
    if (previewShift_ > 0) placeAt({outer.left() - previewShift_, outer.top()});
    if (unframedPlace_) unframedPlace_ = outerRect().topLeft();
}

void frmCtl::setOuterWidth(int w) {
    outerWidth_ = w;
    knownFrameExtra_ = frameExtraWidth();
    setFixedSize(std::max(1, w - knownFrameExtra_), clientHeight());
}

void frmCtl::setExtraHeight(int h) {
    if (std::max(0, h) == extraHeight_) return;
    extraHeight_ = std::max(0, h);
    setFixedSize(width(), clientHeight());
    // A panel at the corner stays there; one that now reaches below the screen moves up.
    const QScreen* s = screen();
    if (!s || !isVisible()) return;
    if (anchored_) {
        placeBottomRight();
        return;
    }
    const QRect area = s->availableGeometry();
    const QRect outer = outerRect();
    const int below = outer.bottom() - area.bottom();
    if (below > 0) moveOuterTo({outer.left(), std::max(area.top(), outer.top() - below)});
}

void frmCtl::placeBottomRight() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QSize outer = outerRect().size();
    placeAt({area.x() + area.width() - outer.width(), area.y() + area.height() - outer.height()});
    anchored_ = true;
}

void frmCtl::movePanel(const QPoint& pos) {
    anchored_ = false;
    placeAt(pos);
    if (frameExtraWidth() == 0) unframedPlace_ = pos;
}

// The window manager frames the panel some time after it is shown. When the
// frame becomes known (or changes) the client width is set again so that the
// outer width stays, and a panel placed at the corner is placed again.
void frmCtl::followFrame() {
    if (followingFrame_) return;  // the moves and resizes made here come back as events
    const QScopedValueRollback<bool> following(followingFrame_, true);
    const int extra = frameExtraWidth();
    if (extra == knownFrameExtra_ && width() == std::max(1, outerWidth_ - extra)) return;
    // The window manager may have moved the panel (an early drag by the
    // operator) before Qt was told. A resize request carries a place too, so
    // Qt takes the window's present place first: a resize sent with the older
    // place would move the panel back.
    const std::optional<QPoint> shown = platform::shownPlace(this);
    dropPlaceIfMovedElsewhere(shown);
    if (shown && *shown != geometry().topLeft()) setGeometry(QRect(*shown, size()));
    setOuterWidth(outerWidth_);
    if (anchored_) {
        placeBottomRight();
    } else if (unframedPlace_ && extra > 0) {
        // The frame goes where the window was placed, and a frame that would
        // push a window placed whole on a screen off it moves it back on.
        QList<QRect> areas;
        for (const QScreen* s : QGuiApplication::screens()) areas << s->availableGeometry();
        placeAt(k72::placeFramed(QRect(*unframedPlace_, outerRect().size()), QRect(*unframedPlace_, size()), areas));
        unframedPlace_.reset();
    }
}

bool frmCtl::event(QEvent* e) {
    const bool r = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Move:
            if (placePending()) dropPlaceIfMovedElsewhere(platform::shownPlace(this));
            followFrame();
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            followFrame();
            break;
        default:
            break;
    }
    return r;
}
