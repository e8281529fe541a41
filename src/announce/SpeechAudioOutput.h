// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech output on the speech channel of the sound module's audio back
// end. It loads the module at the first phrase played; until then it loads
// nothing and opens no device.
#include <atomic>
#include <memory>

#include "announce/SpeechBackend.h"

namespace announce {

class SpeechAudioOutput : public SpeechOutput {
public:
    // The module is there to be loaded and an audio output to play on (see
    // AudioOutputProbe.h); neither is loaded or opened here. The device is
    // opened at the first phrase.
    bool ready() override;
    bool play(const QByteArray& wav) override;
    void stop() override;
    bool playing() const override;
    void setVolume(int percent) override;
    // Loads the module, so that the first phrase does not wait for it.
    void prepare() override;

private:
    std::atomic<int> volume_{100};
};

// The speech back end with the default engines on the audio back end's
// speech channel, and SpeechDialog as its adjustment dialog; null when speech
// cannot be had.
std::unique_ptr<SpeechComponent> createDefaultSpeech();

// Looks for the default engines' programs, dictionaries and voices on a
// thread of its own; the next createDefaultSpeech() takes what it found
// (waiting for it) instead of looking itself. Call it once the application
// object exists.
void findDefaultSpeechEnginesInBackground();

}  // namespace announce
