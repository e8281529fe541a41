#include "announce/SpeechAudioOutput.h"

#include "announce/SoundModule.h"

namespace announce {

bool SpeechAudioOutput::ready() { return soundModuleFound(); }

bool SpeechAudioOutput::play(const QByteArray& wav) {
    SoundModule* module = soundModule();
    if (!module) return false;
    // The volume set before the module was loaded is handed over with each phrase.
    module->channels().setSpeechVolume(volume_.load());
    return module->channels().playSpeech(wav);
}

void SpeechAudioOutput::stop() {
    if (SoundModule* module = loadedSoundModule()) module->channels().stopSpeech();
}

bool SpeechAudioOutput::playing() const {
    SoundModule* module = loadedSoundModule();
    return module && module->channels().speechPlaying();
}

void SpeechAudioOutput::setVolume(int percent) {
    volume_.store(percent);
    if (SoundModule* module = loadedSoundModule()) module->channels().setSpeechVolume(percent);
}

void SpeechAudioOutput::prepare() { soundModule(); }

std::unique_ptr<SpeechComponent> createDefaultSpeech() {
    static SpeechAudioOutput output;
    return SpeechBackend::create(output, SpeechBackend::defaultEngines());
}

}  // namespace announce
