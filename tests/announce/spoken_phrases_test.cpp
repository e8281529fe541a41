// SPDX-License-Identifier: GPL-3.0-or-later
// What Open JTalk speaks for real announcements, stop names, counters, dates,
// times and prices once they have been through the reading pre-pass with the
// shipped reading table, against how a native speaker says them
// (data/spoken_phrases.tsv). The pre-pass may mend what the dictionary misreads;
// it must never spoil what the dictionary reads right.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "announce/OpenJTalkEngine.h"
#include "announce/SpeechText.h"

using namespace announce;

namespace {

struct Phrase {
    QString text;
    QStringList spoken;  // every reading that is right
};

QList<Phrase> phrases() {
    QFile f(QStringLiteral(K72_SOURCE_DIR "/tests/announce/data/spoken_phrases.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Phrase> list;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 2) list.append({fields[0], fields[1].trimmed().split(u'|')});
    }
    return list;
}

// The vowel a katakana ends in, 0 for none (ン, ッ, ー and the like).
char16_t vowelOf(QChar c) {
    static const QString rows[] = {u"アカガサザタダナハバパマヤラワャァ"_qs, u"イキギシジチヂニヒビピミリィ"_qs,
                                   u"ウクグスズツヅヌフブプムユルュゥヴ"_qs, u"エケゲセゼテデネヘベペメレェ"_qs,
                                   u"オコゴソゾトドノホボポモヨロヲョォ"_qs};
    static const char16_t vowels[] = {u'ア', u'イ', u'ウ', u'エ', u'オ'};
    for (int r = 0; r < 5; ++r) {
        if (rows[r].contains(c)) return vowels[r];
    }
    return 0;
}

// Kana as heard: a long vowel written ー, ウ, イ or オ alike (ケー ケイ, トー トウ トオ),
// を as オ, and no pause marks or blanks.
QString folded(const QString& kana) {
    QString s;
    for (QChar c : kana) {
        if (c == u'、' || c == u'。' || c.isSpace()) continue;
        if (c == u'ヲ') c = u'オ';
        if (!s.isEmpty()) {
            const char16_t v = vowelOf(s.back());
            if (v == u'オ' && (c == u'ー' || c == u'オ'))
                c = u'ウ';
            else if (c == u'ー' && v)
                c = v == u'エ' ? u'イ' : QChar(v);
        }
        s += c;
    }
    return s;
}

bool spokenRight(const QString& reading, const Phrase& p) {
    for (const QString& s : p.spoken) {
        if (folded(reading) == folded(s)) return true;
    }
    return false;
}

class SpokenPhrases : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("open_jtalk")).isEmpty())
            GTEST_SKIP() << "open_jtalk is not installed";
        if (!QFileInfo::exists(QString::fromLatin1(OpenJTalkEngine::kDefaultDictionary) + QStringLiteral("/sys.dic")))
            GTEST_SKIP() << "open-jtalk-mecab-naist-jdic is not installed";
        if (engine.voices().isEmpty()) GTEST_SKIP() << "no HTS voice installed (tools/setup.sh fetches it)";
        ASSERT_TRUE(table.load(QStringLiteral(K72_SOURCE_DIR "/data/readings.txt")));
    }
    // What the engine speaks of the text as the program hands it over: the pre-pass,
    // then phrase by phrase.
    QString spokenByK72(const QString& text) const {
        QString r;
        PhraseSource source(text, table);
        while (!source.atEnd()) {
            for (const QString& phrase : source.next()) r += engine.reading(phrase);
        }
        return r;
    }
    OpenJTalkEngine engine;
    ReadingTable table;
};

TEST_F(SpokenPhrases, ThePrePassSpoilsNothingAndReadsNearlyAllAsSpoken) {
    const QList<Phrase> list = phrases();
    ASSERT_GE(list.size(), 150) << "the table of phrases is missing or short";
    int right = 0, plainRight = 0;
    QStringList wrong;
    for (const Phrase& p : list) {
        const QString plain = engine.reading(p.text);
        const QString k72 = spokenByK72(p.text);
        ASSERT_FALSE(plain.isEmpty()) << p.text.toStdString() << ": the engine gave no reading";
        const bool plainOk = spokenRight(plain, p), k72Ok = spokenRight(k72, p);
        plainRight += plainOk;
        right += k72Ok;
        if (plainOk && !k72Ok)
            ADD_FAILURE() << p.text.toStdString() << ": the dictionary reads " << plain.toStdString()
                          << ", the program makes it " << k72.toStdString();
        if (!k72Ok) wrong << p.text + u" → "_qs + k72 + u" (plain "_qs + plain + u")"_qs;
    }
    const double share = double(right) / list.size();
    std::cout << "spoken right: " << right << " of " << list.size() << " (plain Open JTalk " << plainRight << ")\n";
    for (const QString& w : wrong) std::cout << "  " << w.toStdString() << "\n";
    EXPECT_GE(share, 0.95) << right << " of " << list.size() << " read as spoken";
}

}  // namespace
