#pragma once
// Shared helpers for the tests: temporary folders and files, answered
// message boxes and pauses that do not wait.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "platform/msgbox.h"

namespace testsupport {

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Writes bytes to name inside the folder and returns the full path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// While alive, platform::pauseMs returns at once and records each request.
class ScopedNoPause {
public:
    ScopedNoPause();
    ~ScopedNoPause();
    const QList<int>& pauses() const { return pauses_; }
    // Runs during each pause, after it is recorded (what the windows show meanwhile).
    void setHook(std::function<void(int ms)> hook) { hook_ = std::move(hook); }

private:
    QList<int> pauses_;
    std::function<void(int)> hook_;
};

// While alive, message boxes are answered from the queue and recorded.
class ScopedMessageBoxes {
public:
    ScopedMessageBoxes() { platform::MsgBoxSeam::reset(); }
    ~ScopedMessageBoxes() { platform::MsgBoxSeam::reset(); }
    void answer(platform::MsgResult r) { platform::MsgBoxSeam::setNextAnswer(r); }
    const QList<platform::ShownMessage>& shown() const { return platform::MsgBoxSeam::shown(); }
};

}  // namespace testsupport
