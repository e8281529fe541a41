// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound playback on the four channels "S1" to "S4": wave and MIDI files, a new
// sound on a channel cutting off the one still playing there, sounds on
// different channels overlapping. A sound that cannot be played is not heard;
// nothing is reported.
#include <QString>
#include <cstdint>

namespace mdlSndAPI {

// Plays the file at path on the channel ("S1".."S4"). An empty path or a
// missing file leaves the channel as it is. Otherwise the channel is closed and
// the file is opened by the last three characters of its path ("WAV" wave,
// "MID" MIDI, any case; anything else leaves the channel closed). With wait
// non-zero the call returns when the sound has ended, then pauses pauseMs
// milliseconds; otherwise it returns at once while the sound plays on.
void PlaySoundFile(const QString& path, const QString& channel, int16_t wait, int16_t pauseMs);

// Closes the four channels, stopping whatever plays on them.
void CloseAllSounds();

}  // namespace mdlSndAPI
