// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening input files safely. Only a regular file is read: a FIFO, a device or a folder is
// refused before anything is read from it, so that a reader neither blocks on a pipe
// without a writer nor reads an endless device, even when the path is swapped between a
// look at it and the open.
#include <QString>

class QFile;

namespace platform {

// Opens path read-only into file when it is a regular file. False otherwise, with the
// reason in *error ("not a regular file", the system's text for a missing file, ...).
bool openRegularFile(const QString& path, QFile* file, QString* error);

// True when path names nothing, or a regular file (or a link to one): a file that a reader
// which opens paths itself (QSettings) may be given without blocking on it. Never blocks.
bool isMissingOrRegularFile(const QString& path);

// True when path is a symbolic link that a writer must not follow: one made by another
// user (neither this user nor root), or one in a folder anyone may write to, as the
// kernel's protected-symlinks rule has it for shared folders. Such a link may point
// anywhere its maker chose.
bool isUntrustedSymlink(const QString& path);

}  // namespace platform
