// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's session bus, opened ahead on a thread of its own.
//
// On the desktop platforms Qt's accessibility bridge asks for the session bus
// the first time any caption is set, and the GUI thread waits until the bus
// is open: a connection and a greeting where a bus runs, the failed start of
// one (a child process) where none does. Opened ahead while the GUI thread
// builds the windows, the bridge finds it open or nearly so. The connection is
// Qt's own default one, so the bridge and everything else use it as before.
#include <QString>
#include <thread>

namespace platform {

class SessionBusOpener {
public:
    // Starts opening the bus where the platform's own services use it; does
    // nothing elsewhere. Make it after the application object.
    SessionBusOpener();
    // Waits for the opening to end.
    ~SessionBusOpener();
    SessionBusOpener(const SessionBusOpener&) = delete;
    SessionBusOpener& operator=(const SessionBusOpener&) = delete;

    bool opening() const { return thread_.joinable(); }

    // Whether Qt's platform plug-in of that name asks for the session bus by
    // itself (its accessibility bridge): the X11 and Wayland ones.
    static bool platformUsesBus(const QString& platformName);

private:
    std::thread thread_;
};

}  // namespace platform
