// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the tool's output files: all of them or none, never through anything but a
// regular file, and never reporting success for bytes that did not reach the disk.
#include <QByteArray>
#include <QList>
#include <QString>

namespace hy3::output {

struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Writes every file under a temporary name beside its target, checks each write and then
// each file's flush to the disk, and only then renames them over their targets. A
// target that exists and is not a regular file (a folder, a FIFO, a device node) is
// refused before anything is written. False with the reason in *error; no temporary file
// is left behind, and no target is touched unless a rename itself failed after others.
bool writeFiles(const QList<OutputFile>& files, QString* error);

}  // namespace hy3::output
