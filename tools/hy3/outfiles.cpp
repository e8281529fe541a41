// SPDX-License-Identifier: GPL-3.0-or-later
#include "outfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <memory>
#include <vector>

#include "output.h"

namespace hy3::output {
namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString cannotWrite(const QString& path, const QString& why) {
    return output::text("cannot write %1: %2", "%1 に書けません: %2").arg(output::fileName(path), why);
}

// The mode a new file gets from the umask, or the mode of the file it replaces.
mode_t modeFor(const struct stat* existing) {
    if (existing) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeFiles(const QList<OutputFile>& files, QString* error) {
    std::vector<std::unique_ptr<QTemporaryFile>> temps;
    auto abandon = [&](const QString& why) {
        temps.clear();  // removes every temporary file written so far
        *error = why;
        return false;
    };

    for (const OutputFile& f : files) {
        const QByteArray native = QFile::encodeName(f.path);
        struct stat st {};
        const bool exists = ::stat(native.constData(), &st) == 0;
        if (!exists && errno != ENOENT) return abandon(cannotWrite(f.path, systemError()));
        if (exists && !S_ISREG(st.st_mode))
            return abandon(cannotWrite(
                f.path, output::text("it exists and is not a regular file", "通常のファイルでないものが既にあります")));

        const QFileInfo target(f.path);
        auto temp = std::make_unique<QTemporaryFile>(
            target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        if (!temp->open()) return abandon(cannotWrite(f.path, temp->errorString()));
        // Written straight to the descriptor, so that each failing call's own errno says why
        // (a full disk shows at a write or at the sync below).
        const int fd = static_cast<int>(temp->handle());
        QString why;
        for (qsizetype done = 0; done < f.bytes.size() && why.isEmpty();) {
            const ssize_t n = ::write(fd, f.bytes.constData() + done, size_t(f.bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n == 0)
                why = output::text("nothing more could be written", "それ以上書けませんでした");
            else if (errno != EINTR)
                why = systemError();
        }
        if (why.isEmpty() && ::fchmod(fd, modeFor(exists ? &st : nullptr)) != 0) why = systemError();
        if (!why.isEmpty()) return abandon(cannotWrite(f.path, why));
        // Its way to the disk starts now, beside the others'; the sync below waits for it.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        temps.push_back(std::move(temp));
    }
    // Synced only when all are written: the file system then commits them together rather
    // than once for each file.
    for (size_t i = 0; i < temps.size(); ++i)
        if (::fsync(static_cast<int>(temps[i]->handle())) != 0)
            return abandon(cannotWrite(files[static_cast<qsizetype>(i)].path, systemError()));

    for (size_t i = 0; i < temps.size(); ++i) {
        const QString& path = files[static_cast<qsizetype>(i)].path;
        temps[i]->close();
        if (::rename(QFile::encodeName(temps[i]->fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            return abandon(cannotWrite(path, systemError()));
        temps[i]->setAutoRemove(false);  // it is the target now
    }
    return true;
}

}  // namespace hy3::output
