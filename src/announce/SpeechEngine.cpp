// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SpeechEngine.h"

#include <QtEndian>
#include <algorithm>

namespace announce {

// Packs and unpacks 16-bit PCM waves in little-endian order, and holds small helpers for settings
// and kana. trimSilence() shows the round trip: parseWav() walks the chunks into samples, the
// silent ends are measured, and makeWav() writes the kept part behind a new 44-byte header. The
// functions share no state; each works on its arguments and locals.
SpeechSettings SpeechSettings::clamped() const {
    SpeechSettings s = *this;
    s.speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
    s.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    s.volume = std::clamp(volume, kMinVolume, kMaxVolume);
    return s;
}

namespace {
void put16(QByteArray& b, uint16_t v) {
    const uint16_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& b, uint32_t v) {
    const uint32_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
}
uint32_t get32(const char* p) { return qFromLittleEndian<uint32_t>(p); }
uint16_t get16(const char* p) { return qFromLittleEndian<uint16_t>(p); }
}  // namespace

QByteArray makeWav(const int16_t* samples, size_t count, int rate) {
    const uint32_t dataBytes = uint32_t(count * 2);
    QByteArray b;
    b.reserve(int(44 + dataBytes));
    b.append("RIFF");
    // The RIFF size leaves out the first 8 bytes: 100 samples are 200 data bytes, so 236 stands
    // here and the whole wave is 244 bytes long.
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
    for (size_t i = 0; i < count; ++i) put16(b, uint16_t(samples[i]));
    return b;
}

bool parseWav(const QByteArray& bytes, WavData& out) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    if (n < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0) return false;
    int channels = 0, rate = 0, bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const uint32_t size = get32(p + pos + 4);
        const qsizetype body = pos + 8;
        // A data size beyond the end (a stream whose header was not finished) reads what is there.
        const qsizetype avail = std::min<qsizetype>(size, n - body);
        // A fmt chunk with fewer than 16 bytes is passed over like an unknown one, so the reads
        // below stay within the buffer.
        if (memcmp(p + pos, "fmt ", 4) == 0 && avail >= 16) {
            if (get16(p + body) != 1) return false;
            channels = get16(p + body + 2);
            rate = int(get32(p + body + 4));
            bits = get16(p + body + 14);
        } else if (memcmp(p + pos, "data", 4) == 0) {
            // Also refuses a data chunk that comes before fmt, as the three values are still 0.
            if (channels < 1 || bits != 16 || rate <= 0) return false;
            const qsizetype frames = avail / (2 * channels);
            out.rate = rate;
            out.channels = channels;
            out.samples.resize(size_t(frames));
            for (qsizetype f = 0; f < frames; ++f) out.samples[size_t(f)] = int16_t(get16(p + body + f * 2 * channels));
            return true;
        }
        // Chunks are padded to an even length: after a 5-byte body the next header is 6 bytes on.
        pos = body + avail + (avail & 1);
    }
    return false;
}

QByteArray trimSilence(const QByteArray& wav, int leadMs, int tailMs) {
    constexpr int kSilence = 200;  // below this a sample is taken as silence
    WavData d;
    if (!parseWav(wav, d) || d.channels != 1 || d.samples.empty()) return wav;
    const auto loud = [](int16_t v) { return std::abs(int(v)) > kSilence; };
    const auto first = std::find_if(d.samples.begin(), d.samples.end(), loud);
    if (first == d.samples.end()) return wav;
    // base() of the reverse iterator points one past the last loud sample, the end of a half-open
    // range.
    const auto last = std::find_if(d.samples.rbegin(), d.samples.rend(), loud).base();
    const size_t lead = size_t(int64_t(d.rate) * std::max(0, leadMs) / 1000);
    const size_t tail = size_t(int64_t(d.rate) * std::max(0, tailMs) / 1000);
    // The comparison keeps the unsigned subtraction from wrapping. At 24000 Hz a 50 ms lead is
    // 1200 samples: sound starting at 5000 gives 3800, at 800 gives 0.
    const size_t from = size_t(first - d.samples.begin()) > lead ? size_t(first - d.samples.begin()) - lead : 0;
    const size_t to = std::min(d.samples.size(), size_t(last - d.samples.begin()) + tail);
    return makeWav(d.samples.data() + from, to - from, d.rate);
}

QString toHiragana(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        // The two kana blocks lie 0x60 apart: ァ 0x30A1 becomes ぁ 0x3041. The long vowel mark ー,
        // 0x30FC, is outside the range and stays.
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(c.unicode() - 0x60);
    }
    return s;
}

QString toKatakana(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) c = QChar(c.unicode() + 0x60);
    }
    return s;
}

}  // namespace announce
