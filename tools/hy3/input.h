#pragma once
// Opening the tool's input files. Only a regular file is read: a FIFO, a device or a
// folder is refused before anything is read from it, so that the tool neither blocks on
// a pipe without a writer nor reads an endless device.
#include <QString>

class QFile;

namespace input {

// Opens path read-only into file when it is a regular file. False otherwise, with the
// reason in *error ("not a regular file", the system's text for a missing file, ...).
bool openRegularFile(const QString& path, QFile* file, QString* error);

}  // namespace input
