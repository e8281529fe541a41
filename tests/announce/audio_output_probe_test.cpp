// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an audio output is there to play on, told from the environment and
// the files of the sound servers and devices, in a folder standing for the system's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "announce/AudioOutputProbe.h"
#include "testsupport.h"

using namespace announce;

namespace {

struct Case {
    const char* what;
    QStringList files;  // made under the root (system folders) or under "user" (the run-time folder)
    QStringList env;    // NAME=value; XDG_RUNTIME_DIR and HOME are the "user" folder unless given
    bool found;
};

TEST(AudioOutputProbe, FoundOnlyWhereADriverHasSomethingToPlayOn) {
    const Case cases[] = {
        {"a machine without sound card or server", {}, {}, false},
        {"a sound card's playback device", {"dev/snd/pcmC0D0p", "dev/snd/controlC0"}, {}, true},
        {"a card that only records", {"dev/snd/pcmC0D0c", "dev/snd/controlC0", "dev/snd/timer"}, {}, false},
        {"a PulseAudio server of the user", {"user/pulse/native"}, {}, true},
        {"a PulseAudio server of the system", {"run/pulse/native"}, {}, true},
        {"a PipeWire server", {"user/pipewire-0"}, {}, true},
        {"a server named in the environment", {}, {"PULSE_SERVER=tcp:host"}, true},
        {"an ALSA configuration of the user's", {"user/.asoundrc"}, {}, true},
        {"an OSS device", {"dev/dsp"}, {}, true},
        {"the dummy driver asked for", {}, {"SDL_AUDIODRIVER=dummy"}, true},
        {"the disk driver asked for", {}, {"SDL_AUDIODRIVER=disk"}, true},
        {"ALSA asked for, with only a server there", {"user/pulse/native"}, {"SDL_AUDIODRIVER=alsa"}, false},
        {"one of two drivers asked for", {"user/pipewire-0"}, {"SDL_AUDIODRIVER=alsa,pipewire"}, true},
        {"a driver that does not exist", {"dev/snd/pcmC0D0p"}, {"SDL_AUDIODRIVER=nosuch"}, false},
        {"the server's socket in a run-time folder not ours",
         {"user/pulse/native"},
         {"XDG_RUNTIME_DIR=/nonexistent"},
         false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const QString root = dir.path() + "/root", user = dir.path() + "/root/user";
        QDir().mkpath(user);
        for (const QString& f : c.files) {
            const QString path = root + '/' + f;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile(path).open(QIODevice::WriteOnly);
        }
        QProcessEnvironment env;
        env.insert("XDG_RUNTIME_DIR", user);
        env.insert("HOME", user);
        for (const QString& e : c.env) env.insert(e.section('=', 0, 0), e.section('=', 1));
        const AudioOutputProbe probe = probeAudioOutput(env, root);
        EXPECT_EQ(probe.found, c.found) << c.what << ": " << probe.why.toStdString();
        EXPECT_FALSE(probe.why.isEmpty()) << c.what;
    }
}

}  // namespace
