// SPDX-License-Identifier: GPL-3.0-or-later
// Sound channels heard through a tap on the final mix (SDL's dummy driver keeps
// real time without a sound card) and, once, through the disk driver's file.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "announce/AudioBackend.h"
#include "announce/mdlSndAPI.h"
#include "logcapture.h"
#include "soundfixtures.h"
#include "testsupport.h"

using announce::AudioBackend;
using soundtest::MixRecorder;

namespace {

constexpr double kA = 440, kB = 1000;
constexpr double kHeard = 3000;    // tone amplitude 12000: clearly present above this
constexpr double kAbsent = 300;    // and clearly gone below this
constexpr int kStartSlackMs = 30;  // a sound starts within a mix buffer or two
// The latest moment, after its start, by which a waiting play of ms is still waiting: the
// end is noticed when the last mix buffer is filled, and timers fire a little late or early.
constexpr int minWaitMs(int ms) { return ms * 97 / 100 - 12; }

// The back end is one instance shared by the whole process, so each test here closes the channels
// before and after itself, and measures positions from its own mark rather than from an absolute
// time.
class SoundChannels : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing comes before the recorder is made, so a sound left over from an earlier test
        // cannot get into this test's recording.
        mdlSndAPI::CloseAllSounds();
        rec = std::make_unique<MixRecorder>();
        // The lengths matter to the tests: toneA lasts 1000 ms and is still sounding when most of
        // them look at it, while toneB ends by itself after 300 ms.
        toneA = dir.write("a.wav", soundtest::toneWav(kA, 1000));
        toneB = dir.write("b.wav", soundtest::toneWav(kB, 300));
    }
    void TearDown() override {
        mdlSndAPI::CloseAllSounds();
        rec.reset();
    }
    // Frame at the moment of a call: the sound it starts appears at or after it.
    int64_t mark() const { return rec->frames(); }
    // Lets the mix run until ms after m.
    void runUntil(int64_t m, int ms) { ASSERT_TRUE(rec->waitUntil(m + rec->msToFrames(ms))); }
    // The window is given in milliseconds after m. Callers begin it at kStartSlackMs and end it a
    // little before the sound does, for example 30 to 280 for the 300 ms tone, so neither edge
    // falls into silence.
    double level(double f, int64_t m, int fromMs, int toMs) const {
        return rec->toneLevel(f, m + rec->msToFrames(fromMs), m + rec->msToFrames(toMs));
    }

    testsupport::TempDir dir;
    // Held by pointer so that SetUp can create it after closing the channels and TearDown can drop
    // it at a chosen moment.
    std::unique_ptr<MixRecorder> rec;
    QString toneA, toneB;
};

TEST_F(SoundChannels, WaveSoundsInItsTimeWindowOnly) {
    const int64_t m = mark();
    // The third argument says whether the call waits for the sound to end; with 0 it returns at
    // once. The names S1 to S4 are the back end's channels 0 to 3, which is why the checks below
    // ask about channel 0.
    mdlSndAPI::PlaySoundFile(toneB, "S1", 0, 0);
    runUntil(m, 450);
    EXPECT_GT(level(kB, m, kStartSlackMs, 280), kHeard);
    // The silent stretch is checked from 300 + 30 + 10 = 340 ms, leaving room for a late start and
    // a little more.
    EXPECT_LT(rec->peak(m + rec->msToFrames(300 + kStartSlackMs + 10), m + rec->msToFrames(450)), 50);
    EXPECT_FALSE(AudioBackend::instance().isPlaying(0));
    EXPECT_TRUE(AudioBackend::instance().isOpen(0)) << "a channel stays open after its sound has ended";
}

TEST_F(SoundChannels, MidiSoundsPromptlyWithTrailingSilenceCut) {
    // Three eighth notes of 250 ms each: 750 ms of notes.
    const QString mid = dir.write("notes.mid", soundtest::midiNotes({{60, 240}, {64, 240}, {67, 240}}));
    mdlSndAPI::PlaySoundFile(mid, "S2", 0, 0);
    // The first MIDI open loads the soundfont; time the onset from the call's return.
    const int64_t m = mark();
    // S2 is channel 1. The lower limit allows 10 ms less than the 750 ms of notes.
    const int len = AudioBackend::instance().lengthMs(1);
    EXPECT_GE(len, 740);
    EXPECT_LT(len, 2300) << "the player's silent run-out after the last note is cut";
    runUntil(m, 800);
    // A negative result means nothing rose above the threshold, so it has to be ruled out before
    // the onset is compared with the mark.
    const int64_t onset = rec->firstAbove(m, 500);
    ASSERT_GE(onset, 0) << "the MIDI notes were not heard";
    EXPECT_LT(onset - m, rec->msToFrames(kStartSlackMs));
    // The third note runs from 500 to 750 ms, so the window from 550 to 700 ms lies wholly inside
    // it even with a slightly late start.
    EXPECT_GT(rec->peak(m + rec->msToFrames(550), m + rec->msToFrames(700)), 500) << "the third note sounds";
}

TEST_F(SoundChannels, TwoChannelsMix) {
    const int64_t m = mark();
    mdlSndAPI::PlaySoundFile(toneA, "S1", 0, 0);
    mdlSndAPI::PlaySoundFile(toneB, "S2", 0, 0);
    runUntil(m, 300);
    EXPECT_GT(level(kA, m, kStartSlackMs, 280), kHeard);
    EXPECT_GT(level(kB, m, kStartSlackMs, 280), kHeard);
}

TEST_F(SoundChannels, SecondSoundOnSameChannelCutsOffFirst) {
    const int64_t m1 = mark();
    mdlSndAPI::PlaySoundFile(toneA, "S1", 0, 0);
    // About 850 ms of toneA are left at this point, so its absence after the second play can only
    // come from being cut off, not from running out.
    runUntil(m1, 150);
    EXPECT_GT(level(kA, m1, kStartSlackMs, 140), kHeard);
    const int64_t m2 = mark();
    mdlSndAPI::PlaySoundFile(toneB, "S1", 0, 0);
    runUntil(m2, 280);
    EXPECT_GT(level(kB, m2, kStartSlackMs, 280), kHeard);
    EXPECT_LT(level(kA, m2, kStartSlackMs, 280), kAbsent);
}

TEST_F(SoundChannels, WaitingPlayReturnsAfterTheSoundAndKeepsTimersRunning) {
    const QString tone = dir.write("c.wav", soundtest::toneWav(kA, 400));
    testsupport::ScopedNoPause pauses;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(40);
    const int64_t m = mark();
    mdlSndAPI::PlaySoundFile(tone, "S3", 1, 25);
    EXPECT_GE(rec->frames() - m, rec->msToFrames(400 - 12)) << "returned before the sound had been mixed";
    EXPECT_FALSE(AudioBackend::instance().isPlaying(2)) << "returned while the sound played";
    EXPECT_GT(level(kA, m, kStartSlackMs, 380), kHeard);
    EXPECT_GE(ticks, 5) << "the windows' timers must go on during a waiting play";
    EXPECT_EQ(pauses.pauses(), QList<int>{25});
}

TEST_F(SoundChannels, StalledWaitingPlayIsStoppedAfterItsLengthPlusMargin) {
    const QString tone = dir.write("d.wav", soundtest::toneWav(kA, 200));
    // The channel freezes mid-sound, so it never reaches its end by itself.
    QTimer::singleShot(50, [] { Mix_Pause(2); });
    // The wait outlasts the sound's length by the margin, then gives up.
    QObject context;
    bool pastLength = false;
    QTimer::singleShot(200 + AudioBackend::kWaitMarginMs * 9 / 10, Qt::PreciseTimer, &context,
                       [&] { pastLength = true; });
    mdlSndAPI::PlaySoundFile(tone, "S3", 1, 0);
    Mix_Resume(2);
    EXPECT_TRUE(pastLength);
    EXPECT_FALSE(AudioBackend::instance().isPlaying(2));
}

TEST_F(SoundChannels, WaitingPlayReplacedByAnotherSoundOnItsChannelReturns) {
    const QString tone = dir.write("long.wav", soundtest::toneWav(kA, 3000));
    QTimer::singleShot(100, [&] { mdlSndAPI::PlaySoundFile(toneB, "S2", 0, 0); });
    // Returns at the replacement, long before the first sound would have ended.
    QObject context;
    bool late = false;
    QTimer::singleShot(2000, Qt::PreciseTimer, &context, [&] { late = true; });
    mdlSndAPI::PlaySoundFile(tone, "S2", 1, 0);
    EXPECT_FALSE(late);
    EXPECT_NEAR(AudioBackend::instance().lengthMs(1), 300, 5) << "the channel holds the replacing sound";
}

TEST_F(SoundChannels, EmptyOrMissingPathLeavesThePlayingChannelPlaying) {
    const int64_t m = mark();
    mdlSndAPI::PlaySoundFile(toneA, "S1", 0, 0);
    mdlSndAPI::PlaySoundFile("", "S1", 0, 0);
    // Asks to wait, yet must return without doing so: had it waited for the channel, toneA would
    // have run out and the isPlaying check below would fail.
    mdlSndAPI::PlaySoundFile(dir.path() + "/missing.wav", "S1", 1, 0);
    mdlSndAPI::PlaySoundFile(dir.path(), "S1", 0, 0);  // a folder is no sound file
    EXPECT_TRUE(AudioBackend::instance().isPlaying(0));
    runUntil(m, 400);
    EXPECT_GT(level(kA, m, 200, 400), kHeard);
}

TEST_F(SoundChannels, UnknownEndingSilencesTheChannel) {
    // The bytes are a valid wave throughout, so only the file name's ending can cause the refusal.
    // Unlike a missing file, an existing file with an unknown ending closes the channel.
    const QByteArray wave = soundtest::toneWav(kB, 300);
    for (const char* name : {"x.wave", "x.txt", "x.wa", "x.wav.bak", "x.mp3"}) {
        SCOPED_TRACE(name);
        const QString other = dir.write(name, wave);
        // Started anew in each round, because the refused file of the round before has closed the
        // channel.
        mdlSndAPI::PlaySoundFile(toneA, "S1", 0, 0);
        ASSERT_TRUE(AudioBackend::instance().isPlaying(0));
        const int64_t m = mark();
        mdlSndAPI::PlaySoundFile(other, "S1", 0, 0);
        EXPECT_FALSE(AudioBackend::instance().isOpen(0));
        runUntil(m, 150);
        EXPECT_LT(rec->peak(m + rec->msToFrames(kStartSlackMs), m + rec->msToFrames(150)), 50);
    }
}

TEST_F(SoundChannels, AnyCaseEndingAndSpacesInPathPlay) {
    const QByteArray wave = soundtest::toneWav(kB, 150);
    const QByteArray midi = soundtest::midiNotes({{72, 240}});
    ASSERT_TRUE(QDir(dir.path()).mkpath("with space"));
    struct Case {
        const char* name;
        bool isMidi;
    };
    for (const Case& c : {Case{"lower.wav", false}, Case{"UPPER.WAV", false}, Case{"Mixed.wAv", false},
                          Case{"with space/a b.wav", false}, Case{"lower.mid", true}, Case{"UPPER.MID", true},
                          Case{"Mixed.Mid", true}, Case{"with space/a b.mid", true}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(c.name, c.isMidi ? midi : wave);
        mdlSndAPI::PlaySoundFile(path, "S4", 0, 0);
        const int64_t m = mark();  // after the call: the first MIDI open also loads the soundfont
        EXPECT_TRUE(AudioBackend::instance().isPlaying(3));
        runUntil(m, 120);
        // Uses the peak instead of a tone level, so one check serves both the wave and the MIDI
        // note.
        EXPECT_GT(rec->peak(m, m + rec->msToFrames(120)), 500);
        // Silences this round's sound, so it cannot make the next round's peak check pass.
        mdlSndAPI::CloseAllSounds();
    }
}

TEST_F(SoundChannels, DamagedFilesPlayNothingAndDoNotHang) {
    QByteArray truncatedMidi = soundtest::midiNotes({{60, 240}, {64, 240}});
    truncatedMidi.chop(12);
    QByteArray hugeTrack = soundtest::midiNotes({{60, 240}});
    hugeTrack[18] = '\x7F';  // track length far beyond the file
    QByteArray headerOnlyWave = soundtest::toneWav(kA, 100).left(44);
    QByteArray hugeFmt = soundtest::toneWav(kA, 100);
    hugeFmt[16] = '\xFF', hugeFmt[17] = '\xFF', hugeFmt[18] = '\xFF', hugeFmt[19] = '\x7F';
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases = {{"empty.wav", {}},
                               {"garbage.wav", QByteArray(5000, '\x5A')},
                               {"midi-named.wav", soundtest::midiNotes({{60, 240}})},
                               {"header-only.wav", headerOnlyWave},
                               {"huge-fmt.wav", hugeFmt},
                               {"empty.mid", {}},
                               {"garbage.mid", QByteArray(5000, '\x5A')},
                               {"header-only.mid", QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14)},
                               {"truncated.mid", truncatedMidi},
                               {"huge-track.mid", hugeTrack},
                               {"wave-named.mid", soundtest::toneWav(kA, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(c.name, c.bytes);
        mdlSndAPI::PlaySoundFile(path, "S1", 1, 0);
        EXPECT_FALSE(AudioBackend::instance().isPlaying(0)) << "a waiting play returns once nothing plays";
        if (AudioBackend::instance().isOpen(0)) {
            // Whatever part of a damaged file decodes may play, but it must be bounded.
            EXPECT_LT(AudioBackend::instance().lengthMs(0), 1500);
        }
    }
    EXPECT_FALSE(AudioBackend::instance().isPlaying(0));
}

TEST_F(SoundChannels, MidiWithHostileTimingIsRefusedUnrendered) {
    // Slowest tempo and a rest of 2^28 ticks before the note: years of rest.
    const QString mid = dir.write("slow.mid", soundtest::midiNotes({{60, 240}}, 0x0FFFFFFF, 0xFFFFFF));
    mdlSndAPI::PlaySoundFile(mid, "S1", 0, 0);
    EXPECT_FALSE(AudioBackend::instance().isOpen(0));
    // The figures belong to the latest load, so they are read straight after the play. Both being
    // zero shows that the file was turned down before any audio was produced or memory taken for
    // it.
    EXPECT_EQ(AudioBackend::instance().lastLoadWork().framesOut, 0);
    EXPECT_EQ(AudioBackend::instance().lastLoadWork().bytesAllocated, 0);
}

TEST_F(SoundChannels, CloseAllSoundsStopsEveryChannel) {
    for (const char* ch : {"S1", "S2", "S3", "S4"}) mdlSndAPI::PlaySoundFile(toneA, ch, 0, 0);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(AudioBackend::instance().isPlaying(c));
    mdlSndAPI::CloseAllSounds();
    // Marked after the close; the peak check then skips the first 30 ms, in which a buffer mixed
    // earlier may still pass.
    const int64_t m = mark();
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(AudioBackend::instance().isOpen(c));
    runUntil(m, 100);
    EXPECT_LT(rec->peak(m + rec->msToFrames(kStartSlackMs), m + rec->msToFrames(100)), 50);
}

TEST_F(SoundChannels, SpeechPlaysBesideTheChannelsAndStopsAtOnce) {
    auto& backend = AudioBackend::instance();
    backend.setSpeechVolume(100);
    const int64_t m = mark();
    mdlSndAPI::PlaySoundFile(toneA, "S1", 0, 0);
    // The speech lasts 2000 ms, so its silence after the stop cannot be its natural end.
    ASSERT_TRUE(backend.playSpeech(soundtest::toneWav(kB, 2000, 48000, 2)));
    EXPECT_TRUE(backend.speechPlaying());
    runUntil(m, 300);
    EXPECT_GT(level(kA, m, kStartSlackMs, 280), kHeard) << "speech does not cut off a channel";
    EXPECT_GT(level(kB, m, kStartSlackMs, 280), kHeard);
    const int64_t s = mark();
    backend.stopSpeech();
    EXPECT_FALSE(backend.speechPlaying());
    runUntil(s, 250);
    EXPECT_LT(level(kB, s, 50, 250), kAbsent) << "speech still heard 50 ms after the stop";
    // The channel's tone began about 300 ms before the stop and lasts 1000 ms, so it is still due
    // throughout this window.
    EXPECT_GT(level(kA, s, 50, 250), kHeard);
}

TEST_F(SoundChannels, SpeechVolumeScalesAndANewSpeechReplacesTheOld) {
    auto& backend = AudioBackend::instance();
    backend.setSpeechVolume(50);
    ASSERT_TRUE(backend.playSpeech(soundtest::toneWav(kA, 2000, 48000, 1)));
    const int64_t m = mark();
    runUntil(m, 200);
    const double half = level(kA, m, kStartSlackMs, 200);
    // Half of the tone's amplitude of 12000 is 6000; the limits are 4800 and 7200.
    EXPECT_GT(half, 12000 * 0.4);
    EXPECT_LT(half, 12000 * 0.6);
    const int64_t r = mark();
    // The new speech has another sample rate than the old one, so the replacement also covers a
    // change of format.
    ASSERT_TRUE(backend.playSpeech(soundtest::toneWav(kB, 2000, 22050, 1)));
    runUntil(r, 200);
    EXPECT_LT(level(kA, r, kStartSlackMs, 200), kAbsent);
    // The volume is still 50, so the threshold is halved too, to 1500.
    EXPECT_GT(level(kB, r, kStartSlackMs, 200), kHeard * 0.5);
    // Changed while the speech is playing, with most of its 2000 ms left: the silence must come
    // from the volume acting at once.
    backend.setSpeechVolume(0);
    const int64_t z = mark();
    runUntil(z, 200);
    EXPECT_LT(rec->peak(z + rec->msToFrames(kStartSlackMs), z + rec->msToFrames(200)), 50);
    // Puts the volume back, since the back end outlives this test.
    backend.setSpeechVolume(100);
    backend.stopSpeech();
}

TEST_F(SoundChannels, LongSpeechDecodedAsideStillPlays) {
    auto& backend = AudioBackend::instance();
    backend.setSpeechVolume(100);
    ASSERT_TRUE(backend.playSpeech(soundtest::toneWav(kA, 8000, 48000, 1)));
    const int64_t m = mark();
    EXPECT_TRUE(backend.speechPlaying());
    runUntil(m, 200);
    // The tone must be there within 200 ms of the call's return, though the whole speech is 8 s
    // long.
    EXPECT_GT(level(kA, m, kStartSlackMs, 200), kHeard);
    backend.stopSpeech();
    EXPECT_FALSE(backend.speechPlaying());
}

TEST_F(SoundChannels, SpeechThatCannotPlayIsRefused) {
    auto& backend = AudioBackend::instance();
    QByteArray headerOnly = soundtest::toneWav(kA, 100).left(44);
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray(300, 'x'), soundtest::midiNotes({{60, 240}}), headerOnly}) {
        EXPECT_FALSE(backend.playSpeech(bytes));
        EXPECT_FALSE(backend.speechPlaying());
    }
}

// Device selection: these reopen the device with another driver.
class SoundDevice : public ::testing::Test {
protected:
    void TearDown() override {
        auto& backend = AudioBackend::instance();
        // Closes the device first, since the driver preference takes effect when a device is
        // opened; the next test then starts from the default choice.
        backend.shutdown();
        backend.setPreferredDriver({});
    }
    testsupport::TempDir dir;
};

// Runs the event loop until done() holds, at most 5 s; whether it holds.
bool processEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition that became true just at the time limit still counts.
    return done();
}

TEST_F(SoundDevice, IdleDeviceIsClosedAndOpenedAgainForTheNextSound) {
    auto& backend = AudioBackend::instance();
    const QString tone = dir.write("t.wav", soundtest::toneWav(kA, 1500));
    // This sound has already ended when the long one starts, so its end must not get the device
    // closed under the other channel.
    mdlSndAPI::PlaySoundFile(dir.write("s.wav", soundtest::toneWav(kB, 100)), "S2", 1, 0);
    mdlSndAPI::PlaySoundFile(tone, "S1", 0, 0);
    ASSERT_TRUE(backend.deviceRunning());
    // Kept running while a sound plays (the idle delay is shorter than the tone).
    QTimer::singleShot(AudioBackend::kIdleStopMs / 2, [&] { EXPECT_TRUE(backend.isPlaying(0)); });
    ASSERT_TRUE(processEventsUntil([&] { return !backend.deviceRunning(); })) << "the idle device stays open";
    EXPECT_FALSE(backend.isPlaying(0));
    EXPECT_TRUE(backend.isOpen(0)) << "a channel stays open while the device is closed";

    // The sound decoded before the device closed plays from the device opened again.
    backend.play(0);
    EXPECT_TRUE(backend.deviceRunning());
    // Made only after the device is open again, so it listens to the new mix.
    MixRecorder rec;
    const int64_t m = rec.frames();
    ASSERT_TRUE(rec.waitUntil(m + rec.msToFrames(200)));
    EXPECT_GT(rec.toneLevel(kA, m, m + rec.msToFrames(200)), kHeard);
}

TEST_F(SoundDevice, FallsBackToTheDummyDriverKeepingTime) {
    auto& backend = AudioBackend::instance();
    backend.shutdown();
    backend.setPreferredDriver("no-such-driver");
    const QString tone = dir.write("t.wav", soundtest::toneWav(kA, 300));
    testsupport::LogCapture log;
    // The sound is played out in time, not consumed at once.
    QObject context;
    bool nearTheEnd = false;
    QTimer::singleShot(minWaitMs(300), Qt::PreciseTimer, &context, [&] { nearTheEnd = true; });
    mdlSndAPI::PlaySoundFile(tone, "S1", 1, 0);
    EXPECT_TRUE(nearTheEnd);
    EXPECT_EQ(backend.driverName(), QByteArray("dummy"));
    EXPECT_TRUE(log.has("k72.sound", {"no-such-driver", "did not start"}))
        << log.messages("k72.sound").join('\n').toStdString();
    EXPECT_TRUE(log.has("k72.sound", {"dummy driver", "nothing is heard"}));
}

TEST_F(SoundDevice, DiskDriverOutputHoldsTheOverlappingSounds) {
    auto& backend = AudioBackend::instance();
    backend.shutdown();
    const QString out = dir.path() + "/mix.raw";
    // Has to be set before the first play opens the device, because SDL takes the output file's
    // name from it then.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    backend.setPreferredDriver("disk");
    const QString a = dir.write("a.wav", soundtest::toneWav(kA, 600));
    const QString b = dir.write("b.wav", soundtest::toneWav(kB, 300));
    mdlSndAPI::PlaySoundFile(a, "S1", 0, 0);
    ASSERT_EQ(backend.driverName(), QByteArray("disk"));
    // The 600 ms tone is already running, so this 300 ms one lies wholly within it, and the wait
    // ensures that both have been mixed.
    mdlSndAPI::PlaySoundFile(b, "S2", 1, 0);  // both sound together while this waits
    // Read before the shutdown, while the device they describe is still open.
    const int rate = backend.deviceRate(), channels = backend.deviceChannels();
    // Closes the device and with it the output file, so the file can be read back complete.
    backend.shutdown();
    qunsetenv("SDL_DISKAUDIOFILE");

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    const auto* samples = reinterpret_cast<const int16_t*>(raw.constData());
    // A frame is one 16-bit sample for each channel: with two channels it takes 4 bytes, so 192000
    // bytes would be 48000 frames.
    const int64_t frames = raw.size() / (2 * channels);
    ASSERT_GE(frames, rate * 300 / 1000);
    // The first 250 ms hold both tones; the disk file starts when the device opened.
    const int64_t window = std::min<int64_t>(frames, rate / 4);
    EXPECT_GT(soundtest::toneLevel(samples, window, channels, rate, kA), kHeard);
    EXPECT_GT(soundtest::toneLevel(samples, window, channels, rate, kB), kHeard);
}

}  // namespace

namespace {

// Opening the audio device must leave the program's signals alone: a K72
// whose SIGTERM or SIGINT SDL caught could no longer be ended by its session.
TEST(SoundSignals, OpeningTheDeviceLeavesTerminationSignalsToTheirDefault) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // The signal is raised in a child process, because the expected outcome is that it ends
        // the process raising it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            announce::AudioBackend::instance().ensureDevice();
            raise(sig);
            _exit(0);  // only reached when the signal was caught
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Death by exactly this signal is required: a normal exit means that it was caught, and
        // another signal, such as one from a crash, fails as well.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "child status " << status;
    }
}

}  // namespace
