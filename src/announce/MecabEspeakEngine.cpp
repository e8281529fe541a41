// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/MecabEspeakEngine.h"
#include "announce/MecabWords.h"

#include <espeak-ng/speak_lib.h>
#include <mecab.h>

#include <QFileInfo>
#include <algorithm>
#include <mutex>

#include "announce/SpeechText.h"

namespace announce {
namespace {

// espeak-ng keeps one global synthesiser: one caller at a time.
std::mutex& espeakMutex() {
    static std::mutex m;
    return m;
}

int espeakRate() {
    // Initialised once per process, and a failure stays 0 from then on. The initialiser takes
    // espeakMutex, which is not recursive, so a first call made with that mutex held would
    // deadlock.
    static int rate = [] {
        std::lock_guard lock(espeakMutex());
        // Synchronous output delivers samples to the callback instead of a sound device; on
        // success the result is the sample rate. DONT_EXIT makes missing data an error return
        // rather than the end of the program.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0) return 0;
        return espeak_SetVoiceByName("ja") == EE_OK ? r : 0;
    }();
    return rate;
}

// Receives the samples piece by piece and appends them to the vector that synthesize passed as
// user data. A null wav marks the end of the synthesis.
int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events && events->user_data) {
        auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;  // go on
}

bool isKana(QChar c) {
    // The upper bound takes in the long vowel mark ー (U+30FC), so that ラーメン counts as kana
    // throughout.
    const ushort u = c.unicode();
    return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FC);
}

}  // namespace

struct MecabEspeakEngine::Impl {
    MeCab::Model* model = nullptr;
    MeCab::Tagger* tagger = nullptr;
    mutable std::mutex mecab;
};

MecabEspeakEngine::MecabEspeakEngine(const QString& dictionary) : d(std::make_unique<Impl>()) {
    d->model = openMecabModel(dictionary);
    if (d->model) d->tagger = d->model->createTagger();
}

MecabEspeakEngine::~MecabEspeakEngine() {
    // The tagger was created from the model, so it goes first.
    delete d->tagger;
    delete d->model;
}

QStringList MecabEspeakEngine::voices() const {
    if (!d->tagger || espeakRate() <= 0) return {};
    return {QStringLiteral("ja")};
}

QString MecabEspeakEngine::reading(const QString& text) const {
    if (!d->tagger) return {};
    // MeCab gives digits no reading: numbers go in as kana, read with their counters.
    const QByteArray utf8 = readDigits(text, true).toUtf8();
    QString result;
    std::lock_guard lock(d->mecab);
    MeCab::Lattice* lattice = d->model->createLattice();
    lattice->set_sentence(utf8.constData());
    if (d->tagger->parse(lattice)) {
        for (const MeCab::Node* n = lattice->bos_node(); n; n = n->next) {
            if (n->stat == MECAB_BOS_NODE || n->stat == MECAB_EOS_NODE) continue;
            // The surface points into the sentence and has no terminator of its own, hence the
            // explicit length.
            const QString surface = QString::fromUtf8(n->surface, int(n->length));
            const QStringList f = QString::fromUtf8(n->feature).split(u',');
            // ipadic: part of speech, three subdivisions, conjugation type and
            // form, base form, reading, pronunciation.
            if (f.size() > 8 && f.at(8) != QStringLiteral("*")) {
                result += f.at(8);
            } else if (std::all_of(surface.begin(), surface.end(), isKana)) {
                // Unknown words carry too few fields for a pronunciation, but kana can be read as
                // written.
                result += toKatakana(surface);
            } else if (f.value(0) == QStringLiteral("記号")) {
                result += surface;
            }
            // An unknown word in kanji or letters has no reading: it is left out
            // rather than spelled as "Chinese letter".
        }
    }
    delete lattice;
    return result;
}

QByteArray MecabEspeakEngine::synthesize(const QString& text, const SpeechSettings& settings,
                                         const Cancelled& cancelled) const {
    // Must come before the lock below, which espeakRate takes itself at its first call.
    const int rate = espeakRate();
    if (rate <= 0 || !d->tagger) return {};
    const SpeechSettings s = settings.clamped();
    const QByteArray kana = toHiragana(reading(text)).toUtf8();
    if (kana.trimmed().isEmpty()) return {};
    std::vector<int16_t> samples;
    {
        std::lock_guard lock(espeakMutex());
        espeak_SetSynthCallback(collect);
        // The synthesiser's state is global to the process, so voice and parameters are set again
        // for each phrase under the lock.
        espeak_SetVoiceByName("ja");
        // Multiplying first keeps the fraction: speed 120 gives 180 words a minute, 75 gives 112.
        espeak_SetParameter(espeakRATE, 150 * s.speed / 100, 0);
        // Pitch 0 is the middle value 50, and 5 gives 70.
        espeak_SetParameter(espeakPITCH, std::clamp(50 + 4 * s.pitch, 0, 100), 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        // The size includes the terminating zero byte.
        const espeak_ERROR e = espeak_Synth(kana.constData(), size_t(kana.size()) + 1, 0, POS_CHARACTER, 0,
                                            espeakCHARS_UTF8, nullptr, &samples);
        if (e != EE_OK) return {};
        espeak_Synchronize();
    }
    // Cancellation is asked only after synthesis: it discards the samples and does not shorten the
    // work.
    if (samples.empty() || (cancelled && cancelled())) return {};
    return makeWav(samples.data(), samples.size(), rate);
}

}  // namespace announce
