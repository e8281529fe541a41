// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The developer log: failures the program keeps silent by design (a sound module
// that did not load, no speech engine, a refused plug-in or settings file) and
// why. Every category is off by default; QT_LOGGING_RULES="k72.*.debug=true"
// turns them all on, "k72.plugin.debug=true" one of them. Messages go through
// qCDebug and Qt's message handler (standard error unless one is installed).
#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(logSound)     // k72.sound: the sound module and the audio device
Q_DECLARE_LOGGING_CATEGORY(logSpeech)    // k72.speech: speech engines and their data
Q_DECLARE_LOGGING_CATEGORY(logPlugin)    // k72.plugin: ticket plug-ins refused and why
Q_DECLARE_LOGGING_CATEGORY(logSettings)  // k72.settings: the settings file, where and why refused
Q_DECLARE_LOGGING_CATEGORY(logFiles)     // k72.files: other files refused (not regular, unreadable)

}  // namespace platform
