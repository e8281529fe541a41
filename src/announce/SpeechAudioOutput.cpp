#include "announce/SpeechAudioOutput.h"

namespace announce {

std::unique_ptr<SpeechComponent> createDefaultSpeech() {
    static SpeechAudioOutput output;
    return SpeechBackend::create(output, SpeechBackend::defaultEngines());
}

}  // namespace announce
