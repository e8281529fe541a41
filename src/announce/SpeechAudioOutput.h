#pragma once
// The speech output on the audio back end's speech channel.
#include "announce/AudioBackend.h"
#include "announce/SpeechBackend.h"

#include <memory>

namespace announce {

class SpeechAudioOutput : public SpeechOutput {
public:
    explicit SpeechAudioOutput(AudioBackend& audio = AudioBackend::instance()) : audio_(audio) {}
    bool ready() override { return audio_.ensureDevice(); }
    bool play(const QByteArray& wav) override { return audio_.playSpeech(wav); }
    void stop() override { audio_.stopSpeech(); }
    bool playing() const override { return audio_.speechPlaying(); }
    void setVolume(int percent) override { audio_.setSpeechVolume(percent); }

private:
    AudioBackend& audio_;
};

// The speech back end with the default engines on the audio back end's
// speech channel; null when speech cannot be had.
std::unique_ptr<SpeechComponent> createDefaultSpeech();

}  // namespace announce
