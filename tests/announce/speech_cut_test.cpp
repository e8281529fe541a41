// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements cut into phrases at the word ends of the real analyser (MeCab in the sound
// module), checked against word boundaries MeCab gives here on its own, in its word-split
// output: no cut falls inside a word, and a long text reaches the engine whole.
#include <gtest/gtest.h>
#include <mecab.h>

#include <QFileInfo>
#include <QSet>
#include <memory>

#include "announce/MecabEspeakEngine.h"
#include "announce/SoundModule.h"
#include "announce/SpeechBackend.h"
#include "speechfakes.h"
#include "testsupport.h"

using namespace announce;

namespace {

// A route bus announcement of 268 characters without a single pause.
const QString kNoPause =
    u"毎度ご乗車ありがとうございます次は市役所前です市役所前でお降りの方はお近くの降車ボタンでお知らせくださ"
    u"いバスが完全に停車してから席をお立ちくださいこのバスは中央病院前経由駅前行きです優先席付近では携帯電話の"
    u"電源をお切りくださいお年寄りや体の不自由な方に席をお譲りくださいお忘れ物のないようご注意くださいまた走行"
    u"中は危険ですので車内を移動なさらないようお願いいたします運賃は後払いです整理券をお取りくださいICカードを"
    u"ご利用のお客様は乗車時と降車時にカードをカードリーダーにタッチしてください千円札の両替ができますのでどう"
    u"ぞご利用ください"_qs;
// Past about 35 characters without a pause Open JTalk's timing breaks down.
constexpr qsizetype kMost = 30;

class SpeechCut : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dic = QString::fromLatin1(MecabEspeakEngine::kDefaultDictionary);
        if (!QFileInfo::exists(dic + "/sys.dic")) GTEST_SKIP() << "mecab-ipadic-utf8 is not installed";
        module = soundModule();
        ASSERT_TRUE(module);
        const QByteArray args = "-Owakati -r /dev/null -d " + dic.toLocal8Bit();
        tagger.reset(MeCab::createTagger(args.constData()));
        ASSERT_TRUE(tagger);
    }
    // The analyser under test: the one K72 cuts with.
    WordEnds analyser() const {
        return [m = module](const QString& t) { return m->wordEnds(t); };
    }
    // Where MeCab's words begin and end in text (which holds no blanks), from its word-split
    // output: the words separated by spaces.
    QSet<qsizetype> boundaries(const QString& text) const {
        const QByteArray utf8 = text.toUtf8();
        const QString split = QString::fromUtf8(tagger->parse(utf8.constData()));
        QSet<qsizetype> at{0};
        qsizetype position = 0;
        for (const QString& word : split.split(u' ', Qt::SkipEmptyParts)) {
            const QString w = word.trimmed();
            if (w.isEmpty()) continue;
            position += w.size();
            at << position;
        }
        EXPECT_EQ(position, text.size()) << "the word-split output covers the text";
        return at;
    }
    // Every cut between phrases, as positions of text; the phrases must cover it.
    static QList<qsizetype> cuts(const QString& text, const QStringList& phrases) {
        EXPECT_EQ(phrases.join(QString()), text);
        QList<qsizetype> at;
        qsizetype position = 0;
        for (const QString& p : phrases.mid(0, phrases.size() - 1)) at << (position += p.size());
        return at;
    }
    SoundModule* module = nullptr;
    std::unique_ptr<MeCab::Tagger> tagger;
};

TEST_F(SpeechCut, ALongTextWithoutPausesIsCutAtWordEndsIntoShortPhrases) {
    ASSERT_EQ(kNoPause.size(), 268);
    const QStringList phrases = splitPhrases(kNoPause, 12, analyser());
    EXPECT_LE(phrases[0].size(), kFirstPhraseMax);
    for (const QString& p : phrases) EXPECT_LE(p.size(), kMost) << p.toStdString();
    const QSet<qsizetype> words = boundaries(kNoPause);
    for (qsizetype cut : cuts(kNoPause, phrases))
        EXPECT_TRUE(words.contains(cut)) << "inside a word: " << kNoPause.left(cut).right(6).toStdString() << "|"
                                         << kNoPause.mid(cut, 6).toStdString();
    // The cuts the fixed length made before: お立ちく|ださい, 優先席付|近では.
    const QString joined = phrases.join(u'|');
    EXPECT_FALSE(joined.contains(u"お立ちく|"_qs) || joined.contains(u"優先席付|"_qs)) << joined.toStdString();
}

// The first phrase ends after a particle only where the particle is a word of its own.
TEST_F(SpeechCut, TheFirstPhraseEndsAfterAParticleOnlyWhereItIsAWord) {
    struct Case {
        QString text;
        QString first;
    };
    const Case cases[] = {
        {u"ゴセンエンサツリョウガエできます。"_qs, u"ゴセンエンサツリョウガエできます。"_qs},  // で of できます
        {u"ご乗車につき一枚ずつお取りください。"_qs, u"ご乗車につき一枚ずつお取りください。"_qs},  // に of につき
        {u"整理券は乗車口でお取りください。"_qs, u"整理券は"_qs},
        {u"バスが完全に停車してからお立ちください"_qs, u"バスが完全に"_qs},  // not after バス: too near the start
    };
    for (const Case& c : cases) {
        const QStringList phrases = splitPhrases(c.text, 12, analyser());
        EXPECT_EQ(phrases.value(0), c.first) << c.text.toStdString();
        const QSet<qsizetype> words = boundaries(c.text);
        for (qsizetype cut : cuts(c.text, phrases)) EXPECT_TRUE(words.contains(cut)) << c.text.toStdString();
    }
}

// Through the back end, with K72's own analyser: the whole text reaches the engine, in
// phrases of at most 30 characters.
TEST_F(SpeechCut, ALongAnnouncementReachesTheEngineWhole) {
    testsupport::TempDir dir;
    speechtest::FakeOutput out;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    auto tone = std::make_unique<speechtest::ToneEngine>("tone");
    speechtest::ToneEngine* engine = tone.get();
    engines.push_back(std::move(tone));
    auto speech = SpeechBackend::create(out, std::move(engines), dir.path() + "/speech.ini");
    ASSERT_TRUE(speech);
    speech->readings() = ReadingTable();  // the text as written, without the shipped readings
    speech->speak(kNoPause);
    ASSERT_TRUE(speechtest::waitFor([&] {
        out.isPlaying = false;
        return !speech->speaking();
    }));
    // The phrases are made side by side, so that they come to the engine in any order.
    std::lock_guard lock(engine->m);
    QStringList made = engine->made, expected = splitPhrases(kNoPause, 12, analyser());
    made.sort();
    expected.sort();
    EXPECT_EQ(made, expected);
    EXPECT_EQ(made.join(QString()).size(), kNoPause.size());
    for (const QString& p : made) EXPECT_LE(p.size(), kMost);
    EXPECT_EQ(out.played.size(), made.size());
}

}  // namespace
