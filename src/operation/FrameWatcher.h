// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells which pixels of a window have just been painted or moved: the window
// and every widget inside it, in the window's coordinates. The display's scaled view and
// its recorder follow the display's own frame changes this way instead of
// polling. Paints that happen while a Hold is alive (renders of our own) are
// not reported.
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <functional>

class QWidget;

namespace k72 {

class FrameWatcher : public QObject {
public:
    // Reports paints inside the top-level widget window (which may be a
    // window that is never shown on screen).
    FrameWatcher(QWidget* window, std::function<void(const QRegion&)> painted);
    ~FrameWatcher() override;

    void setWindow(QWidget* window) { window_ = window; }

    // While alive, paints are renders of our own and no watcher reports them.
    class Hold {
    public:
        Hold() { ++holds_; }
        ~Hold() { --holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<void(const QRegion&)> painted_;
    static inline int holds_ = 0;
};

}  // namespace k72
