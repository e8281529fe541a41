// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/devlog.h"

namespace platform {

// Debug is the only level these categories write at; QtInfoMsg as the threshold
// keeps it off until a logging rule turns it on.
Q_LOGGING_CATEGORY(logSound, "k72.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(logSpeech, "k72.speech", QtInfoMsg)
Q_LOGGING_CATEGORY(logPlugin, "k72.plugin", QtInfoMsg)
Q_LOGGING_CATEGORY(logSettings, "k72.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(logFiles, "k72.files", QtInfoMsg)

}  // namespace platform
