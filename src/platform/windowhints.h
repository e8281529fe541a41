#pragma once
// Window-manager hints that Qt's own window flags cannot express.

class QWidget;

namespace platform {

// Asks the window manager to leave the top-level window out of the taskbar
// (_NET_WM_STATE_SKIP_TASKBAR). Works on X11 only; elsewhere it does nothing.
// Call it once the window has been shown.
void setSkipTaskbar(QWidget* window);

}  // namespace platform
