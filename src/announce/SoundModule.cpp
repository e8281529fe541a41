// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SoundModule.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/devlog.h"

namespace announce {
namespace {

using Entry = SoundModule* (*)();

std::atomic<SoundModule*> g_loaded{nullptr};

SoundModule* entryOf(void* handle) {
    if (!handle) return nullptr;
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kSoundModuleEntry));
    return entry ? entry() : nullptr;
}

// Why the last dlopen or dlsym failed, as the dynamic linker tells it.
QString linkerError() {
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("no reason given");
}

}  // namespace

QStringList soundModuleFiles() {
    // The dynamic linker's own list for the program, in its order, $ORIGIN expanded: run
    // paths that name no existing folder are left out of it.
    void* program = dlopen(nullptr, RTLD_LAZY);
    if (!program) return {};
    QStringList files;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<std::max_align_t> room(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(room.data());
        if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i)
                files << QFile::decodeName(info->dls_serpath[i].dls_name) + u'/' + QLatin1String(kSoundModuleFile);
        }
    }
    dlclose(program);
    return files;
}

SoundModule* openSoundModule(const QStringList& files) {
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile()) continue;
        // Local: the module's symbols stay its own and cannot stand in for the program's.
        void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        // The linker's reason names the file.
        if (!handle) {
            qCDebug(platform::logSound).noquote() << "sound module not loaded:" << linkerError();
            continue;
        }
        if (SoundModule* module = entryOf(handle)) return module;
        qCDebug(platform::logSound).noquote() << "sound module not loaded:" << linkerError();
        dlclose(handle);
    }
    qCDebug(platform::logSound) << "no sound module loaded; looked for" << files;
    return nullptr;
}

SoundModule* soundModule() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A test or benchmark linked with the module has it already: the same back end then.
        SoundModule* module = entryOf(dlopen(kSoundModuleFile, RTLD_NOW | RTLD_NOLOAD));
        if (!module) module = openSoundModule(soundModuleFiles());
        g_loaded.store(module);
    });
    return g_loaded.load();
}

SoundModule* loadedSoundModule() { return g_loaded.load(); }

bool soundModuleFound() {
    if (g_loaded.load()) return true;
    for (const QString& file : soundModuleFiles()) {
        if (QFileInfo(file).isFile()) return true;
    }
    void* linked = dlopen(kSoundModuleFile, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD still takes a reference on a library it finds; this gives it back.
    if (linked) dlclose(linked);
    return linked != nullptr;
}

}  // namespace announce
