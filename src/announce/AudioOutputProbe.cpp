// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/AudioOutputProbe.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace announce {
namespace {

// Tells whether a playback output exists from environment variables and existing files, without
// opening a device. probeAudioOutput puts the environment and the root folder into a Where and
// hands it to the find function of each candidate driver in turn. A find function returns what it
// found, or an empty string for nothing. The first hit ends the search and becomes the reason; the
// names that miss are gathered for the failure message. Where refers to the caller's environment,
// so it must not outlive that call.
struct Where {
    const QProcessEnvironment& env;
    QString root;
    // Cleaning removes the doubled slash: root "/" with "run/user/1000" gives "/run/user/1000".
    QString system(const QString& path) const { return QDir::cleanPath(root + u'/' + path); }
    // The user's run-time folder; libpulse and PipeWire default to /run/user/UID without it.
    QString runtime() const {
        // A set variable is taken as it stands, not placed under root; only the fallback is.
        const QString set = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
        return set.isEmpty() ? system(QStringLiteral("run/user/%1").arg(::getuid())) : set;
    }
};

bool exists(const QString& path) { return QFileInfo::exists(path); }

// Each driver SDL may pick, and what it needs to play: the first found is named.
QString pulseAudio(const Where& w) {
    // A configured server may have no local socket, so the variable alone counts and its name is
    // the answer.
    if (!w.env.value(QStringLiteral("PULSE_SERVER")).isEmpty()) return QStringLiteral("PULSE_SERVER");
    for (const QString& socket :
         {w.runtime() + QStringLiteral("/pulse/native"), w.system(QStringLiteral("run/pulse/native"))})
        if (exists(socket)) return socket;
    return {};
}

QString pipeWire(const Where& w) {
    if (!w.env.value(QStringLiteral("PIPEWIRE_REMOTE")).isEmpty()) return QStringLiteral("PIPEWIRE_REMOTE");
    const QString socket = w.runtime() + QStringLiteral("/pipewire-0");
    return exists(socket) ? socket : QString();
}

QString alsa(const Where& w) {
    // A playback device of a sound card: pcmC<card>D<device>p.
    const QDir snd(w.system(QStringLiteral("dev/snd")));
    // QDir leaves device nodes out unless System is asked for. "pcmC0D0p" matches; the capture
    // device "pcmC0D0c" does not. A missing folder lists nothing.
    for (const QString& name : snd.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QLatin1String("pcmC")) && name.endsWith(u'p')) return snd.filePath(name);
    }
    // A configuration of its own may send the default device elsewhere (a server, a network device).
    if (!w.env.value(QStringLiteral("ALSA_CONFIG_PATH")).isEmpty()) return QStringLiteral("ALSA_CONFIG_PATH");
    const QString home = w.env.value(QStringLiteral("HOME"));
    // An empty HOME is skipped, or the file would be looked for as "/.asoundrc".
    for (const QString& config : {home.isEmpty() ? QString() : home + QStringLiteral("/.asoundrc"),
                                  w.system(QStringLiteral("etc/asound.conf"))})
        if (!config.isEmpty() && exists(config)) return config;
    return {};
}

QString sndio(const Where& w) {
    if (!w.env.value(QStringLiteral("AUDIODEVICE")).isEmpty()) return QStringLiteral("AUDIODEVICE");
    const QString sockets = w.system(QStringLiteral("tmp/sndio"));
    return exists(sockets) ? sockets : QString();
}

QString oss(const Where& w) {
    const QString dsp = w.system(QStringLiteral("dev/dsp"));
    return exists(dsp) ? dsp : QString();
}

// Names are compared with lowercased input, so they must be lowercase here.
struct Driver {
    const char* name;
    QString (*find)(const Where&);
};
// SDL's own order of trying them.
const Driver kDrivers[] = {
    {"pulseaudio", pulseAudio}, {"alsa", alsa}, {"sndio", sndio}, {"pipewire", pipeWire}, {"dsp", oss}};

}  // namespace

AudioOutputProbe probeAudioOutput(const QProcessEnvironment& env, const QString& root) {
    const Where where{env, root};
    const QString asked = env.value(QStringLiteral("SDL_AUDIODRIVER")).trimmed();
    QStringList names;
    if (!asked.isEmpty()) {
        names = asked.split(u',', Qt::SkipEmptyParts);
    } else {
        for (const Driver& d : kDrivers) names << QString::fromLatin1(d.name);
    }
    QStringList missing;
    for (QString name : names) {
        // Splitting "pipewire, alsa" leaves a blank before "alsa".
        name = name.trimmed().toLower();
        if (!asked.isEmpty() && (name == u"dummy" || name == u"disk"))
            return {true, QStringLiteral("SDL_AUDIODRIVER=%1").arg(asked)};
        const Driver* driver = nullptr;
        for (const Driver& d : kDrivers) {
            if (name == QLatin1String(d.name)) driver = &d;
        }
        if (!driver) {
            // An unknown name does not end the search; later names may still be found.
            missing << name + QStringLiteral(" (no such driver)");
            continue;
        }
        const QString found = driver->find(where);
        if (!found.isEmpty()) return {true, name + QStringLiteral(": ") + found};
        missing << name;
    }
    return {false, QStringLiteral("no audio output: no sound server's socket and no playback device for %1")
                       .arg(missing.join(QStringLiteral(", ")))};
}

}  // namespace announce
