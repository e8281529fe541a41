#include "operation/ScaledDisplay.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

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
    for (const QRect& rect : r) window_.update(scaledRect(rect, scale_));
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
    // Whole display pixels, each drawn as a scale x scale block: no smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& r : region) {
        const QRect src = sourceRect(r, scale_) & frame_.rect();
        if (!src.isEmpty()) p.drawImage(scaledRect(src, scale_), frame_, src);
    }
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
