// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SpeechAudioOutput.h"

#include <future>

#include "announce/AudioOutputProbe.h"
#include "announce/SoundModule.h"
#include "announce/SpeechDialog.h"
#include "platform/devlog.h"

namespace announce {
namespace {

using Engines = std::vector<std::unique_ptr<SpeechEngine>>;

// The search started in the background leaves its result here for createDefaultSpeech(). The
// future has no lock of its own, so both functions belong on one thread.
std::future<Engines>& foundEngines() {
    static std::future<Engines> found;
    return found;
}

}  // namespace

bool SpeechAudioOutput::ready() {
    if (!soundModuleFound()) {
        qCDebug(platform::logSound) << "sound module not found; looked for" << soundModuleFiles();
        return false;
    }
    const AudioOutputProbe output = probeAudioOutput();
    if (!output.found) qCDebug(platform::logSound).noquote() << output.why << "- speech is unavailable";
    return output.found;
}

bool SpeechAudioOutput::play(const QByteArray& wav) {
    SoundModule* module = soundModule();
    // soundModule() does not retry a failed load, so every later phrase ends here too.
    if (!module) return false;
    // The volume set before the module was loaded is handed over with each phrase.
    module->channels().setSpeechVolume(volume_.load());
    return module->channels().playSpeech(wav);
}

void SpeechAudioOutput::stop() {
    // SpeechBackend stops before each announcement, even the first; that must not load the module.
    if (SoundModule* module = loadedSoundModule()) module->channels().stopSpeech();
}

bool SpeechAudioOutput::playing() const {
    SoundModule* module = loadedSoundModule();
    return module && module->channels().speechPlaying();
}

void SpeechAudioOutput::setVolume(int percent) {
    // Stored before the check: if the module is loaded just after it, play() still reads the new
    // volume.
    volume_.store(percent);
    if (SoundModule* module = loadedSoundModule()) module->channels().setSpeechVolume(percent);
}

// A phrase played meanwhile waits in soundModule() for this same load.
void SpeechAudioOutput::prepare() { soundModule(); }

std::unique_ptr<SpeechComponent> createDefaultSpeech() {
    // The back end keeps a reference to the output, so it has to outlive this call.
    static SpeechAudioOutput output;
    std::future<Engines>& found = foundEngines();
    // get() leaves the future invalid, so a second call looks for the engines itself.
    auto speech = SpeechBackend::create(output, found.valid() ? found.get() : SpeechBackend::defaultEngines());
    if (speech) speech->setAdjustmentDialog(showSpeechDialog);
    return speech;
}

void findDefaultSpeechEnginesInBackground() {
    std::future<Engines>& found = foundEngines();
    // A result not yet taken is kept; replacing a running search would block until it ended.
    if (!found.valid()) found = std::async(std::launch::async, [] { return SpeechBackend::defaultEngines(); });
}

}  // namespace announce
