// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file is a ticket plug-in, and its information record.
#include "platform/QRB4Res.h"
#include "platform/TicketPlugin.h"
#include "platform/devlog.h"

namespace QRB4Res {

int32_t QR4_GetPlgInfo(const QString& pluginPath, PlgInfo& info) {
    // Where K72 decides whether a file is a plug-in: at a choice in the options and for
    // the saved one at start-up. The operator sees only that it is not; the reason goes
    // to the developer log.
    QString why;
    const std::optional<TicketPlugin> plugin = readTicketPlugin(pluginPath, &why);
    if (!plugin) {
        qCDebug(platform::logPlugin).noquote() << "plug-in" << pluginPath << "refused:" << why;
        return 0;
    }
    info = plugin->info;
    info.Reserved = 0;
    return 1;
}

}  // namespace QRB4Res
