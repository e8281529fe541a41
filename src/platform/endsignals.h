// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that end the program from outside (SIGTERM: a shutdown or a
// kill, SIGHUP: the terminal or the session went away), turned into a Qt
// signal on the thread that made the watcher. The handler only writes the
// signal's number to a socket pair; the watcher reads it in the event loop,
// where the program may do anything.
#include <QObject>
#include <initializer_list>

class QSocketNotifier;

namespace platform {

class EndSignals : public QObject {
    Q_OBJECT
public:
    // Catches the given signals until the watcher is gone; then their
    // earlier handling comes back. One watcher at a time.
    explicit EndSignals(std::initializer_list<int> caught, QObject* parent = nullptr);
    ~EndSignals() override;

    // Whether the signals are caught (false when the socket pair or a handler
    // could not be set up; the signals then act as before).
    bool active() const { return active_; }

    // The program is ending: from now on the caught signals do nothing, also
    // after the watcher is gone, so that a second one cannot cut the end short.
    // A program started later still gets their default handling.
    void ignoreFurther();

signals:
    // Once per signal received, in the event loop.
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
    QList<int> signals_;
    bool active_ = false;
};

}  // namespace platform
