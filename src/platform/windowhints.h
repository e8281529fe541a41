// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window-manager hints that Qt's own window flags cannot express, and the
// window manager's frame as it comes and goes.
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// Asks the window manager to leave the top-level window out of the taskbar
// (_NET_WM_STATE_SKIP_TASKBAR). Works on X11 only; elsewhere it does nothing.
// Call it once the window has been shown.
void setSkipTaskbar(QWidget* window);

// Calls changed from the event loop, once Qt has taken the new value, each
// time the window manager sets, changes or removes the frame it draws around
// the top-level window (_NET_FRAME_EXTENTS). A window manager may frame a
// window after its first move and resize events; this reports that without
// polling. The watch lasts as long as the returned object. On other
// platforms than X11 nothing is reported.
std::unique_ptr<QObject> watchFrameExtents(QWidget* window, std::function<void()> changed);

// Where the top-left of the window's client area stands on the screen. On
// X11 it is asked of the X server, since Qt learns of a move only when it
// handles the window manager's event, which may come after other events; and
// nothing is returned until the window manager shows the window, since its
// framing passes through places of its own. On other platforms, what Qt reports.
std::optional<QPoint> shownPlace(QWidget* window);

}  // namespace platform
