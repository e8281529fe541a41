// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display window shown at a whole multiple of its size, nearest neighbour.
//
// The display's elements move into a stage: a window of the display's own
// size that is never shown on screen. They keep their geometry, logic and
// timers and paint there at 1x as they always do; every paint is noticed
// (FrameWatcher), rendered into a 1x frame and drawn by the display window
// at the scale, pixel for pixel. Presses on the display window go to the
// element under the matching stage point, so a double-click on a fare cell
// works at every size and the window's own surface still drags it.
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

class QMouseEvent;
class QPainter;

namespace k72 {

class FrameWatcher;

// The stage: the display at 1x, painted by the display window's background painter.
class DisplayStage : public QWidget {
public:
    DisplayStage(QWidget* owner, QSize size, std::function<void(QPainter&, const QRegion&)> paintSurface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&, const QRegion&)> paintSurface_;
};

class ScaledDisplay {
public:
    // Moves the window's elements onto a stage of size base and presents them at scale (2 or more).
    ScaledDisplay(QWidget& window, QSize base, int scale, std::function<void(QPainter&, const QRegion&)> paintSurface);
    // Puts the elements back into the window, in their stacking order.
    ~ScaledDisplay();
    ScaledDisplay(const ScaledDisplay&) = delete;
    ScaledDisplay& operator=(const ScaledDisplay&) = delete;

    int scale() const { return scale_; }
    QWidget* stage() const { return stage_; }

    // The window's paint: the region of the window, drawn from the 1x frame.
    void paint(QPainter& p, const QRegion& region);
    // A mouse event on the window: true when an element under its stage point
    // took it (or one lies there), false when it is on the window's own surface.
    bool mouse(QMouseEvent* event);
    // The window's own background has changed.
    void surfaceChanged();
    // The display at 1x as it is now.
    const QImage& frame();
    // Moves any element added to the window since onto the stage.
    void adoptNewChildren();

private:
    void flush();
    bool paintDirect(QPainter& p, const QRegion& region);
    void painted(const QRegion& region);

    QWidget& window_;
    int scale_;
    DisplayStage* stage_;
    std::unique_ptr<FrameWatcher> watcher_;
    QImage frame_;  // the display at 1x
    QRegion dirty_;
    QPointer<QWidget> grab_;  // the element that took the press, until release
};

}  // namespace k72
