// SPDX-License-Identifier: GPL-3.0-or-later
// The real engines: each makes the sample sentences into waves of plausible
// length and loudness, and reads them as a Japanese speaker would.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

#include "announce/LazyMecabEspeakEngine.h"
#include "announce/MecabEspeakEngine.h"
#include "announce/OpenJTalkEngine.h"
#include "announce/SpeechText.h"
#include "logcapture.h"

using namespace announce;

namespace {

// rms is in units of 16-bit samples, so its largest possible value is 32768.
struct Loudness {
    double seconds = 0;
    double rms = 0;
};

// A wave that cannot be parsed or holds no samples measures as zero in both fields, so a failed
// synthesis fails the lower bounds of the tests instead of dividing by zero.
Loudness measure(const QByteArray& wav) {
    WavData d;
    if (!parseWav(wav, d) || d.samples.empty()) return {};
    double sum = 0;
    // Summed as double: one square can reach 2 to the power of 30, so a few loud samples would
    // overflow an int.
    for (int16_t s : d.samples) sum += double(s) * s;
    return {double(d.samples.size()) / d.rate, std::sqrt(sum / double(d.samples.size()))};
}

// LazyMecabEspeak: the same engine as the program holds it, made in the sound module at its first use.
enum class Kind { OpenJTalk, MecabEspeak, LazyMecabEspeak };

std::unique_ptr<SpeechEngine> makeEngine(Kind k) {
    if (k == Kind::OpenJTalk) return std::make_unique<OpenJTalkEngine>();
    if (k == Kind::LazyMecabEspeak) return std::make_unique<LazyMecabEspeakEngine>();
    return std::make_unique<MecabEspeakEngine>();
}

// Why an engine cannot run here, empty when it can.
QString absence(Kind k) {
    // Checked from the program to its dictionary to its voices, so that the skip message names the
    // first thing to install.
    if (k == Kind::OpenJTalk) {
        if (QStandardPaths::findExecutable("open_jtalk").isEmpty()) return "open_jtalk is not installed";
        if (!QFileInfo::exists(QString(OpenJTalkEngine::kDefaultDictionary) + "/sys.dic"))
            return "open-jtalk-mecab-naist-jdic is not installed";
        if (OpenJTalkEngine().voices().isEmpty()) return "no HTS voice installed (tools/setup.sh fetches it)";
        return {};
    }
    // Serves both MecabEspeak kinds, as they need the same dictionary and voice.
    if (!QFileInfo::exists(QString(MecabEspeakEngine::kDefaultDictionary) + "/sys.dic"))
        return "mecab-ipadic-utf8 is not installed";
    if (MecabEspeakEngine().voices().isEmpty()) return "espeak-ng has no Japanese voice";
    return {};
}

class Engines : public ::testing::TestWithParam<Kind> {
protected:
    // A skip in SetUp also skips the test body, so the tests can use engine without a null check.
    void SetUp() override {
        const QString why = absence(GetParam());
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        engine = makeEngine(GetParam());
    }
    std::unique_ptr<SpeechEngine> engine;
};

TEST_P(Engines, SampleSentencesBecomeAudibleWavesOfPlausibleLength) {
    ReadingTable table;
    table.add(u"お降りの方"_qs, u"おおりのかた"_qs);
    for (const QString& text :
         {u"次は、市役所前です。"_qs, u"お降りの方はお知らせください。"_qs, u"運賃は230円です。"_qs}) {
        // For 次は、市役所前です。, 10 characters, the bounds come to more than 0.4 s and less than 5 s. The
        // extra second leaves room for short texts.
        const Loudness l = measure(engine->synthesize(prepareForSpeech(text, table), SpeechSettings()));
        // About 0.1 s per character at normal speed; generous bounds either side.
        EXPECT_GT(l.seconds, 0.04 * text.size()) << text.toStdString();
        EXPECT_LT(l.seconds, 0.4 * text.size() + 1) << text.toStdString();
        EXPECT_GT(l.rms, 300) << text.toStdString() << ": too quiet to be speech";
    }
    // Empty text gives no bytes at all, not a wave of silence.
    EXPECT_TRUE(engine->synthesize(QString(), SpeechSettings()).isEmpty());
}

TEST_P(Engines, ACancelledPhraseIsGivenUp) {
    EXPECT_TRUE(engine->synthesize(u"次は、市役所前です。"_qs, SpeechSettings(), [] { return true; }).isEmpty());
    // The same phrase with a callback that never cancels must give a wave; this shows that the
    // empty result above came from the cancelling.
    EXPECT_FALSE(engine->synthesize(u"次は、市役所前です。"_qs, SpeechSettings(), [] { return false; }).isEmpty());
}

// Seconds from the first sound to the last: what is heard once the silence
// at either end is trimmed, as the back end trims it.
double voicedSeconds(const QByteArray& wav) { return measure(trimSilence(wav, 0, 0)).seconds; }

TEST_P(Engines, HalfAndDoubleSpeedHalveAndDoubleTheVoicedDuration) {
    const QString text = u"次は、市役所前です。"_qs;
    SpeechSettings slow, normal, fast;
    slow.speed = 50;
    fast.speed = 200;
    const double a = voicedSeconds(engine->synthesize(text, slow));
    const double b = voicedSeconds(engine->synthesize(text, normal));
    const double c = voicedSeconds(engine->synthesize(text, fast));
    ASSERT_GT(c, 0.1);
    EXPECT_NEAR(a / b, 2.0, 0.35) << a << " s at 50, " << b << " s at 100";
    EXPECT_NEAR(b / c, 2.0, 0.35) << b << " s at 100, " << c << " s at 200";
}

TEST_P(Engines, ReadingsAreTheJapaneseReadings) {
    ReadingTable table;
    table.add(u"お降りの方"_qs, u"おおりのかた"_qs);
    // Katakana readings; long vowels may be written either way.
    const struct {
        const char16_t* text;
        const char16_t* reading;
    } cases[] = {
        {u"次は、市役所前です。", u"ツギワシヤクショマエデス"},
        {u"お降りの方はお知らせください。", u"オオリノカタワオシラセクダサイ"},
        {u"運賃は230円です。", u"ウンチンワニヒャクサンジュウエンデス"},
        {u"このバスは駅へ参ります。", u"コノバスワエキエマイリマス"},
        // Numbers before counters, as the reading pre-pass hands them on.
        {u"大人3人で1,200円です。", u"オトナサンニンデセンニヒャクエンデス"},
        {u"1日乗車券は4月9日まで。", u"イチニチジョウシャケンワシガツココノカマデ"},
        {u"1番のりばから1号車が出ます。", u"イチバンノリバカライチゴウシャガデマス"},
        {u"10系統は3丁目に止まります。", u"ジュッケイトウワサンチョウメニトマリマス"},
    };
    for (const auto& c : cases) {
        QString got = engine->reading(prepareForSpeech(QString::fromUtf16(c.text), table));
        got.remove(u'、').remove(u'。');
        QString want = QString::fromUtf16(c.reading);
        // A long o or u written with ー or ウ, a long e with ー or イ, and おお as オウ or
        // オオ, read alike.
        const auto longVowels = [](QString s) {
            static const QString oOrU = u"ウクスツヌフムユルグズヅブプュオコソトノホモヨロゴゾドボポョ"_qs;
            static const QString e = u"エケセテネヘメレゲゼデベペ"_qs;
            for (qsizetype i = 1; i < s.size(); ++i) {
                if (s[i] == u'ー' && oOrU.contains(s[i - 1])) s[i] = u'ウ';
                if (s[i] == u'ー' && e.contains(s[i - 1])) s[i] = u'イ';
            }
            return s.replace(u"オウ"_qs, u"オオ"_qs);
        };
        EXPECT_EQ(longVowels(got).toStdString(), longVowels(want).toStdString())
            << QString::fromUtf16(c.text).toStdString();
    }
}

// Indexed by the value of Kind, so the names must stay in the order of the enum. GoogleTest needs
// them unique and made of letters, digits and underscores.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    static const char* const names[] = {"OpenJTalk", "MecabEspeak", "LazyMecabEspeak"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Speech, Engines, ::testing::Values(Kind::OpenJTalk, Kind::MecabEspeak, Kind::LazyMecabEspeak),
                         kindName);

TEST(SpeechWave, SilenceAtEitherEndIsCutToItsMargins) {
    // At this rate 1 ms is 10 samples, which keeps the sums below simple.
    const int rate = 10000;
    std::vector<int16_t> samples(size_t(rate * 8 / 10), 0);  // 300 ms silence, 100 ms sound, 400 ms silence
    for (size_t i = 3000; i < 4000; ++i) samples[i] = int16_t(i % 2 ? 5000 : -5000);
    // If this sample counted as sound, the cut would begin near 10 ms instead of near 300 ms.
    samples[100] = 150;  // noise below the silence level
    WavData out;
    ASSERT_TRUE(parseWav(trimSilence(makeWav(samples.data(), samples.size(), rate), 10, 120), out));
    EXPECT_EQ(out.rate, rate);
    // 10 ms of margin, 100 ms of sound and 120 ms of margin: 2300 of the 8000 samples remain.
    EXPECT_EQ(out.samples.size(), size_t(100 + 1000 + 1200));
    // Sample 3000 is the first of the sound, and even positions hold -5000; after the cut it lies
    // at position 100.
    EXPECT_EQ(out.samples[100], -5000) << "the sound starts after the 10 ms margin";
    const std::vector<int16_t> quiet(500, 0);
    const QByteArray silent = makeWav(quiet.data(), quiet.size(), rate);
    EXPECT_EQ(trimSilence(silent, 10, 120), silent) << "a wave without sound stays as it is";
    // Bytes that are no wave come back unchanged too, so trimming never turns a result into
    // nothing.
    EXPECT_EQ(trimSilence("not a wave", 10, 120), QByteArray("not a wave"));
}

TEST(OpenJTalk, MissingProgramOrDictionaryGivesNoVoice) {
    testsupport::LogCapture log;
    EXPECT_TRUE(OpenJTalkEngine("/nonexistent/open_jtalk").voices().isEmpty());
    EXPECT_TRUE(OpenJTalkEngine({}, "/nonexistent/dic").voices().isEmpty());
    if (!QStandardPaths::findExecutable("open_jtalk").isEmpty()) {
        EXPECT_TRUE(log.has("k72.speech", {"/nonexistent/dic"})) << "what was looked for is in the developer log";
    }
    EXPECT_TRUE(log.has("k72.speech", {"/nonexistent/open_jtalk"}));
    EXPECT_TRUE(MecabEspeakEngine("/nonexistent/dic").voices().isEmpty());
    EXPECT_TRUE(MecabEspeakEngine("/nonexistent/dic").synthesize(u"次は"_qs, {}).isEmpty());
}

}  // namespace
