// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/ScaledDisplay.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "operation/DisplayScale.h"
#include "operation/FrameWatcher.h"

namespace k72 {
namespace {

// The window's elements: its widgets that are not windows of their own (menus, dialogs).
QList<QWidget*> elementsOf(QWidget& w, const QWidget* except) {
    QList<QWidget*> out;
    for (QObject* o : w.children())
        if (o->isWidgetType() && o != except && !static_cast<QWidget*>(o)->isWindow()) out << static_cast<QWidget*>(o);
    return out;
}

// Moves widgets, in stacking order, keeping whether each was hidden.
void moveWidgets(const QList<QWidget*>& widgets, QWidget* to) {
    for (QWidget* w : widgets) {
        const bool hidden = w->isHidden();
        const QPoint at = w->pos();
        w->setParent(to);
        w->move(at);
        if (!hidden) w->show();
    }
}

}  // namespace

DisplayStage::DisplayStage(QWidget* owner, QSize size, std::function<void(QPainter&, const QRegion&)> paintSurface)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), paintSurface_(std::move(paintSurface)) {
    setObjectName(QStringLiteral("DisplayStage"));
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size);
}

void DisplayStage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    paintSurface_(p, event->region());
}

ScaledDisplay::ScaledDisplay(QWidget& window, QSize base, int scale,
                             std::function<void(QPainter&, const QRegion&)> paintSurface)
    : window_(window), scale_(scale), stage_(new DisplayStage(&window, base, std::move(paintSurface))) {
    moveWidgets(elementsOf(window_, stage_), stage_);
    watcher_ = std::make_unique<FrameWatcher>(stage_, [this](const QRegion& r) { painted(r); });
    stage_->show();  // never on screen: its widgets count as visible and paint
    frame_ = QImage(base, QImage::Format_RGB32);
    dirty_ = QRegion(frame_.rect());
    window_.update();
}

ScaledDisplay::~ScaledDisplay() {
    watcher_.reset();
    moveWidgets(elementsOf(*stage_, nullptr), &window_);
    delete stage_;
    window_.update();
}

void ScaledDisplay::adoptNewChildren() {
    const QList<QWidget*> added = elementsOf(window_, stage_);
    if (added.isEmpty()) return;
    moveWidgets(added, stage_);
    surfaceChanged();
}

void ScaledDisplay::painted(const QRegion& region) {
    const QRegion r = region & frame_.rect();
    if (r.isEmpty()) return;
    dirty_ += r;
    window_.update(QTransform::fromScale(scale_, scale_).map(r));
}

void ScaledDisplay::surfaceChanged() { stage_->update(); }

void ScaledDisplay::flush() {
    if (dirty_.isEmpty()) return;
    FrameWatcher::Hold hold;
    const QRect box = dirty_.boundingRect();
    stage_->render(&frame_, box.topLeft(), dirty_, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    dirty_ = QRegion();
}

const QImage& ScaledDisplay::frame() {
    flush();
    return frame_;
}

void ScaledDisplay::paint(QPainter& p, const QRegion& region) {
    flush();
    if (paintDirect(p, region)) return;
    // Whole display pixels, each drawn as a block of the scale (and of the
    // screen's pixel ratio on a high-density screen): no smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& r : region) {
        const QRect src = sourceRect(r, scale_) & frame_.rect();
        if (!src.isEmpty()) p.drawImage(scaledRect(src, scale_), frame_, src);
    }
}

bool ScaledDisplay::paintDirect(QPainter& p, const QRegion& region) {
    // A painter on a 32-bit image at one device pixel per window pixel (the
    // window's backing store, a grab): the blocks are written straight into
    // it, a third of the memory traffic of a scaled draw.
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(engine->paintDevice());
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != int(t.dx()) || t.dy() != int(t.dy()) ||
        target->devicePixelRatio() != 1.0)
        return false;
    switch (target->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            return false;
    }
    const QPoint offset(int(t.dx()), int(t.dy()));
    const QRect window = QRect(QPoint(0, 0), frame_.size() * scale_) & target->rect().translated(-offset);
    for (const QRect& area : region) {
        const QRect r = area & window;
        const QRgb* previous = nullptr;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(target->scanLine(y + offset.y())) + r.left() + offset.x();
            if (previous && y / scale_ == (y - 1) / scale_) {
                std::memcpy(out, previous, size_t(r.width()) * sizeof(QRgb));  // the same display row again
            } else {
                const auto* in = reinterpret_cast<const QRgb*>(frame_.constScanLine(y / scale_));
                for (int x = r.left(); x <= r.right();) {
                    const QRgb c = in[x / scale_];
                    const int blockEnd = std::min(r.right(), (x / scale_ + 1) * scale_ - 1);
                    for (; x <= blockEnd; ++x) out[x - r.left()] = c;
                }
            }
            previous = out;
        }
    }
    return true;
}

bool ScaledDisplay::mouse(QMouseEvent* event) {
    const QPointF at = event->position() / scale_;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press) grab_ = stage_->childAt(sourcePoint(event->position().toPoint(), scale_));
    QWidget* target = grab_;
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) grab_ = nullptr;
    if (!target) return false;
    // Qt passes it up the element's parents until one accepts it, as it does on
    // the unscaled display. An element that takes none still keeps the press
    // from dragging the window, as there.
    // Only the local position differs from the window's event: the pointer's
    // state that Qt keeps per device (its time and place, from which it tells a
    // double-click) stays that of the real press.
    const QPointF local = at - QPointF(target->mapTo(stage_, QPoint(0, 0)));
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers(), event->pointingDevice());
    forwarded.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(target, &forwarded);
    return true;
}

}  // namespace k72
