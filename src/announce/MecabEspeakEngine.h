// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-process fallback: MeCab gives each word's pronunciation in katakana
// (は as ワ, long vowels as ー), and espeak-ng's "ja" voice, which reads kana
// only, speaks it.
#include <QList>
#include <memory>

#include "announce/SpeechEngine.h"

namespace announce {

class MecabEspeakEngine : public SpeechEngine {
public:
    static constexpr const char* kDefaultDictionary = "/var/lib/mecab/dic/ipadic-utf8";
    static constexpr const char* kId = "mecab-espeak";
    static constexpr const char* kTitle = "MeCab + eSpeak NG";

    explicit MecabEspeakEngine(const QString& dictionary = QString::fromLatin1(kDefaultDictionary));
    ~MecabEspeakEngine() override;

    QString id() const override { return QString::fromLatin1(kId); }
    QString title() const override { return QString::fromLatin1(kTitle); }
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
