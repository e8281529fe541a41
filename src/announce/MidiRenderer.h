#pragma once
// Renders MIDI files to sound data with one long-lived FluidSynth synthesiser,
// so that a MIDI sound can be handed to the mixer like a wave file.
#include <QString>
#include <cstdint>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace announce {

class MidiRenderer {
public:
    // The General MIDI soundfont of Debian's timgm6mb-soundfont.
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // Longest sound a file may render to; a hostile tempo or delta time stops here.
    static constexpr int kMaxSeconds = 600;

    MidiRenderer() = default;
    ~MidiRenderer();
    MidiRenderer(const MidiRenderer&) = delete;
    MidiRenderer& operator=(const MidiRenderer&) = delete;

    // Renders the file at path to interleaved 16-bit stereo at rate frames per
    // second, with the trailing silence cut. Empty when the file is missing, is
    // not a MIDI file, cannot be parsed, sounds nothing or no soundfont loads.
    std::vector<int16_t> render(const QString& path, int rate);

    // Drops the synthesiser and its soundfont.
    void release();

private:
    bool ensureSynth(int rate);

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    int rate_ = 0;
    bool soundFontFailed_ = false;
};

}  // namespace announce
