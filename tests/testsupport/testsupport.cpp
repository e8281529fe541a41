/*
 * Writes test files into a temporary folder and stands in for the program's pauses while a
 * ScopedNoPause lives.
 */
#include "testsupport.h"

#include <QFile>

#include "platform/events.h"

namespace testsupport {

TempDir::TempDir() { dir_.setAutoRemove(true); }

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    const QString p = dir_.filePath(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

ScopedNoPause::ScopedNoPause() {
    platform::setPauseHook([this](int ms) {
        pauses_.append(ms);
        if (hook_) hook_(ms);
    });
}
// The hook captured this, so it is cleared before the lists go.
ScopedNoPause::~ScopedNoPause() { platform::setPauseHook({}); }

}  // namespace testsupport
