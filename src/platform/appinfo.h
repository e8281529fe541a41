#pragma once
// Facts about the running executable.
#include <QString>

namespace platform {

struct AppVersion {
    int major;
    int minor;
    int revision;
};

// Folder of the executable, without a trailing "/".
QString exeFolder();
// File name of the executable without folder and extension ("K72").
QString exeBaseName();
// The data folder of an installed copy, PREFIX/share/k72 for an executable in
// PREFIX/bin; empty for a copy run from its build or a portable folder.
QString installedDataFolder(const QString& exeFolder);
// The program's version (4.0.0).
AppVersion appVersion();

// The application title that message boxes without a title of their own bear.
inline const QString kAppTitle = QStringLiteral("ミルテカVer4");

}  // namespace platform
