// SPDX-License-Identifier: GPL-3.0-or-later
// The default speech back end on the audio back end's speech channel: made from the
// engines found in the background, not made without an audio output, silent within
// 50 ms of a stop, and showing the voice adjustment dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "announce/AudioBackend.h"
#include "announce/SpeechAudioOutput.h"
#include "announce/SpeechBackend.h"
#include "announce/SpeechDialog.h"
#include "soundfixtures.h"
#include "speechfakes.h"
#include "testsupport.h"

using namespace announce;
using speechtest::ToneEngine;
using speechtest::waitFor;

namespace {

// The engines looked for on a thread of their own serve the next default
// back end, as the engines it would find itself; the one after looks again.
TEST(DefaultSpeech, EnginesFoundInTheBackgroundServeTheNextBackEnd) {
    SpeechAudioOutput output;
    const bool installed = SpeechBackend::create(output, SpeechBackend::defaultEngines()) != nullptr;
    findDefaultSpeechEnginesInBackground();
    EXPECT_EQ(createDefaultSpeech() != nullptr, installed);
    EXPECT_EQ(createDefaultSpeech() != nullptr, installed);
}

// "調整" on the default back end shows the voice adjustment dialog, with the title and owner asked for.
TEST(DefaultSpeech, ShowsTheVoiceAdjustmentDialog) {
    const std::unique_ptr<SpeechComponent> speech = createDefaultSpeech();
    if (!speech) GTEST_SKIP() << "no speech engine installed (tools/setup.sh installs them)";
    QWidget owner;
    owner.show();
    QString title;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<SpeechDialog*>(w);
            if (!d || !d->isVisible()) continue;
            title = d->windowTitle();
            parent = d->parentWidget();
            d->reject();
        }
    });
    speech->showAdjustmentDialog(&owner, "音声の調節");
    EXPECT_EQ(title, QString("音声の調節"));
    EXPECT_EQ(parent, &owner);
}

// The default back end is not made when no audio output would be heard:
// SDL asked for a driver that is not there (the tests run with the dummy
// driver asked for, which counts as an output).
TEST(DefaultSpeech, NotMadeWithoutAnAudioOutput) {
    SpeechAudioOutput output;
    if (!SpeechBackend::create(output, SpeechBackend::defaultEngines()))
        GTEST_SKIP() << "no speech engine installed (tools/setup.sh installs them)";
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "nosuch");
    EXPECT_FALSE(output.ready());
    EXPECT_EQ(createDefaultSpeech(), nullptr);
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_TRUE(output.ready());
    EXPECT_NE(createDefaultSpeech(), nullptr);
}

// On the real speech channel, with the tone engine and with the installed
// engines: the mix falls silent within 50 ms of the stop.
class SpeechChannel : public ::testing::TestWithParam<bool> {};

TEST_P(SpeechChannel, StopSilencesTheMixWithin50Ms) {
    const bool real = GetParam();
    auto& audio = AudioBackend::instance();
    ASSERT_TRUE(audio.ensureDevice());
    soundtest::MixRecorder rec;
    SpeechAudioOutput output;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    if (real)
        engines = SpeechBackend::defaultEngines();
    else
        engines.push_back(std::make_unique<ToneEngine>("tone"));
    testsupport::TempDir dir;
    auto speech = SpeechBackend::create(output, std::move(engines), dir.path() + "/s.ini");
    if (!speech && real) GTEST_SKIP() << "no speech engine installed (tools/setup.sh installs them)";
    ASSERT_TRUE(speech);
    const int64_t start = rec.frames();
    speech->speak(u"長い長い放送の文です。"_qs);  // over a second of sound
    ASSERT_TRUE(waitFor([&] { return rec.firstAbove(start, 3000) >= 0; }));
    const int64_t heard = rec.firstAbove(start, 3000);
    ASSERT_TRUE(rec.waitUntil(heard + rec.msToFrames(200)));
    const int64_t stopAt = rec.frames();
    speech->stop();
    ASSERT_TRUE(rec.waitUntil(stopAt + rec.msToFrames(400)));
    EXPECT_GT(rec.peak(heard + rec.msToFrames(20), heard + rec.msToFrames(180)), 3000) << "speech was heard";
    EXPECT_LT(rec.peak(stopAt + rec.msToFrames(50), stopAt + rec.msToFrames(400)), 50)
        << "speech still in the mix 50 ms after the stop";
}

INSTANTIATE_TEST_SUITE_P(Speech, SpeechChannel, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "InstalledEngine" : "Tone"); });

}  // namespace
