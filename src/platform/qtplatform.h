// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of Qt's platforms the program runs on. On a Wayland desktop an X
// server (XWayland) is there too, and only on X may a program place its own
// windows, drag them and give them hints; so X is taken whenever it is there
// and nothing else was asked for.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace platform {

// The platform list for Qt given QT_QPA_PLATFORM, DISPLAY and whether the
// command line names a platform (-platform): empty when the choice is left
// to Qt, that is when a platform was asked for or there is no X display.
QByteArray chosenQtPlatform(const QByteArray& asked, const QByteArray& display, bool platformArgument);

// The command line for the application object: the program's own, with the
// chosen platform added as "-platform LIST". The environment is left alone,
// so that the programs K72 starts (the file browser, the speech programs) get
// the one it was given. Keep it as long as the application object.
class QtPlatformArguments {
public:
    QtPlatformArguments(int argc, char** argv);
    QtPlatformArguments(const QtPlatformArguments&) = delete;
    QtPlatformArguments& operator=(const QtPlatformArguments&) = delete;

    int argc;
    char** argv;

private:
    QByteArray platform_;
    std::vector<char*> pointers_;
};

// Whether the windowing system places the windows itself and tells the
// program nothing true of where they are (native Wayland).
bool compositorPlacesWindows(const QString& platformName);

}  // namespace platform
