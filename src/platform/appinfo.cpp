// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

// Locates the running program and its folders through Qt's application object and standard paths,
// keeping no state between calls.
QString exeFolder() { return QCoreApplication::applicationDirPath(); }

QString exeBaseName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QString installedDataFolder(const QString& exeFolder) {
    const QDir bin(exeFolder);
    // The empty test matters because QDir takes an empty path as the current directory.
    if (exeFolder.isEmpty() || bin.dirName() != QStringLiteral("bin")) return {};
    const QFileInfo data(bin.absoluteFilePath(QStringLiteral("../share/k72")));
    // Resolves the ".." and symbolic links: /usr/bin gives /usr/share/k72.
    return data.isDir() ? data.canonicalFilePath() : QString();
}

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/K72");
}

AppVersion appVersion() { return {K72_VERSION_MAJOR, K72_VERSION_MINOR, K72_VERSION_PATCH}; }

}  // namespace platform
