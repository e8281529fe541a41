// SPDX-License-Identifier: GPL-3.0-or-later
// The speech back end: phrases made in the background and played in order on
// the speech output, stop at once, its creation rule, its settings file and the
// adjustment dialog the windows give it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <mutex>

#include "announce/MecabEspeakEngine.h"
#include "announce/OpenJTalkEngine.h"
#include "announce/SpeechBackend.h"
#include "logcapture.h"
#include "speechfakes.h"
#include "testsupport.h"

using namespace announce;
using speechtest::FakeOutput;
using speechtest::ToneEngine;
using speechtest::waitFor;

namespace {

// Waits until no phrase is being made and every one made has reached the back end: what
// could still happen to the speech has happened.
::testing::AssertionResult settled(SpeechBackend& speech) {
    if (!waitFor([&] { return !speech.making(); })) return ::testing::AssertionFailure() << "phrases still being made";
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

// Each test holds its back end in a local variable, so it is destroyed before the fixture's out
// and dir, which it uses until its end. The pointer engine looks into a ToneEngine the back end
// owns and may be read only while that back end lives.
class SpeechBackendTest : public ::testing::Test {
protected:
    // Makes a back end with a single ToneEngine that sleeps delayMs for each phrase. The settings
    // path is the same at every call, so a second make in one test starts from what the first one
    // kept there.
    std::unique_ptr<SpeechBackend> make(int delayMs = 0) {
        std::vector<std::unique_ptr<SpeechEngine>> engines;
        auto e = std::make_unique<ToneEngine>("tone", delayMs);
        // Must be taken before the move below, which leaves e empty.
        engine = e.get();
        engines.push_back(std::move(e));
        return SpeechBackend::create(out, std::move(engines), dir.path() + "/speech.ini");
    }
    testsupport::TempDir dir;
    FakeOutput out;
    ToneEngine* engine = nullptr;
};

TEST_F(SpeechBackendTest, CreationFailsWithoutAnEngineThatSpeaksOrWithoutADevice) {
    std::vector<std::unique_ptr<SpeechEngine>> none;
    EXPECT_EQ(SpeechBackend::create(out, std::move(none), dir.path() + "/s.ini"), nullptr);
    std::vector<std::unique_ptr<SpeechEngine>> mute;
    auto e = std::make_unique<ToneEngine>("mute");
    e->canSpeak = false;
    mute.push_back(std::move(e));
    testsupport::LogCapture log;
    EXPECT_EQ(SpeechBackend::create(out, std::move(mute), dir.path() + "/s.ini"), nullptr);
    EXPECT_TRUE(log.has("k72.speech", {"no speech engine", "mute"}));
    out.hasDevice = false;
    EXPECT_EQ(make(), nullptr);
    out.hasDevice = true;
    EXPECT_NE(make(), nullptr);
}

TEST_F(SpeechBackendTest, AnEngineThatCannotSpeakIsPassedOverForTheNext) {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    // No program lies at this path, so the engine lists no voice. It stands first in the list to
    // show that the order alone does not decide.
    engines.push_back(std::make_unique<OpenJTalkEngine>("/nonexistent/open_jtalk"));
    engines.push_back(std::make_unique<ToneEngine>("fallback"));
    auto speech = SpeechBackend::create(out, std::move(engines), dir.path() + "/s.ini");
    ASSERT_TRUE(speech);
    SpeechSettings wantsMissing;
    // The kept settings may name an engine that cannot speak here; engineFor then answers with one
    // that can instead of null.
    wantsMissing.engine = "openjtalk";
    ASSERT_NE(speech->engineFor(wantsMissing), nullptr);
    EXPECT_EQ(speech->engineFor(wantsMissing)->id(), QString("fallback"));
}

TEST_F(SpeechBackendTest, SpeakReturnsAtOnceAndPlaysThePhrasesInOrder) {
    auto speech = make(50);
    ASSERT_TRUE(speech);
    speech->speak(u"次は、市役所前です。"_qs);
    EXPECT_EQ(speech->status(), SpeechBackend::kStatusSpeaking);
    EXPECT_TRUE(out.played.isEmpty()) << "speak must not wait for the synthesis";
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    WavData first;
    ASSERT_TRUE(parseWav(out.played[0], first));
    EXPECT_EQ(first.samples.size(), size_t(22050 * 3 / 10)) << "the first phrase 次は、 (3 characters)";
    // The second phrase waits for the first to end: made, and not handed over.
    ASSERT_TRUE(waitFor([&] { return speech->phrasesWaiting() == 1; }));
    EXPECT_EQ(out.played.size(), 1);
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 2; }));
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return !speech->speaking(); }));
    EXPECT_EQ(out.played.size(), 2);
}

TEST_F(SpeechBackendTest, StopSilencesAndDropsThePhrasesStillBeingMade) {
    auto speech = make(30);
    ASSERT_TRUE(speech);
    speech->speak(u"一つ目、二つ目、三つ目、四つ目、五つ目。"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    const int stopsBefore = out.stops;
    speech->stop();
    EXPECT_EQ(out.stops, stopsBefore + 1);
    EXPECT_FALSE(out.playing());
    EXPECT_FALSE(speech->speaking());
    ASSERT_TRUE(settled(*speech));
    EXPECT_EQ(out.played.size(), 1) << "nothing of the stopped speech is played later";
}

TEST_F(SpeechBackendTest, ASecondSpeakReplacesTheFirst) {
    auto speech = make(20);
    ASSERT_TRUE(speech);
    speech->speak(u"最初の放送です。続きです。"_qs);
    speech->speak(u"次の放送。"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return !speech->speaking(); }));
    ASSERT_TRUE(settled(*speech));
    ASSERT_EQ(out.played.size(), 1);
    WavData w;
    ASSERT_TRUE(parseWav(out.played[0], w));
    EXPECT_EQ(w.samples.size(), size_t(22050 * 5 / 10)) << "only 次の放送。 is heard";
}

TEST_F(SpeechBackendTest, AHugeAnnouncementIsMadeOnlyAFewPhrasesAhead) {
    auto speech = make();
    ASSERT_TRUE(speech);
    QString text;
    for (int i = 0; i < 200; ++i) text += u"放送、"_qs;
    speech->speak(text);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    ASSERT_TRUE(settled(*speech));
    const auto made = [&] {
        std::lock_guard lock(engine->m);
        return engine->made.count(u"放送、"_qs);
    };
    EXPECT_LE(made(), 6) << "waves are not made far ahead of what is heard";
    // Failed phrases in the middle do not stall the rest.
    speech->speak(u"一、××、××、××、××、××、××、二。"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 2; }));
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 3; }));
    out.isPlaying = false;
    EXPECT_TRUE(waitFor([&] { return !speech->speaking(); }));
}

// An announcement as long as its file allows is prepared a piece at a time as its phrases
// are needed: speak() reads a bounded part of the text, and hearing a part of it reads
// little beyond that part. The phrases heard are those of the whole text prepared at once.
TEST_F(SpeechBackendTest, ALongAnnouncementIsPreparedAPieceAtATime) {
    auto speech = make();
    ASSERT_TRUE(speech);
    speech->readings().add(u"お降りの方"_qs, u"おおりのかた"_qs);
    speech->readings().add(u"です。お"_qs, u"です、お"_qs);  // across a "。": no piece ends inside it
    QString part;
    for (int i = 0; part.size() < 3 * PhraseSource::kPieceLength; ++i)
        part += u"次は、%1番、市役所前です。お降りの方は1,000円を\r\nお支払いください。"_qs.arg(i);
    part += u"\n"_qs;
    const QStringList expected = splitPhrases(prepareForSpeech(part, speech->readings()));
    speech->speak(part.repeated(100));
    EXPECT_LE(speech->preparedLength(), 2 * PhraseSource::kPieceLength) << "before speak() returns";
    for (qsizetype heard = 0; heard < expected.size(); ++heard) {
        ASSERT_TRUE(waitFor([&] { return out.played.size() > heard; })) << heard;
        WavData w;
        ASSERT_TRUE(parseWav(out.played[heard], w));
        ASSERT_EQ(w.samples.size(), size_t(2205 * expected[heard].size()))
            << "phrase " << heard << " is not " << expected[heard].toStdString();
        out.isPlaying = false;
    }
    EXPECT_LE(speech->preparedLength(), part.size() + 2 * PhraseSource::kPieceLength);
    std::lock_guard lock(engine->m);
    const QSet<QString> phrases(expected.begin(), expected.end());
    for (const QString& made : engine->made) EXPECT_TRUE(phrases.contains(made)) << made.toStdString();
}

TEST_F(SpeechBackendTest, EventsWhileTheOutputTakesAWaveHandItNothingMore) {
    auto speech = make(40);
    ASSERT_TRUE(speech);
    // While the output takes a wave, events run, as a long wave's decoding runs
    // them: the phrases made meanwhile arrive then.
    out.duringPlay = [] {
        for (int i = 0; i < 4; ++i) {
            QThread::msleep(20);
            QCoreApplication::processEvents();
        }
    };
    speech->speak(u"一つ目、二つ目、三つ目、四つ目、五つ目、六つ目。"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    out.isPlaying = false;  // the first ends at once: the next ones are still being made
    ASSERT_TRUE(waitFor([&] { return out.played.size() >= 2; }));
    ASSERT_TRUE(settled(*speech));
    EXPECT_EQ(out.maxDepth, 1) << "the output was handed a phrase while it took another";
    EXPECT_EQ(out.played.size(), 2);
    // A stop while the output takes the wave: nothing more is played afterwards.
    out.duringPlay = [&] { speech->stop(); };
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 3; }));
    out.duringPlay = nullptr;
    out.isPlaying = false;
    ASSERT_TRUE(settled(*speech));
    EXPECT_EQ(out.played.size(), 3);
    EXPECT_FALSE(speech->speaking());
}

// A long text without a pause: the first phrase made is cut where a word ends
// (MeCab in the sound module), within kFirstPhraseMax characters.
TEST_F(SpeechBackendTest, ALongTextWithoutPausesStartsWithAPhraseCutBetweenWords) {
    if (!QFileInfo::exists(QString(MecabEspeakEngine::kDefaultDictionary) + "/sys.dic"))
        GTEST_SKIP() << "mecab-ipadic-utf8 is not installed";
    auto speech = make();
    ASSERT_TRUE(speech);
    // MeCab: こんど|つぎ|は|し|やくしょ|まえ|です|お|おり|の|かた|は|お|ちかく|のぼ|た|んで|おしらせ|ください|つぎ|...
    // With a limit of 20 the 20th character lies inside かた: the cut falls after の, the 19th.
    static_assert(kFirstPhraseMax == 20);
    const QString text =
        u"こんど"_qs + u"つぎはしやくしょまえですおおりのかたはおちかくのぼたんでおしらせください"_qs.repeated(40);
    speech->speak(text);
    ASSERT_TRUE(waitFor([&] { return !out.played.isEmpty(); }));
    std::lock_guard lock(engine->m);
    const QString first = engine->made.value(0);
    EXPECT_EQ(first, u"こんどつぎはしやくしょまえですおおりの"_qs) << first.toStdString();
}

// A phrase the engine does not finish in time is stopped, said in the developer log, and
// passed over: the phrases after it are spoken.
TEST_F(SpeechBackendTest, APhraseThatTimesOutIsLoggedAndTheRestSpoken) {
    // A stand-in Open JTalk that hangs on a phrase holding 遅 and gives a wave for any other.
    const QString wave = dir.write("tone.wav", soundtest::toneWav(1000, 100));
    QFile script(dir.path() + "/open_jtalk");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nline=$(cat)\ncase \"$line\" in *\xe9\x81\x85*) exec sleep 60;; esac\nexec cat '" +
                 QFile::encodeName(wave) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(dir.path()).mkpath("dic");
    dir.write("dic/sys.dic", {});
    QDir(dir.path()).mkpath("voices");
    dir.write("voices/v.htsvoice", "not a voice");
    auto openJTalk =
        std::make_unique<OpenJTalkEngine>(script.fileName(), dir.path() + "/dic", QStringList{dir.path() + "/voices"});
    openJTalk->setTimeoutMs(2000);  // far beyond what the others take, also on a busy machine
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::move(openJTalk));
    auto speech = SpeechBackend::create(out, std::move(engines), dir.path() + "/speech.ini");
    ASSERT_TRUE(speech);
    speech->readings() = ReadingTable();
    testsupport::LogCapture log;
    speech->speak(u"次は、遅い便、市役所前です。"_qs);
    ASSERT_TRUE(waitFor(
        [&] {
            out.isPlaying = false;
            return !speech->speaking();
        },
        30000));
    EXPECT_EQ(out.played.size(), 2) << "次は、 and 市役所前です。";
    EXPECT_TRUE(log.has("k72.speech", {"2000 ms", "遅い便、"}));
}

TEST_F(SpeechBackendTest, EmptyTextAndFailedPhrases) {
    auto speech = make();
    ASSERT_TRUE(speech);
    speech->speak(QString());
    EXPECT_EQ(speech->status(), SpeechBackend::kStatusNothing);
    EXPECT_FALSE(speech->speaking());
    speech->speak(u"××、聞こえる。"_qs);  // the first phrase cannot be made: passed over
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    out.isPlaying = false;
    ASSERT_TRUE(waitFor([&] { return !speech->speaking(); }));
    // The failed phrase yields an empty wave, which must not reach the output as an entry of its
    // own.
    EXPECT_EQ(out.played.size(), 1);
}

TEST_F(SpeechBackendTest, TheReadingTableAndDigitsApplyBeforeTheEngine) {
    auto speech = make();
    ASSERT_TRUE(speech);
    speech->readings().add(u"お降りの方"_qs, u"おおりのかた"_qs);
    speech->speak(u"お降りの方は3番へ"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    std::lock_guard lock(engine->m);
    EXPECT_TRUE(engine->made.contains(u"オオリのカタは3番へ"_qs)) << engine->made.join(" | ").toStdString();
}

// The route folder's table (as hy3 gtfs writes it) comes after the program's own table
// and before the operator's: it wins over the first, the operator's wins over it.
TEST_F(SpeechBackendTest, TheRouteFoldersReadingsComeBetweenTheProgramsAndTheOperators) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir.path().toLocal8Bit());  // the operator's table of this test alone
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/K72";
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir(dir.path()).mkdir("route"));
    dir.write("route/readings.txt",
              "# readings of route R10\n東雲車庫\tしののめしゃこ\n柚木台\tゆのきだい\n"
              "前扉\tぜんぴ\n");
    {
        QFile op(config + "/readings.txt");
        ASSERT_TRUE(op.open(QIODevice::WriteOnly));
        op.write("柚木台,ゆぎだい\n");
    }
    auto speech = make();
    ASSERT_TRUE(speech);
    const auto spoken = [&](const QString& text) {
        {
            std::lock_guard lock(engine->m);
            engine->made.clear();
        }
        out.played.clear();
        speech->speak(text);
        EXPECT_TRUE(waitFor([&] { return out.played.size() == 1; }));
        out.isPlaying = false;
        EXPECT_TRUE(waitFor([&] { return !speech->speaking(); }));
        std::lock_guard lock(engine->m);
        return engine->made.join(QString());
    };
    EXPECT_EQ(spoken(u"東雲車庫"_qs), u"東雲車庫"_qs) << "no route folder yet";
    speech->setRouteFolder(dir.path() + "/route");
    EXPECT_EQ(spoken(u"東雲車庫"_qs), u"シののメシャコ"_qs);
    EXPECT_EQ(spoken(u"柚木台"_qs), u"ユギダイ"_qs) << "the operator's reading wins";
    EXPECT_EQ(spoken(u"前扉"_qs), u"ゼンピ"_qs) << "the route's reading wins over the program's";
    speech->setRouteFolder(dir.path() + "/elsewhere");
    EXPECT_EQ(spoken(u"東雲車庫"_qs), u"東雲車庫"_qs) << "another folder without a table";
    EXPECT_EQ(spoken(u"前扉"_qs), u"マエトビラ"_qs);
}

// The dialog is the windows': the back end shows the one it was given, with itself, the owner
// and the title of the request, and without one shows nothing.
TEST_F(SpeechBackendTest, TheAdjustmentRequestShowsTheDialogTheWindowsGave) {
    auto speech = make();
    ASSERT_TRUE(speech);
    speech->showAdjustmentDialog(nullptr, u"音声の調節"_qs);
    SpeechBackend* backend = nullptr;
    QWidget* owner = nullptr;
    QString title;
    speech->setAdjustmentDialog([&](SpeechBackend& b, QWidget* o, const QString& t) {
        backend = &b;
        owner = o;
        title = t;
    });
    auto* const someWindow = reinterpret_cast<QWidget*>(&out);  // only passed on, never used
    speech->showAdjustmentDialog(someWindow, u"音声の調節"_qs);
    EXPECT_EQ(backend, speech.get());
    EXPECT_EQ(owner, someWindow);
    EXPECT_EQ(title, u"音声の調節"_qs);
}

TEST_F(SpeechBackendTest, SettingsKeptInTheirFileAndDamagedFilesReadAsDefaults) {
    {
        // The inner block destroys this back end before the next is made, so the values read later
        // can only come from the file.
        auto speech = make();
        ASSERT_TRUE(speech);
        SpeechSettings s;
        s.engine = "tone";
        s.voice = "v2";
        s.speed = 400;  // clamped
        s.pitch = -3;
        s.volume = 40;
        speech->setSettings(s);
        EXPECT_EQ(out.volume, 40);
    }
    // This also points engine at the new ToneEngine; the one before belonged to the destroyed back
    // end.
    auto again = make();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->settings().voice, QString("v2"));
    EXPECT_EQ(again->settings().speed, SpeechSettings::kMaxSpeed);
    EXPECT_EQ(again->settings().pitch, -3);
    EXPECT_EQ(out.volume, 40) << "the kept volume is set on the output at creation";
    // The engine notes its settings only in synthesize, so something must be spoken before the
    // voice can be checked.
    again->speak(u"試験。"_qs);
    ASSERT_TRUE(waitFor([&] { return out.played.size() == 1; }));
    {
        std::lock_guard lock(engine->m);
        EXPECT_EQ(engine->used.voice, QString("v2"));
    }
    static const char kDamaged[] = "\xff\xfe[speech\nspeed=fast\npitch=99\n\0\0volume";
    // The length is given because the data holds zero bytes, where a plain C string would end; the
    // 1 taken off is the literal's own terminator.
    const QString damaged = dir.write("bad.ini", QByteArray(kDamaged, sizeof kDamaged - 1));
    const SpeechSettings d = loadSpeechSettings(damaged);
    EXPECT_EQ(d.speed, 100);
    EXPECT_LE(d.pitch, SpeechSettings::kMaxPitch);
    EXPECT_EQ(loadSpeechSettings(dir.path() + "/none.ini"), SpeechSettings());
}

}  // namespace
