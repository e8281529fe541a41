// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the audio back end would find an output to play on, told without
// loading the sound module: from SDL's driver choice in the environment and
// the sockets of the sound servers and the device files its drivers open
// (PulseAudio, PipeWire, ALSA, sndio, OSS). A program that has just started
// can ask it at no cost; the device itself is opened at the first sound.
//
// SDL_AUDIODRIVER naming "dummy" or "disk" counts as an output: it was asked
// for (headless runs and tests). SDL's own choice falling back to the dummy
// driver, which the back end does to keep the timing of waiting sounds, does
// not: nothing would be heard.
#include <QProcessEnvironment>
#include <QString>

namespace announce {

struct AudioOutputProbe {
    bool found = false;
    QString why;  // what was looked for and not found, or what was found
};

// root: where the system's folders (/dev, /run, /etc, /tmp) are looked for; a
// test gives a folder of its own. The user's folders come from env.
AudioOutputProbe probeAudioOutput(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                  const QString& root = QStringLiteral("/"));

}  // namespace announce
