// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/mdlSndAPI.h"

#include <QFileInfo>

#include "announce/SoundModule.h"
#include "platform/events.h"

namespace mdlSndAPI {
namespace {

constexpr int kChannels = announce::SoundChannels::kChannels;

// "S1".."S4" to mixer channel 0..3; -1 for any other text.
int channelIndex(const QString& suffix) {
    static const QString names[] = {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"),
                                    QStringLiteral("S4")};
    for (int i = 0; i < kChannels; ++i) {
        if (suffix.compare(names[i], Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Trims spaces only, as the ending test asks (not tabs or other white space).
QString trimSpaces(QString text) {
    while (text.startsWith(u' ')) text.remove(0, 1);
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

}  // namespace

void PlaySoundFile(const QString& path, const QString& channel, int16_t wait, int16_t pauseMs) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    const int c = channelIndex(channel);
    if (c < 0) return;
    // No module, no sound: as when no device works.
    announce::SoundModule* module = announce::soundModule();
    if (!module) return;
    announce::SoundChannels& backend = module->channels();
    backend.close(c);

    const QString ending = trimSpaces(path.right(3).toUpper());
    announce::SoundKind kind;
    if (ending == QLatin1String("WAV"))
        kind = announce::SoundKind::Wave;
    else if (ending == QLatin1String("MID"))
        kind = announce::SoundKind::Midi;
    else
        return;

    // A file that cannot be decoded leaves the channel closed, and a channel opened
    // again while this file decoded holds that other sound: no play then.
    const bool opened = backend.open(c, path, kind);
    if (wait != 0) {
        if (opened) backend.playAndWait(c);
        platform::pauseMs(pauseMs);
    } else {
        if (opened) {
            backend.stop(c);
            backend.play(c);
        }
        platform::yieldProcessor();
    }
}

void CloseAllSounds() {
    // Before the first sound the module is not loaded: nothing plays.
    announce::SoundModule* module = announce::loadedSoundModule();
    if (!module) return;
    for (int c = 0; c < kChannels; ++c) module->channels().close(c);
}

}  // namespace mdlSndAPI
