// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the timing of a Standard MIDI File without playing it: how long the
// file plays, from its tempo map and the last event of its longest track. This
// bounds the rendering before it starts. A track whose declared length runs
// past the end of the file is read as far as it is held.
#include <QByteArray>
#include <optional>

namespace announce {

// Seconds from the start to the last event (an end-of-track included); empty
// when the bytes are no MIDI file (no header, no time division, no track).
std::optional<double> midiPlaySeconds(const QByteArray& bytes);

}  // namespace announce
