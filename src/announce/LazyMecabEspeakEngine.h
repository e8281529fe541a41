// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MeCab + eSpeak NG engine as the program holds it: whether it can speak
// is told from its files alone (MeCab's dictionary, espeak-ng's Japanese
// data, the sound module), and the engine itself, with MeCab's dictionary
// mapped and espeak-ng set up, is made in the sound module at its first
// phrase or reading.
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

#include "announce/MecabEspeakEngine.h"
#include "announce/SpeechEngine.h"

namespace announce {

// The same id, title and dictionary as the engine it stands for.
class LazyMecabEspeakEngine : public SpeechEngine {
public:
    // espeakData: espeak-ng's data folders to look for the Japanese voice in,
    // empty for $ESPEAK_DATA_PATH/espeak-ng-data and the installed library's.
    explicit LazyMecabEspeakEngine(QString dictionary = QString::fromLatin1(MecabEspeakEngine::kDefaultDictionary),
                                   QStringList espeakData = {});
    ~LazyMecabEspeakEngine() override;

    QString id() const override { return QString::fromLatin1(MecabEspeakEngine::kId); }
    QString title() const override { return QString::fromLatin1(MecabEspeakEngine::kTitle); }
    // {"ja"} while the files are there and the engine has not been made; then the engine's own answer.
    QStringList voices() const override;
    using SpeechEngine::synthesize;
    QByteArray synthesize(const QString& text, const SpeechSettings& settings,
                          const Cancelled& cancelled) const override;
    QString reading(const QString& text) const override;

    // Whether the engine has been made.
    bool made() const;

private:
    // The engine, made at the first call from any thread; null when the module cannot be loaded.
    const SpeechEngine* engine() const;

    QString dictionary_;
    bool filesFound_ = false;
    mutable std::once_flag once_;
    mutable std::unique_ptr<SpeechEngine> engine_;
    mutable std::atomic<bool> made_{false};
};

}  // namespace announce
