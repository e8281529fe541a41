// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/FrameWatcher.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

namespace k72 {

FrameWatcher::FrameWatcher(QWidget* window, std::function<void(const QRegion&)> painted)
    : window_(window), painted_(std::move(painted)) {
    // Paint events go to each widget directly; only an application filter sees
    // those of every widget of the window.
    QCoreApplication::instance()->installEventFilter(this);
}

FrameWatcher::~FrameWatcher() { QCoreApplication::instance()->removeEventFilter(this); }

bool FrameWatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Paint && type != QEvent::Move) || holds_ > 0 || !window_ || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != window_) return false;
    if (type == QEvent::Paint) {
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        painted_(w == window_ ? region : region.translated(w->mapTo(window_.data(), QPoint(0, 0))));
    } else if (w != window_ && w->isVisible()) {
        // A moved widget (the scrolling strip) is copied to its new place in the
        // window's image without a paint of what it shows: all its parent shows changes.
        QWidget* parent = w->parentWidget();
        painted_(QRegion(parent->rect()).translated(parent->mapTo(window_.data(), QPoint(0, 0))));
    }
    return false;
}

}  // namespace k72
