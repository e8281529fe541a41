// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and damaged sound files: what a decoder may read, allocate and render
// for them is bounded by what the file holds and by the longest sound K72 takes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <random>

#include "announce/AudioBackend.h"
#include "announce/MidiRenderer.h"
#include "announce/WaveDecoder.h"
#include "announce/mdlSndAPI.h"
#include "soundfixtures.h"
#include "testsupport.h"

using announce::DecodeWork;
using announce::kMaxSoundFrames;
using announce::kMixRate;

namespace {

constexpr int kPcm = 1, kFloat = 3, kAlaw = 6, kMulaw = 7;
constexpr int64_t kMiB = 1024 * 1024;

QByteArray bytesOf(int n, char c) { return QByteArray(n, c); }

// A 440 Hz tone of frames samples in the given sample format, mono.
QByteArray toneSamples(int frames, int rate, int tag, int bits) {
    QByteArray b;
    for (int f = 0; f < frames; ++f) {
        const double v = 0.4 * std::sin(2 * M_PI * 440 * f / rate);
        char c[8];
        if (tag == kFloat && bits == 32) {
            qToLittleEndian(static_cast<float>(v), c);
            b.append(c, 4);
        } else if (tag == kFloat) {
            qToLittleEndian(v, c);
            b.append(c, 8);
        } else if (bits == 8) {
            b.append(static_cast<char>(128 + std::lround(v * 127)));
        } else if (bits == 24) {
            qToLittleEndian(static_cast<int32_t>(std::lround(v * 8388607)), c);
            b.append(c, 3);
        } else if (bits == 32) {
            qToLittleEndian(static_cast<int32_t>(std::lround(v * 2147483647.0)), c);
            b.append(c, 4);
        }
    }
    return b;
}

// Amplitude of 440 Hz in the left channel of decoded stereo, in 16-bit units.
double leftTone(const std::vector<int16_t>& s) {
    return soundtest::toneLevel(s.data(), static_cast<int64_t>(s.size() / 2), 2, kMixRate, 440);
}

TEST(WaveDecoder, DecodesEachSampleFormatToStereoAtTheMixRate) {
    struct Case {
        const char* name;
        int tag, bits, rate;
    };
    for (const Case& c :
         {Case{"8-bit", kPcm, 8, 22050}, Case{"24-bit", kPcm, 24, 48000}, Case{"32-bit", kPcm, 32, 44100},
          Case{"float", kFloat, 32, 16000}, Case{"double", kFloat, 64, 44100}}) {
        SCOPED_TRACE(c.name);
        const int frames = c.rate / 5;  // 200 ms
        DecodeWork work;
        const auto s = announce::decodeWave(
            soundtest::waveFile(c.tag, 1, c.rate, c.bits, toneSamples(frames, c.rate, c.tag, c.bits)), nullptr, &work);
        EXPECT_EQ(s.size(), size_t{2} * kMixRate / 5);
        EXPECT_NEAR(leftTone(s), 0.4 * 32767, 0.05 * 32767);
        EXPECT_EQ(work.framesOut, kMixRate / 5);
    }
    // Logarithmic 8-bit codes: the loudest positive and negative codes, and (near) silence;
    // the converter's float path may cost a unit.
    const auto alaw = announce::decodeWave(soundtest::waveFile(kAlaw, 1, 44100, 8, QByteArray("\xAA\x2A\xD5", 3)));
    ASSERT_EQ(alaw.size(), 6u);
    EXPECT_NEAR(alaw[0], 32256, 1);
    EXPECT_NEAR(alaw[1], 32256, 1);
    EXPECT_NEAR(alaw[2], -32256, 1);
    EXPECT_NEAR(alaw[4], 8, 1);
    const auto mulaw = announce::decodeWave(soundtest::waveFile(kMulaw, 1, 44100, 8, QByteArray("\x80\x00\xFF", 3)));
    ASSERT_EQ(mulaw.size(), 6u);
    EXPECT_NEAR(mulaw[0], 32124, 1);
    EXPECT_NEAR(mulaw[2], -32124, 1);
    EXPECT_NEAR(mulaw[4], 0, 1);
}

// An IMA ADPCM file of blocks 256-byte mono blocks (505 samples each) rising to full scale.
QByteArray imaWave(int blocks, int statedSamplesPerBlock = 505, int64_t declaredDataBytes = -1) {
    QByteArray fmt;
    char c[4];
    auto le16 = [&](int v) { qToLittleEndian(static_cast<quint16>(v), c), fmt.append(c, 2); };
    auto le32 = [&](int v) { qToLittleEndian(static_cast<quint32>(v), c), fmt.append(c, 4); };
    le16(0x11), le16(1), le32(22050), le32(22050 * 256 / 505), le16(256), le16(4), le16(2), le16(statedSamplesPerBlock);
    QByteArray data;
    for (int b = 0; b < blocks; ++b) data += QByteArray(4, '\0') + QByteArray(252, '\x77');
    QByteArray w("RIFF");
    qToLittleEndian(static_cast<quint32>(4 + 8 + fmt.size() + 8 + data.size()), c), w.append(c, 4);
    w += "WAVEfmt ";
    qToLittleEndian(static_cast<quint32>(fmt.size()), c), w.append(c, 4);
    w += fmt + "data";
    qToLittleEndian(static_cast<quint32>(declaredDataBytes >= 0 ? declaredDataBytes : data.size()), c), w.append(c, 4);
    return w + data;
}

TEST(WaveDecoder, AdpcmDecodesAsItsBlocksHold) {
    const auto s = announce::decodeWave(imaWave(10));
    EXPECT_EQ(s.size(), size_t{2} * 10 * 505 * 2);
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 20000);
    // A data chunk claiming 4 GB: the blocks held.
    DecodeWork claim;
    EXPECT_EQ(announce::decodeWave(imaWave(3, 505, 0xFFFFFFFF), nullptr, &claim).size(), size_t{2} * 3 * 505 * 2);
    EXPECT_LT(claim.bytesAllocated, kMiB);
    // More samples per block stated than a block can hold.
    DecodeWork over;
    EXPECT_TRUE(announce::decodeWave(imaWave(3, 60000), nullptr, &over).empty());
    EXPECT_EQ(over.bytesAllocated, 0);
}

// A Microsoft ADPCM file, as recorders write it: one 256-byte mono block at 22050 Hz whose
// header sets both history samples to 10000 with the first predictor (256, 0), followed by
// zero codes, so that every one of its 500 samples is 10000.
QByteArray msAdpcmWave() {
    QByteArray fmt;
    char c[4];
    auto le16 = [&](int v) { qToLittleEndian(static_cast<qint16>(v), c), fmt.append(c, 2); };
    auto le32 = [&](int v) { qToLittleEndian(static_cast<quint32>(v), c), fmt.append(c, 4); };
    le16(2), le16(1), le32(22050), le32(22050 * 256 / 500), le16(256), le16(4), le16(32), le16(500), le16(7);
    for (const int coef : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232}) le16(coef);
    QByteArray data;
    data.append('\0');  // predictor 0
    for (const int v : {16, 10000, 10000}) qToLittleEndian(static_cast<qint16>(v), c), data.append(c, 2);
    data += QByteArray(256 - 7, '\0');
    QByteArray w("RIFF");
    qToLittleEndian(static_cast<quint32>(4 + 8 + fmt.size() + 8 + data.size()), c), w.append(c, 4);
    w += "WAVEfmt ";
    qToLittleEndian(static_cast<quint32>(fmt.size()), c), w.append(c, 4);
    w += fmt + "data";
    qToLittleEndian(static_cast<quint32>(data.size()), c), w.append(c, 4);
    return w + data;
}

TEST(WaveDecoder, MicrosoftAdpcmDecodesToItsSamples) {
    const auto s = announce::decodeWave(msAdpcmWave());
    ASSERT_EQ(s.size(), size_t{2} * 1000);  // 500 frames at 22050 Hz, in stereo at 44100 Hz
    for (size_t i = 200; i < 1800; ++i) ASSERT_NEAR(s[i], 10000, 100) << "sample " << i;
}

TEST(WaveDecoder, HostileFilesAreBoundedByWhatTheyHold) {
    // 3 KB of samples at 1 Hz: 50 minutes if believed.
    DecodeWork slow;
    EXPECT_TRUE(
        announce::decodeWave(soundtest::waveFile(kPcm, 1, 1, 8, bytesOf(3000, '\x90')), nullptr, &slow).empty());
    EXPECT_EQ(slow.bytesAllocated, 0);

    // The lowest rate taken, holding a little more than the longest sound: refused before decoding.
    DecodeWork tooLong;
    const int frames = 1000 * (announce::kMaxSoundSeconds + 1);
    EXPECT_TRUE(announce::decodeWave(soundtest::waveFile(kPcm, 1, 1000, 8, bytesOf(frames, '\x90')), nullptr, &tooLong)
                    .empty());
    EXPECT_EQ(tooLong.bytesAllocated, 0);
    EXPECT_LT(tooLong.bytesRead, 1024);

    // A data chunk claiming 4 GB that holds 100 ms: the 100 ms play.
    DecodeWork claim;
    const QByteArray held = toneSamples(2205, 22050, kPcm, 8);
    const auto s = announce::decodeWave(soundtest::waveFile(kPcm, 1, 22050, 8, held, 0xFFFFFFFF), nullptr, &claim);
    EXPECT_EQ(s.size(), size_t{2} * 4410);
    EXPECT_LT(claim.bytesAllocated, kMiB);
    EXPECT_LT(claim.bytesRead, 4096);

    // Header only, data claiming 4 GB.
    DecodeWork empty;
    EXPECT_TRUE(announce::decodeWave(soundtest::waveFile(kPcm, 2, 44100, 16, {}, 0xFFFFFFFF), nullptr, &empty).empty());
    EXPECT_EQ(empty.bytesAllocated, 0);
}

TEST(WaveDecoder, FuzzedSmallFilesAllocateLittle) {
    // A 151-byte file (a 107-byte sound) and a one-block ADPCM file, their headers garbled at random.
    struct Base {
        QByteArray file;
        int headerBytes;
        int64_t maxFrames;  // decoded at the lowest rate taken: at most 3 samples a byte held
    };
    const QByteArray pcm = soundtest::waveFile(kPcm, 1, 8000, 8, toneSamples(107, 8000, kPcm, 8));
    ASSERT_EQ(pcm.size(), 151);
    const QByteArray ima = imaWave(1);
    for (const Base& base : {Base{pcm, 44, 107 * kMixRate / 1000 + 1}, Base{ima, 48, 3 * 256 * kMixRate / 1000}}) {
        std::mt19937 random(151);
        std::uniform_int_distribution<int> pos(0, base.headerBytes - 1), byte(0, 255), count(1, 6);
        int decoded = 0;
        for (int i = 0; i < 3000; ++i) {
            QByteArray f = base.file;
            for (int n = count(random); n > 0; --n) f[pos(random)] = static_cast<char>(byte(random));
            DecodeWork work;
            const auto s = announce::decodeWave(f, nullptr, &work);
            decoded += !s.empty();
            ASSERT_LT(work.bytesAllocated, kMiB) << "case " << i;
            ASSERT_LE(work.framesOut, base.maxFrames) << "case " << i;
            ASSERT_LE(static_cast<int64_t>(s.size()), 2 * base.maxFrames);
        }
        EXPECT_GT(decoded, 0) << "some garbled headers still describe a playable sound";
    }
}

TEST(WaveDecoder, CancelledDecodeGivesNothing) {
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(announce::decodeWave(soundtest::toneWav(440, 300, 22050), &cancel).empty());
    EXPECT_TRUE(announce::decodeWave(soundtest::toneWav(440, 300, 44100), &cancel).empty());
}

// The MIDI rows below render nothing at all when refused; a refused file must not
// even start the synthesiser's work.
class MidiLimits : public ::testing::Test {
protected:
    DecodeWork render(const QByteArray& bytes, std::vector<int16_t>* out = nullptr) {
        const QString path = dir.write("x.mid", bytes);
        DecodeWork work;
        auto s = renderer.render(path, nullptr, &work);
        if (out) *out = std::move(s);
        return work;
    }
    testsupport::TempDir dir;
    announce::MidiRenderer renderer;
};

TEST_F(MidiLimits, FilesPlayingLongerThanTheLimitAreRefusedUnrendered) {
    using soundtest::varLen;
    const QByteArray silent =
        soundtest::midiFile({soundtest::tempoEvent(1000000) + varLen(480 * 700) + QByteArray("\xFF\x2F\x00", 3)});
    const QByteArray held =
        soundtest::midiFile({soundtest::tempoEvent(1000000) + QByteArray("\x00\xC0\x13\x00\x90\x3C\x64", 7) +
                             varLen(480 * 600) + QByteArray("\x80\x3C\x40", 3)});
    const QByteArray slowRest = soundtest::midiNotes({{60, 240}}, 0x0FFFFFFF, 0xFFFFFF);
    struct Case {
        const char* name;
        QByteArray file;
    };
    for (const Case& c : {Case{"700 s of silence", silent}, Case{"a note held 600 s", held},
                          Case{"a rest of 2^28 ticks at the slowest tempo", slowRest}}) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.file.size(), 80);
        std::vector<int16_t> s;
        const DecodeWork work = render(c.file, &s);
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(work.framesOut, 0);
        EXPECT_EQ(work.bytesAllocated, 0);
    }
}

TEST_F(MidiLimits, ANoteNeverReleasedRendersOnlyUntilItsFileEndsAndRingsOut) {
    // An organ note switched on and never off; the track ends after a second.
    const QByteArray hanging = soundtest::midiFile(
        {QByteArray("\x00\xC0\x13\x00\x90\x3C\x64", 7) + soundtest::varLen(960) + QByteArray("\xFF\x2F\x00", 3)});
    std::vector<int16_t> s;
    const DecodeWork work = render(hanging, &s);
    ASSERT_FALSE(s.empty()) << "the note sounds";
    const int64_t bound = int64_t{kMixRate} * (1000 + announce::MidiRenderer::kRingOutMs) / 1000 + 512;
    EXPECT_LE(work.framesOut, bound);
    EXPECT_LE(static_cast<int64_t>(s.size() / 2), bound);
    EXPECT_LE(work.bytesAllocated, bound * 4 + 4096);
}

TEST_F(MidiLimits, CancelledRenderingGivesNothing) {
    const QString path = dir.write("n.mid", soundtest::midiNotes({{60, 480}}));
    const std::atomic<bool> cancel{true};
    DecodeWork work;
    EXPECT_TRUE(renderer.render(path, &cancel, &work).empty());
    EXPECT_EQ(work.framesOut, 0);
}

// Through the sound channels: a refused file leaves its channel closed, silently.
TEST(SoundLimits, RefusedFilesLeaveTheChannelClosedHavingDoneNoWork) {
    testsupport::TempDir dir;
    auto& backend = announce::AudioBackend::instance();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"slow.wav", soundtest::waveFile(kPcm, 1, 1, 8, bytesOf(3000, '\x90'))},
        {"claim.wav", soundtest::waveFile(kPcm, 2, 44100, 16, {}, 0xFFFFFFFF)},
        {"silent.mid", soundtest::midiFile({soundtest::tempoEvent(1000000) + soundtest::varLen(480 * 700) +
                                            QByteArray("\xFF\x2F\x00", 3)})},
        {"rest.mid", soundtest::midiNotes({{60, 240}}, 0x0FFFFFFF, 0xFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdlSndAPI::PlaySoundFile(dir.write(c.name, c.bytes), "S1", 1, 0);
        EXPECT_FALSE(backend.isOpen(0));
        EXPECT_EQ(backend.lastLoadWork().bytesAllocated, 0);
        EXPECT_EQ(backend.lastLoadWork().framesOut, 0);
    }
}

TEST(SoundLimits, ALongSoundIsHeldInItsOwnSizeOnly) {
    // Four minutes at the lowest rate taken: 42 MB decoded, a quarter of a megabyte read.
    const int seconds = 240;
    testsupport::TempDir dir;
    const QString path = dir.write("long.wav", soundtest::waveFile(kPcm, 1, 1000, 8, bytesOf(1000 * seconds, '\x90')));
    auto& backend = announce::AudioBackend::instance();
    ASSERT_TRUE(backend.open(0, path, announce::SoundKind::Wave));
    const DecodeWork work = backend.lastLoadWork();
    EXPECT_EQ(work.framesOut, int64_t{kMixRate} * seconds);
    EXPECT_LT(work.bytesAllocated, work.framesOut * 4 + 2 * kMiB);
    EXPECT_LT(work.bytesRead, 1000 * seconds + 4096);
    EXPECT_EQ(backend.lengthMs(0), seconds * 1000);
    backend.close(0);
}

}  // namespace
