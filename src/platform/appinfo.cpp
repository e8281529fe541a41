#include "platform/appinfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString exeFolder() { return QCoreApplication::applicationDirPath(); }

QString exeBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

AppVersion appVersion() { return {K72_VERSION_MAJOR, K72_VERSION_MINOR, K72_VERSION_PATCH}; }

}  // namespace platform
