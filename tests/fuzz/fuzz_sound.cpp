// SPDX-License-Identifier: GPL-3.0-or-later
// Wave and MIDI files of any bytes opened on a sound channel of the real back
// end (SDL's dummy driver): a file that cannot be decoded leaves the channel
// closed; one that opens has a length and closes cleanly.
#include "announce/AudioBackend.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init(false);
    announce::AudioBackend::instance().setPreferredDriver("dummy");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t choice = in.take<uint8_t>();
    const announce::SoundKind kind = choice & 1 ? announce::SoundKind::Midi : announce::SoundKind::Wave;
    const int channel = (choice >> 1) % announce::AudioBackend::kChannels;
    static const QString path = fuzz::scratchPath("sound");
    fuzz::writeFile(path, in.rest());

    announce::AudioBackend& audio = announce::AudioBackend::instance();
    const bool opened = audio.open(channel, path, kind);
    FUZZ_CHECK(audio.isOpen(channel) == opened);
    FUZZ_CHECK(audio.lengthMs(channel) >= 0);
    if (opened) {
        audio.play(channel);
        audio.stop(channel);
    }
    audio.close(channel);
    FUZZ_CHECK(!audio.isOpen(channel) && audio.lengthMs(channel) == 0);
    return 0;
}
