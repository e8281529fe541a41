// SPDX-License-Identifier: GPL-3.0-or-later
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
// The user's configuration folder of K72, $XDG_CONFIG_HOME/K72 (~/.config/K72),
// whatever the application's name: the settings file of an installed copy, the
// speech and display settings and the user's readings live there.
QString configFolder();
// The program's version (4.0.0).
AppVersion appVersion();

// The application title that message boxes without a title of their own bear.
inline const QString kAppTitle = QStringLiteral("ミルテカVer4");

}  // namespace platform
