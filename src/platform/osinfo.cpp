// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's name for the version and information dialogs.
#include <QSysInfo>

#include "platform/QRB4Res.h"

namespace QRB4Res {

QString GetOsInfo() {
    // For example "Debian GNU/Linux 12 (bookworm)"; never a Windows name here.
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty()) name = QSysInfo::kernelType();
    return name;
}

}  // namespace QRB4Res
