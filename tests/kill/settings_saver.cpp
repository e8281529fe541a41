// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the settings file again and again through the program's own save,
// alternating two records, until it is killed. Writes "saving" on standard
// output once the first save is under way.
//   k72_settings_saver PATH
#include <unistd.h>
#include <QCoreApplication>
#include <cstdio>

#include "killrecords.h"
#include "platform/msgbox.h"
#include "settings/mdlIniIoEx.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    // A failed save would ask for a message box: that is a failure of the run instead.
    platform::MsgBoxSeam::setUnexpectedHandler([](const platform::ShownMessage& m) -> platform::MsgResult {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(m.text));
        _exit(3);
    });
    const mdlIniIoEx::SettingsHost host;  // no windows: the record is written as it stands
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (unsigned n = 0;; ++n) {
        mdlIniIoEx::Record() = killrecords::record(n % 2);
        mdlIniIoEx::SaveSettings(host, path);
    }
}
