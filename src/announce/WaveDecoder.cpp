// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/WaveDecoder.h"

#include <SDL.h>
#include <sndfile.h>

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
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
// Frames converted per piece: about 0.4 s at 44.1 kHz.
constexpr int64_t kPieceFrames = 16384;

// libsndfile reads through these, so that a file and bytes in memory are read alike and
// every byte read is counted.
struct Source {
    QIODevice& io;
    DecodeWork* work;
};

sf_count_t sourceLength(void* user) { return static_cast<Source*>(user)->io.size(); }

sf_count_t sourceSeek(sf_count_t offset, int whence, void* user) {
    QIODevice& io = static_cast<Source*>(user)->io;
    qint64 to = offset;
    if (whence == SEEK_CUR) to += io.pos();
    if (whence == SEEK_END) to += io.size();
    if (to < 0 || to > io.size() || !io.seek(to)) return -1;
    return to;
}

sf_count_t sourceRead(void* ptr, sf_count_t count, void* user) {
    auto* s = static_cast<Source*>(user);
    const qint64 n = s->io.read(static_cast<char*>(ptr), count);
    if (n <= 0) return 0;
    if (s->work) s->work->bytesRead += n;
    return n;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t sourceTell(void* user) { return static_cast<Source*>(user)->io.pos(); }

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// Opens source as a wave file and checks what it declares; null when it is none K72 plays.
Sndfile openWave(Source& source, WaveLayout& layout) {
    layout = {};
    static SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
    if (!source.io.seek(0)) return nullptr;
    SF_INFO info{};
    Sndfile file(sf_open_virtual(&io, SFM_READ, &info, &source));
    if (!file) return nullptr;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64) return nullptr;
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate ||
        info.frames < 0)
        return nullptr;
    layout.channels = info.channels;
    layout.rate = info.samplerate;
    layout.frames = info.frames;
    layout.fileBytes = source.io.size();
    layout.pcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    return file;
}

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// 16-bit mono or stereo at the mix rate, the most common wave file, needs no converter:
// read straight into the output, widening mono to stereo in place.
std::vector<int16_t> decodeDirect(SNDFILE* file, const WaveLayout& l, const std::atomic<bool>* cancel,
                                  DecodeWork* work) {
    std::vector<int16_t> out(static_cast<size_t>(l.frames * kMixChannels));
    if (work) work->bytesAllocated = static_cast<int64_t>(out.size() * sizeof(int16_t));
    int64_t done = 0;
    while (done < l.frames) {
        if (cancelled(cancel)) return {};
        int16_t* to = out.data() + done * kMixChannels;
        const sf_count_t n = sf_readf_short(file, to, std::min(kPieceFrames * 4, l.frames - done));
        if (n <= 0) break;  // the file shrank under us, or its last block is cut short: keep what was read
        if (l.channels == 1)
            for (sf_count_t i = n - 1; i >= 0; --i) to[2 * i] = to[2 * i + 1] = to[i];
        done += n;
    }
    out.resize(static_cast<size_t>(done * kMixChannels));
    if (work) work->framesOut = done;
    return out;
}

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// Any other format: samples from libsndfile as float (full scale 1.0, whatever the file holds)
// through SDL's converter, which clips and resamples, a piece at a time.
std::vector<int16_t> decodeConverted(SNDFILE* file, const WaveLayout& l, const std::atomic<bool>* cancel,
                                     DecodeWork* work) {
    std::vector<int16_t> out;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(l.channels), l.rate, AUDIO_S16SYS, kMixChannels, kMixRate));
    if (!stream) return out;

    // Input pieces of about kPieceFrames output frames, so that a low rate does not blow one up.
    const int64_t pieceFrames = std::clamp<int64_t>(kPieceFrames * l.rate / kMixRate, 1, kPieceFrames);
    const int64_t capacity = (l.mixFrames() + 64) * kMixChannels;  // the resampler may round up a few frames
    out.reserve(static_cast<size_t>(capacity));
    std::vector<float> raw(static_cast<size_t>(pieceFrames * l.channels));
    std::vector<int16_t> got(static_cast<size_t>(kPieceFrames * 2 * kMixChannels));
    if (work) {
        // The converter holds about a piece, widened to 32 bits, and its own history.
        work->bytesAllocated =
            static_cast<int64_t>((out.capacity() + got.size()) * sizeof(int16_t) + raw.size() * sizeof(float) * 3);
    }

    auto drain = [&] {
        for (;;) {
            const int n = SDL_AudioStreamGet(stream.get(), got.data(), static_cast<int>(got.size() * sizeof(int16_t)));
            if (n <= 0) return;
            const size_t samples =
                std::min<size_t>(static_cast<size_t>(n) / sizeof(int16_t), out.capacity() - out.size());
            out.insert(out.end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(samples));
        }
    };
    int64_t done = 0;
    while (done < l.frames) {
        if (cancelled(cancel)) return {};
        const sf_count_t n = sf_readf_float(file, raw.data(), std::min(pieceFrames, l.frames - done));
        if (n <= 0) break;  // the file shrank under us: keep what was read
        if (SDL_AudioStreamPut(stream.get(), raw.data(), static_cast<int>(n * l.channels * sizeof(float))) != 0)
            return {};
        done += n;
        drain();
    }
    const int64_t reach = kResamplerReach * std::max(1, l.rate / kMixRate + 1);
    const std::vector<float> silence(static_cast<size_t>(reach * l.channels), 0.0F);
    if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size() * sizeof(float))) != 0)
        return {};
    SDL_AudioStreamFlush(stream.get());
    drain();
    // The silence pushed in has filled the reservation past the sound's length; cut it.
    const int64_t frames = std::min<int64_t>(static_cast<int64_t>(out.size() / kMixChannels), done * kMixRate / l.rate);
    out.resize(static_cast<size_t>(frames * kMixChannels));
    if (work) work->framesOut = frames;
    return out;
}

}  // namespace

int64_t WaveLayout::mixFrames() const {
    if (rate <= 0) return 0;
    return (frames * kMixRate + rate - 1) / rate;
}

bool readWaveLayout(QIODevice& source, WaveLayout& layout, DecodeWork* work) {
    Source s{source, work};
    return openWave(s, layout) != nullptr;
}

std::vector<int16_t> decodeWave(QIODevice& source, const std::atomic<bool>* cancel, DecodeWork* work) {
    WaveLayout l;
    Source s{source, work};
    const Sndfile file = openWave(s, l);
    if (!file || l.frames == 0 || l.mixFrames() > kMaxSoundFrames) return {};
    if (l.pcm16 && l.rate == kMixRate && l.channels <= kMixChannels) return decodeDirect(file.get(), l, cancel, work);
    return decodeConverted(file.get(), l, cancel, work);
}

std::vector<int16_t> decodeWave(const QByteArray& bytes, const std::atomic<bool>* cancel, DecodeWork* work) {
    QBuffer buffer;
    buffer.setData(bytes);  // shares the bytes, no copy
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return decodeWave(buffer, cancel, work);
}

}  // namespace announce
