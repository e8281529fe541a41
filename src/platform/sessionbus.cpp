// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sessionbus.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace platform {

// The constructor starts a thread only under a QGuiApplication on a platform that uses the bus,
// and the destructor joins it.
SessionBusOpener::SessionBusOpener() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !platformUsesBus(QGuiApplication::platformName()))
        return;
    thread_ = std::thread([] { (void)QDBusConnection::sessionBus(); });
}

SessionBusOpener::~SessionBusOpener() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (thread_.joinable()) thread_.join();
}

bool SessionBusOpener::platformUsesBus(const QString& platformName) {
    return platformName == u"xcb" || platformName.startsWith(u"wayland");
}

}  // namespace platform
