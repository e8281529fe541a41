// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundfixtures.h"

#include <QtEndian>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "announce/AudioBackend.h"

namespace soundtest {
namespace {

// RIFF numbers are little-endian and MIDI numbers big-endian; these helpers write the right order
// whatever the host's own is.
void put32(QByteArray& b, uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void put16(QByteArray& b, uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
// A MIDI variable-length number: 7 bits a byte, high part first, with the top bit set on all but
// the last byte. The bytes are gathered from the low end and then written backwards. For 480 that
// is 0x60, then 0x80 | 3, written as 83 60. Zero still gives one byte, and five bytes are enough
// for 32 bits.
void putVarLen(QByteArray& b, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0) b.append(bytes[--n]);
}
void putBe32(QByteArray& b, uint32_t v) {
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

}  // namespace

QByteArray waveFile(int formatTag, int channels, int rate, int bits, const QByteArray& data,
                    int64_t declaredDataBytes) {
    // Bits are rounded up to whole bytes, so a 12-bit sample takes 2 bytes and a stereo frame of
    // them 4.
    const int block = channels * ((bits + 7) / 8);
    QByteArray b("RIFF");
    // 36 is what follows this field before the samples: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header. It counts the real data, even when another length is declared
    // below.
    put32(b, static_cast<uint32_t>(36 + data.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, static_cast<uint16_t>(formatTag));
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * block));
    put16(b, static_cast<uint16_t>(block));
    put16(b, static_cast<uint16_t>(bits));
    b.append("data");
    // A negative value means the true size. Zero or more is written as given, which lets a test
    // make a file whose data chunk claims more or less than it holds.
    put32(b, static_cast<uint32_t>(declaredDataBytes >= 0 ? declaredDataBytes : data.size()));
    b.append(data);
    return b;
}

QByteArray varLen(uint32_t v) {
    QByteArray b;
    putVarLen(b, v);
    return b;
}

QByteArray tempoEvent(int usPerQuarter) {
    // The length is given because the first byte, a delta time of 0, would end a C string. The
    // tempo follows as 24 bits, high byte first: 500000 becomes 07 A1 20.
    QByteArray b("\x00\xFF\x51\x03", 4);
    b.append(static_cast<char>((usPerQuarter >> 16) & 0xFF));
    b.append(static_cast<char>((usPerQuarter >> 8) & 0xFF));
    b.append(static_cast<char>(usPerQuarter & 0xFF));
    return b;
}

QByteArray midiFile(const QList<QByteArray>& tracks, int division, int format) {
    QByteArray b("MThd");
    putBe32(b, 6);
    b.append(static_cast<char>(0)).append(static_cast<char>(format));
    b.append(static_cast<char>(tracks.size() >> 8)).append(static_cast<char>(tracks.size()));
    b.append(static_cast<char>(division >> 8)).append(static_cast<char>(division));
    for (QByteArray t : tracks) {
        // A track that already ends with an end-of-track event is left alone; otherwise one is
        // added with delta 0. This works on a copy, and it must come before the length is written,
        // which counts it.
        if (!t.endsWith(QByteArray("\xFF\x2F\x00", 3))) t.append("\x00\xFF\x2F\x00", 4);
        b.append("MTrk");
        putBe32(b, static_cast<uint32_t>(t.size()));
        b.append(t);
    }
    return b;
}

QByteArray toneWav(double freqHz, int ms, int rate, int channels, int amplitude) {
    // Whole frames, rounded down: 10 ms at 44100 Hz is 441. The product rate * ms has to fit an
    // int.
    const int frames = rate * ms / 1000;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    QByteArray b("RIFF");
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * 2));
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
    for (int f = 0; f < frames; ++f) {
        // The amplitude must stay within 32767 to fit the sample. The same value goes to each
        // channel.
        const auto s = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * freqHz * f / rate));
        for (int c = 0; c < channels; ++c) put16(b, static_cast<uint16_t>(s));
    }
    return b;
}

QByteArray midiNotes(const QList<MidiNote>& notes, int leadTicks, int tempoUsPerQuarter) {
    QByteArray track;
    track.append('\0');
    track.append("\xFF\x51\x03", 3);
    track.append(static_cast<char>((tempoUsPerQuarter >> 16) & 0xFF));
    track.append(static_cast<char>((tempoUsPerQuarter >> 8) & 0xFF));
    track.append(static_cast<char>(tempoUsPerQuarter & 0xFF));
    track.append('\0');
    track.append("\xC0\x00", 2);  // acoustic grand piano
    // The lead is the wait before the first note. After that the delta is 0, so each note starts
    // at the tick where the one before it ended.
    uint32_t delta = static_cast<uint32_t>(leadTicks);
    for (const MidiNote& n : notes) {
        putVarLen(track, delta);
        track.append('\x90');
        track.append(static_cast<char>(n.key));
        track.append('\x64');
        // The time before the note-off, hence the note's length: 480 ticks are one quarter, half a
        // second at a tempo of 500000.
        putVarLen(track, static_cast<uint32_t>(n.ticks));
        track.append('\x80');
        track.append(static_cast<char>(n.key));
        track.append('\x40');
        delta = 0;
    }
    track.append("\x00\xFF\x2F\x00", 4);

    QByteArray b("MThd");
    b.append("\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 10);  // format 0, one track, 480 ticks per quarter
    b.append("MTrk");
    const auto len = static_cast<uint32_t>(track.size());
    b.append(static_cast<char>(len >> 24)).append(static_cast<char>(len >> 16));
    b.append(static_cast<char>(len >> 8)).append(static_cast<char>(len));
    b.append(track);
    return b;
}

MixRecorder::MixRecorder() {
    auto& backend = announce::AudioBackend::instance();
    // The device has to be open before its rate and channel count are asked for, and the tap below
    // needs channels_ for its step.
    backend.ensureDevice();
    rate_ = backend.deviceRate();
    channels_ = backend.deviceChannels();
    // Room for 30 seconds, so that the tap does not reallocate while recording up to that length.
    left_.reserve(static_cast<size_t>(rate_) * 30);
    backend.setMixTap([this](const int16_t* samples, int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        // count covers the samples of all channels, so stepping by channels_ keeps the first one:
        // 1024 stereo samples give 512 frames.
        for (int i = 0; i < count; i += channels_) left_.push_back(samples[i]);
    });
}

// The tap holds this, so it has to be removed before the members go.
MixRecorder::~MixRecorder() { announce::AudioBackend::instance().setMixTap(nullptr); }

int64_t MixRecorder::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int64_t>(left_.size());
}

// Time is measured in recorded frames, with the clock only as a limit. frames() locks just for the
// read, so the tap can go on recording during the sleep. Frames already recorded give true even
// with a timeout of 0.
bool MixRecorder::waitUntil(int64_t frame, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (frames() < frame) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The Goertzel algorithm: the strength of one frequency without a full transform. The result is
// scaled to the amplitude, so a sine of amplitude 8000 over whole periods gives about 8000. stride
// skips the other channels of interleaved samples.
double toneLevel(const int16_t* samples, int64_t count, int stride, int rate, double freqHz) {
    if (count <= 0) return 0;
    const double w = 2 * std::numbers::pi * freqHz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double s = samples[i * stride] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Rounding can leave the power slightly below zero, which sqrt would turn into NaN.
    return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(count);
}

double MixRecorder::toneLevel(double freqHz, int64_t from, int64_t to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // An end beyond the recording is cut to what is there, so the level is averaged over real
    // samples.
    to = std::min<int64_t>(to, static_cast<int64_t>(left_.size()));
    if (from < 0 || to <= from) return 0;
    return soundtest::toneLevel(left_.data() + from, to - from, 1, rate_, freqHz);
}

int MixRecorder::peak(int64_t from, int64_t to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    to = std::min<int64_t>(to, static_cast<int64_t>(left_.size()));
    int p = 0;
    // Widened to int first, so that -32768 counts as 32768.
    for (int64_t i = std::max<int64_t>(0, from); i < to; ++i) p = std::max(p, std::abs(static_cast<int>(left_[i])));
    return p;
}

// The index counts from the start of the recording, not from from, and the level must be exceeded,
// not just reached. -1 means no such sample so far.
int64_t MixRecorder::firstAbove(int64_t from, int level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int64_t i = std::max<int64_t>(0, from); i < static_cast<int64_t>(left_.size()); ++i) {
        if (std::abs(static_cast<int>(left_[i])) > level) return i;
    }
    return -1;
}

}  // namespace soundtest
