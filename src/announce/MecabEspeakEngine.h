#pragma once
// The in-process fallback: MeCab gives each word's pronunciation in katakana
// (は as ワ, long vowels as ー), and espeak-ng's "ja" voice, which reads kana
// only, speaks it.
#include <memory>

#include "announce/SpeechEngine.h"

namespace announce {

class MecabEspeakEngine : public SpeechEngine {
public:
    static constexpr const char* kDefaultDictionary = "/var/lib/mecab/dic/ipadic-utf8";

    explicit MecabEspeakEngine(const QString& dictionary = QString::fromLatin1(kDefaultDictionary));
    ~MecabEspeakEngine() override;

    QString id() const override { return QStringLiteral("mecab-espeak"); }
    QString title() const override { return QStringLiteral("MeCab + eSpeak NG"); }
    QStringList voices() const override;
    using SpeechEngine::synthesize;
    QByteArray synthesize(const QString& text, const SpeechSettings& settings,
                          const Cancelled& cancelled) const override;
    // The pronunciation MeCab gives, in katakana; punctuation kept.
    QString reading(const QString& text) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace announce
