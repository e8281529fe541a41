// SPDX-License-Identifier: GPL-3.0-or-later
// The small INI files of the user's configuration folder on any bytes: the speech
// settings and the display scale read back within their ranges.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "announce/SpeechBackend.h"
#include "fuzzsupport.h"
#include "operation/DisplayScale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const QString speech = fuzz::scratchPath("speech.ini");
    fuzz::writeFile(speech, bytes);
    using announce::SpeechSettings;
    const SpeechSettings s = announce::loadSpeechSettings(speech);
    FUZZ_CHECK(s.speed >= SpeechSettings::kMinSpeed && s.speed <= SpeechSettings::kMaxSpeed);
    FUZZ_CHECK(s.pitch >= SpeechSettings::kMinPitch && s.pitch <= SpeechSettings::kMaxPitch);
    FUZZ_CHECK(s.volume >= SpeechSettings::kMinVolume && s.volume <= SpeechSettings::kMaxVolume);

    static const bool configured = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzz::scratchPath("config")));
        return QDir().mkpath(QFileInfo(k72::displaySettingsPath()).absolutePath());
    }();
    (void)configured;
    static const QString display = k72::displaySettingsPath();
    fuzz::writeFile(display, bytes);
    const int scale = k72::loadDisplayScale();
    FUZZ_CHECK(scale >= 1 && scale <= 4);
    return 0;
}
