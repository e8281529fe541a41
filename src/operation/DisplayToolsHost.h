// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the display's context-menu tools and its recorder need of the display
// window: the window itself, the display at its own size and the whole
// multiple it is shown at. The display window implements it, so that neither
// the tools nor the recorder depend on the window's class.
#include <QImage>
#include <QSize>
#include <functional>

class QObject;
class QWidget;

namespace k72 {

class DisplayToolsHost {
public:
    virtual ~DisplayToolsHost() = default;
    // The window on the screen: it owns the menu and the messages, and is moved and shaped.
    virtual QWidget& displayWindow() = 0;
    // The display's size at 1x.
    virtual QSize displaySize() const = 0;
    virtual int displayScale() const = 0;
    virtual void setDisplayScale(int scale) = 0;
    // Where the elements live: the window at 1x, the stage when scaled.
    virtual QWidget* surface() const = 0;
    // The display at 1x as it is now.
    virtual QImage displayFrame() = 0;
    // Calls changed after each change of the scale, for as long as context lives.
    virtual void onScaleChanged(QObject* context, std::function<void()> changed) = 0;
};

}  // namespace k72
