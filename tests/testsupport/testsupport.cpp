// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <sys/mount.h>
#include <QDir>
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
    // The hook captures this, so it is valid only while the object lives; the destructor clears it
    // and puts no earlier hook back.
    platform::setPauseHook([this](int ms) {
        pauses_.append(ms);
        if (hook_) hook_(ms);
    });
}
ScopedNoPause::~ScopedNoPause() { platform::setPauseHook({}); }

// had_ tells a variable that was unset from one set to an empty value, since qgetenv returns an
// empty array for both.
ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QFile::encodeName(value));
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        qputenv(name_.constData(), old_);
    else
        qunsetenv(name_.constData());
}

FullDisk::FullDisk() {
    if (!dir_.isValid()) return;
    const QByteArray where = QFile::encodeName(dir_.path());
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
    if (!mounted_) return;
    QFile fill(dir_.filePath(QStringLiteral(".fill")));
    // Unbuffered, so each write reaches the file system and a lack of space shows in its result;
    // the loop ends at the first short or failed write, after at most 16 blocks of 4096 bytes in
    // 64k.
    if (fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QByteArray block(4096, '\0');
        while (fill.write(block) == block.size()) {
        }
    }
}

FullDisk::~FullDisk() {
    // Runs before dir_ is destroyed, so the mount is detached, even with files still open, before
    // the folder is removed.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QStringList FullDisk::entries() const {
    QStringList list =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    list.removeAll(QStringLiteral(".fill"));
    return list;
}

}  // namespace testsupport
