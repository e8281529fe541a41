// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzz {

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

void init(bool gui) {
    if (QCoreApplication::instance()) return;
    qInstallMessageHandler(dropMessage);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // FluidSynth's worker threads otherwise spin between renders.
    qputenv("OMP_WAIT_POLICY", "passive");
    static int argc = 1;
    static char name[] = "k72-fuzz";
    static char* argv[] = {name, nullptr};
    if (gui)
        new QGuiApplication(argc, argv);
    else
        new QCoreApplication(argc, argv);
}

QString scratchPath(const char* name) { return scratch().filePath(QString::fromUtf8(name)); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write the scratch file", __FILE__, __LINE__);
    f.write(bytes);
}

}  // namespace fuzz

// The set-up of the targets that need no more than a core application; a
// target that needs more defines its own.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init(false);
    return 0;
}
