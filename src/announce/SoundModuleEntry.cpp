// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the sound module (libk72_sound.so): the audio back end
// and the MeCab + espeak-ng engine behind the program's interfaces.
#include "announce/AudioBackend.h"
#include "announce/MecabEspeakEngine.h"
#include "announce/MecabWords.h"
#include "announce/SoundModule.h"

namespace {

class Module final : public announce::SoundModule {
public:
    announce::SoundChannels& channels() override { return announce::AudioBackend::instance(); }
    std::unique_ptr<announce::SpeechEngine> createMecabEspeakEngine(const QString& dictionary) override {
        return std::make_unique<announce::MecabEspeakEngine>(dictionary);
    }
    // MeCab maps its dictionary in well under a millisecond: made for each text, kept for none.
    QList<qsizetype> wordEnds(const QString& text) override { return announce::MecabWords().wordEnds(text); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) announce::SoundModule* k72_sound_module() {
    static Module module;
    return &module;
}
