// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers for the tests: temporary folders and files, answered
// message boxes and pauses that do not wait.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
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

// While alive, an environment variable holds the value given (the user's configuration
// folder, XDG_CONFIG_HOME, for instance); the old value comes back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray name_;
    QByteArray old_;
    bool had_;
};

// A small file system that is full: a tmpfs mounted in a temporary folder and filled up,
// unmounted at the end. Mounting needs root; where it is refused, ok() is false and the
// test skips.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool ok() const { return mounted_; }
    QString path() const { return dir_.path(); }
    // What the folder holds besides the file that fills it.
    QStringList entries() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace testsupport
