// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders MIDI files to sound data with one long-lived FluidSynth synthesiser,
// so that a MIDI sound can be handed to the mixer like a wave file. The file's
// own timing is read first: one that plays longer than kMaxSoundSeconds is
// refused unrendered, and the rendering of any other stops at its last event
// plus the time its notes may take to die away.
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "announce/WaveDecoder.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace announce {

class MidiRenderer {
public:
    // The General MIDI soundfont of Debian's timgm6mb-soundfont.
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // Rendered at most after the file's last event: releases and reverb ringing on.
    static constexpr int kRingOutMs = 3000;
    // MIDI files are small; a larger "MIDI" file is refused rather than read whole.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    MidiRenderer() = default;
    ~MidiRenderer();
    MidiRenderer(const MidiRenderer&) = delete;
    MidiRenderer& operator=(const MidiRenderer&) = delete;

    // Renders the file at path to interleaved 16-bit stereo at kMixRate, with
    // the trailing silence cut. Empty when the file is missing, is not a MIDI
    // file, cannot be parsed, plays too long, sounds nothing, no soundfont loads
    // or cancel became true meanwhile. Callable from any thread; one rendering
    // runs at a time.
    std::vector<int16_t> render(const QString& path, const std::atomic<bool>* cancel = nullptr,
                                DecodeWork* work = nullptr);

    // Drops the synthesiser and its soundfont (after a rendering under way).
    void release();

private:
    bool ensureSynth(int rate);
    void releaseLocked();

    std::mutex mutex_;

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    int rate_ = 0;
    bool soundFontFailed_ = false;
};

}  // namespace announce
