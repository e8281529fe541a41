// SPDX-License-Identifier: GPL-3.0-or-later
// What a speech engine hands back, on any bytes: a wave is read or refused, and trimming
// its silence never grows it or turns a wave into something else.
#include "announce/SpeechEngine.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int lead = in.take<uint16_t>() % 2000;
    const int tail = in.take<uint16_t>() % 2000;
    const QByteArray bytes = in.rest();

    announce::WavData wav;
    const bool parsed = announce::parseWav(bytes, wav);
    if (parsed) FUZZ_CHECK(wav.rate > 0 && wav.channels > 0 && qsizetype(wav.samples.size()) * 2 <= bytes.size());
    const QByteArray trimmed = announce::trimSilence(bytes, lead, tail);
    FUZZ_CHECK(trimmed.size() <= bytes.size());
    if (parsed && trimmed != bytes) {
        announce::WavData again;
        FUZZ_CHECK(announce::parseWav(trimmed, again));
        FUZZ_CHECK(again.rate == wav.rate && again.samples.size() <= wav.samples.size());
    }
    return 0;
}
