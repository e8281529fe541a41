#include "announce/WaveDecoder.h"

#include <SDL.h>

#include <QBuffer>
#include <QIODevice>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>

namespace announce {
namespace {

// Rates outside these are no sound format's; SDL's resampler also sizes its
// buffers by the ratio of the rates.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
// Input frames SDL's resampler holds back at the end (its filter's reach on
// upsampling); they are pushed out with silence and the output cut to length.
constexpr int64_t kResamplerReach = 512 + 16;
constexpr int kMaxChannels = 8;
// A wave file holds a handful of chunks; a walk longer than this is a damaged file.
constexpr int kMaxChunks = 4096;
// Frames converted per piece: about 0.4 s at 44.1 kHz.
constexpr int64_t kPieceFrames = 16384;

constexpr int kTagPcm = 1, kTagMsAdpcm = 2, kTagFloat = 3, kTagAlaw = 6, kTagMulaw = 7, kTagImaAdpcm = 0x11,
              kTagExtensible = 0xFFFE;
// An ADPCM file is decoded whole by SDL's loader, then converted: the copy handed over,
// SDL's 16-bit samples and the output together stay below this.
constexpr int64_t kMaxAdpcmBytes = 60 * 1024 * 1024;
// A format chunk longer than this is no wave file's (MS ADPCM with its table is ~50 bytes).
constexpr qint64 kMaxFormatBytes = 4096;

struct Reader {
    QIODevice& io;
    DecodeWork* work;
    qint64 readAt(qint64 pos, char* to, qint64 len) {
        if (!io.seek(pos)) return 0;
        const qint64 n = io.read(to, len);
        if (n > 0 && work) work->bytesRead += n;
        return std::max<qint64>(n, 0);
    }
};

bool parseFormat(const char* f, qint64 size, WaveLayout& layout) {
    if (size < 16) return false;
    int tag = qFromLittleEndian<quint16>(f);
    layout.channels = qFromLittleEndian<quint16>(f + 2);
    const quint32 rate = qFromLittleEndian<quint32>(f + 4);
    layout.bits = qFromLittleEndian<quint16>(f + 14);
    if (tag == kTagExtensible) {
        // The subformat GUID starts with the plain format tag.
        if (size < 40 || qFromLittleEndian<quint16>(f + 16) < 22) return false;
        tag = qFromLittleEndian<quint16>(f + 24);
    }
    layout.formatTag = tag;
    if (layout.channels < 1 || layout.channels > kMaxChannels || rate < kMinRate || rate > kMaxRate) return false;
    layout.rate = static_cast<int>(rate);
    const int bits = layout.bits;
    bool known = false;
    switch (tag) {
    case kTagPcm: known = bits >= 1 && bits <= 32; break;
    case kTagFloat: known = bits == 32 || bits == 64; break;
    case kTagAlaw:
    case kTagMulaw: known = bits == 8; break;
    case kTagMsAdpcm:
    case kTagImaAdpcm: {
        // Each block starts with a header per channel, then two samples a byte; the samples
        // per block the file states are checked against what its blocks can hold.
        const int block = qFromLittleEndian<quint16>(f + 12);
        const int header = (tag == kTagMsAdpcm ? 7 : 4) * layout.channels;
        if (bits != 4 || block <= header) return false;
        const int most = (block - header) * 2 / layout.channels + (tag == kTagMsAdpcm ? 2 : 1);
        const int stated = size >= 20 ? qFromLittleEndian<quint16>(f + 18) : most;
        if (stated < 1 || stated > most) return false;
        layout.blockAlign = block;
        layout.samplesPerBlock = stated;
        return true;
    }
    default: break;
    }
    if (!known) return false;
    // Samples lie in whole bytes (20 bits in a 3-byte container); the block is derived, not trusted.
    layout.bits = (bits + 7) / 8 * 8;
    layout.blockAlign = layout.channels * layout.bits / 8;
    return true;
}

// The SDL format the piece is handed over in, after widenPiece.
SDL_AudioFormat streamFormat(const WaveLayout& l) {
    if (l.formatTag == kTagFloat) return AUDIO_F32LSB;
    if (l.formatTag != kTagPcm) return AUDIO_S16LSB;  // A-law, mu-law
    switch (l.bits) {
    case 8: return AUDIO_U8;
    case 16: return AUDIO_S16LSB;
    default: return AUDIO_S32LSB;  // 24 and 32 bits
    }
}

int16_t alawSample(uint8_t a) {
    a ^= 0x55;
    int t = (a & 0x0F) << 4;
    const int seg = (a & 0x70) >> 4;
    t += seg == 0 ? 8 : 0x108;
    if (seg > 1) t <<= seg - 1;
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t mulawSample(uint8_t u) {
    u = ~u;
    int t = ((u & 0x0F) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return static_cast<int16_t>((u & 0x80) ? 0x84 - t : t - 0x84);
}

// Turns the samples SDL cannot take (24-bit, 64-bit float, A-law, mu-law) into ones it can.
// Returns the bytes to hand over, which are in raw itself or in wide.
const char* widenPiece(const WaveLayout& l, const char* raw, qint64 bytes, std::vector<char>& wide, qint64& outBytes) {
    const qint64 samples = bytes / (l.bits / 8);
    if (l.formatTag == kTagPcm && l.bits == 24) {
        wide.resize(static_cast<size_t>(samples * 4));
        for (qint64 i = 0; i < samples; ++i) {
            const auto* s = reinterpret_cast<const uint8_t*>(raw + 3 * i);
            const int32_t v = static_cast<int32_t>((uint32_t{s[0]} << 8) | (uint32_t{s[1]} << 16) | (uint32_t{s[2]} << 24));
            qToLittleEndian(v, wide.data() + 4 * i);
        }
    } else if (l.formatTag == kTagFloat && l.bits == 64) {
        wide.resize(static_cast<size_t>(samples * 4));
        for (qint64 i = 0; i < samples; ++i) {
            const double v = qFromLittleEndian<double>(raw + 8 * i);
            qToLittleEndian(static_cast<float>(v), wide.data() + 4 * i);
        }
    } else if (l.formatTag == kTagAlaw || l.formatTag == kTagMulaw) {
        wide.resize(static_cast<size_t>(samples * 2));
        for (qint64 i = 0; i < samples; ++i) {
            const auto b = static_cast<uint8_t>(raw[i]);
            qToLittleEndian(l.formatTag == kTagAlaw ? alawSample(b) : mulawSample(b), wide.data() + 2 * i);
        }
    } else {
        outBytes = bytes;
        return raw;
    }
    outBytes = static_cast<qint64>(wide.size());
    return wide.data();
}

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// 16-bit mono or stereo at the mix rate, the most common wave file, needs no converter:
// read straight into the output, widening mono to stereo in place.
std::vector<int16_t> decodeDirect(Reader& in, const WaveLayout& l, const std::atomic<bool>* cancel, DecodeWork* work) {
    const int64_t frames = l.frames();
    std::vector<int16_t> out(static_cast<size_t>(frames * kMixChannels));
    if (work) work->bytesAllocated = static_cast<int64_t>(out.size() * sizeof(int16_t));
    for (int64_t done = 0; done < frames;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        const int64_t n = std::min(kPieceFrames * 4, frames - done);
        int16_t* to = out.data() + done * kMixChannels;
        const qint64 bytes = n * l.blockAlign;
        if (in.readAt(l.dataOffset + done * l.blockAlign, reinterpret_cast<char*>(to), bytes) != bytes) {
            out.resize(static_cast<size_t>(done * kMixChannels));
            break;
        }
        if (l.channels == 1) {
            for (int64_t i = n - 1; i >= 0; --i) to[2 * i] = to[2 * i + 1] = qFromLittleEndian(to[i]);
        } else if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (int64_t i = 0; i < 2 * n; ++i) to[i] = qFromLittleEndian(to[i]);
        }
        done += n;
    }
    if (work) work->framesOut = static_cast<int64_t>(out.size() / kMixChannels);
    return out;
}

}  // namespace

int64_t WaveLayout::frames() const {
    if (blockAlign <= 0) return 0;
    if (adpcm()) return (dataBytes + blockAlign - 1) / blockAlign * samplesPerBlock;
    return dataBytes / blockAlign;
}

int64_t WaveLayout::mixFrames() const {
    if (rate <= 0) return 0;
    return (frames() * kMixRate + rate - 1) / rate;
}

bool readWaveLayout(QIODevice& source, WaveLayout& layout, DecodeWork* work) {
    layout = {};
    Reader in{source, work};
    const qint64 size = source.size();
    char head[12];
    if (in.readAt(0, head, 12) != 12) return false;
    if ((std::memcmp(head, "RIFF", 4) != 0 && std::memcmp(head, "RF64", 4) != 0) || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false, haveData = false;
    qint64 pos = 12;
    for (int n = 0; n < kMaxChunks && pos + 8 <= size && !(haveFormat && haveData); ++n) {
        char chunk[8];
        if (in.readAt(pos, chunk, 8) != 8) break;
        const qint64 declared = qFromLittleEndian<quint32>(chunk + 4);
        const qint64 body = pos + 8;
        const qint64 held = std::min(declared, size - body);  // never beyond what follows
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            char f[40] = {};
            const qint64 len = std::min<qint64>(held, sizeof f);
            if (held > kMaxFormatBytes || in.readAt(body, f, len) != len || !parseFormat(f, len, layout)) return false;
            layout.formatOffset = body;
            layout.formatBytes = held;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            layout.dataOffset = body;
            layout.dataBytes = held;
            haveData = true;
        }
        pos = body + declared + (declared & 1);
    }
    if (!haveFormat || !haveData) return false;
    if (!layout.adpcm()) layout.dataBytes -= layout.dataBytes % layout.blockAlign;
    return true;
}

namespace {

// Converts the samples l describes with SDL's converter, a piece at a time.
std::vector<int16_t> decodeConverted(Reader& in, const WaveLayout& l, const std::atomic<bool>* cancel, DecodeWork* work) {
    std::vector<int16_t> out;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(streamFormat(l), static_cast<Uint8>(l.channels), l.rate, AUDIO_S16SYS, kMixChannels, kMixRate));
    if (!stream) return out;

    // Input pieces of about kPieceFrames output frames, so that a low rate does not blow one up.
    const int64_t pieceFrames = std::clamp<int64_t>(kPieceFrames * l.rate / kMixRate, 1, kPieceFrames);
    const qint64 pieceBytes = std::min<qint64>(pieceFrames * l.blockAlign, l.dataBytes);
    const int64_t capacity = (l.mixFrames() + 64) * kMixChannels;  // the resampler may round up a few frames
    out.reserve(static_cast<size_t>(capacity));
    std::vector<char> raw(static_cast<size_t>(pieceBytes));
    std::vector<char> wide;
    std::vector<int16_t> got(static_cast<size_t>(kPieceFrames * 2 * kMixChannels));
    if (work) {
        // The converter holds about a piece, widened to 32 bits, and its own history.
        work->bytesAllocated = static_cast<int64_t>(out.capacity() * sizeof(int16_t) + raw.size() +
                                                    got.size() * sizeof(int16_t) + pieceBytes / l.bits * 8 * 4 * 2);
    }

    auto drain = [&] {
        for (;;) {
            const int n = SDL_AudioStreamGet(stream.get(), got.data(), static_cast<int>(got.size() * sizeof(int16_t)));
            if (n <= 0) return;
            const size_t samples = std::min<size_t>(static_cast<size_t>(n) / sizeof(int16_t), out.capacity() - out.size());
            out.insert(out.end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(samples));
        }
    };
    qint64 done = 0;
    while (done < l.dataBytes) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        const qint64 want = std::min(pieceBytes, l.dataBytes - done);
        const qint64 n = in.readAt(l.dataOffset + done, raw.data(), want);
        if (n != want) break;  // the file shrank under us: keep what was read
        qint64 bytes = 0;
        const char* piece = widenPiece(l, raw.data(), n, wide, bytes);
        if (SDL_AudioStreamPut(stream.get(), piece, static_cast<int>(bytes)) != 0) return {};
        done += n;
        drain();
    }
    const int64_t reach = kResamplerReach * std::max(1, l.rate / kMixRate + 1);
    std::vector<char> silence(static_cast<size_t>(reach * l.channels * 4),
                              streamFormat(l) == AUDIO_U8 ? char(0x80) : char(0));
    if (SDL_AudioStreamPut(stream.get(), silence.data(),
                           static_cast<int>(reach * l.channels * SDL_AUDIO_BITSIZE(streamFormat(l)) / 8)) != 0)
        return {};
    SDL_AudioStreamFlush(stream.get());
    drain();
    // The silence pushed in has filled the reservation past the sound's length; cut it.
    const int64_t frames = std::min<int64_t>(static_cast<int64_t>(out.size() / kMixChannels),
                                             done / l.blockAlign * kMixRate / l.rate);
    out.resize(static_cast<size_t>(frames * kMixChannels));
    if (work) work->framesOut = static_cast<int64_t>(out.size() / kMixChannels);
    return out;
}

// ADPCM: the held chunks, rebuilt with true sizes, go to SDL's loader, which gives 16-bit samples.
std::vector<int16_t> decodeAdpcm(Reader& in, const WaveLayout& l, const std::atomic<bool>* cancel, DecodeWork* work) {
    const int64_t decodedBytes = l.frames() * l.channels * 2;
    const int64_t copyBytes = 28 + l.formatBytes + 1 + l.dataBytes;
    if (copyBytes + decodedBytes + (l.mixFrames() + 64) * kMixChannels * 2 > kMaxAdpcmBytes) return {};
    QByteArray copy("RIFF");
    auto le32 = [&copy](qint64 v) {
        char c[4];
        qToLittleEndian(static_cast<quint32>(v), c);
        copy.append(c, 4);
    };
    const qint64 fmtPadded = l.formatBytes + (l.formatBytes & 1);
    le32(4 + 8 + fmtPadded + 8 + l.dataBytes);
    copy.append("WAVEfmt ");
    le32(l.formatBytes);
    const qint64 fmtAt = copy.size();
    copy.resize(fmtAt + fmtPadded + 8 + l.dataBytes);
    if (in.readAt(l.formatOffset, copy.data() + fmtAt, l.formatBytes) != l.formatBytes) return {};
    if (l.formatBytes & 1) copy[fmtAt + l.formatBytes] = 0;
    char* dataHead = copy.data() + fmtAt + fmtPadded;
    std::memcpy(dataHead, "data", 4);
    qToLittleEndian(static_cast<quint32>(l.dataBytes), dataHead + 4);
    if (in.readAt(l.dataOffset, dataHead + 8, l.dataBytes) != l.dataBytes) return {};
    if (cancel && cancel->load(std::memory_order_relaxed)) return {};

    SDL_AudioSpec decodedFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(copy.constData(), static_cast<int>(copy.size())), 1, &decodedFormat, &samples, &length))
        return {};
    copy = {};
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(samples, &SDL_FreeWAV);
    if (decodedFormat.format != AUDIO_S16LSB || length > decodedBytes) return {};
    WaveLayout pcm;
    pcm.formatTag = kTagPcm;
    pcm.channels = decodedFormat.channels;
    pcm.rate = decodedFormat.freq;
    pcm.bits = 16;
    pcm.blockAlign = decodedFormat.channels * 2;
    pcm.dataBytes = length - length % pcm.blockAlign;
    QBuffer decoded;
    decoded.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(samples), static_cast<int>(length)));
    if (!decoded.open(QIODevice::ReadOnly)) return {};
    Reader from{decoded, nullptr};
    auto out = decodeConverted(from, pcm, cancel, work);
    if (work) work->bytesAllocated += copyBytes + decodedBytes;
    return out;
}

}  // namespace

std::vector<int16_t> decodeWave(QIODevice& source, const std::atomic<bool>* cancel, DecodeWork* work) {
    WaveLayout l;
    if (!readWaveLayout(source, l, work) || l.frames() == 0 || l.mixFrames() > kMaxSoundFrames) return {};
    Reader in{source, work};
    if (l.adpcm()) return decodeAdpcm(in, l, cancel, work);
    if (l.formatTag == kTagPcm && l.bits == 16 && l.rate == kMixRate && l.channels <= kMixChannels)
        return decodeDirect(in, l, cancel, work);
    return decodeConverted(in, l, cancel, work);
}

std::vector<int16_t> decodeWave(const QByteArray& bytes, const std::atomic<bool>* cancel, DecodeWork* work) {
    QBuffer buffer;
    buffer.setData(bytes);  // shares the bytes, no copy
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return decodeWave(buffer, cancel, work);
}

}  // namespace announce
