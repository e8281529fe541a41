// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MeCab's word boundaries, for cutting announcements into phrases between words (WordEnds,
// SpeechText.h). A unit of its own, on MeCab and Qt Core alone: the program reaches it
// through the sound module only, the hy3 tool links it directly.
#include <QList>
#include <QString>
#include <memory>

namespace MeCab {
class Model;
}

namespace announce {

// A MeCab model of the dictionary folder, null when it has no dictionary or cannot be read.
// The dictionary is given explicitly and no resource file is read, so that a system-wide
// setting cannot swap in a dictionary of another layout. The caller deletes it.
MeCab::Model* openMecabModel(const QString& dictionary);

class MecabWords {
public:
    static constexpr const char* kDefaultDictionary = "/var/lib/mecab/dic/ipadic-utf8";

    explicit MecabWords(const QString& dictionary = QString::fromLatin1(kDefaultDictionary));
    ~MecabWords();
    MecabWords(const MecabWords&) = delete;
    MecabWords& operator=(const MecabWords&) = delete;

    // The dictionary could be read.
    bool ready() const;
    // Where MeCab ends each word of text (character positions, ascending); empty without a
    // dictionary. Safe to call from several threads.
    QList<qsizetype> wordEnds(const QString& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace announce
