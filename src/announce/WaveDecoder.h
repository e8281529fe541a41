// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes RIFF wave data (from a file or memory) to the mixer's format,
// interleaved 16-bit stereo at kMixRate, reading and converting in pieces.
// libsndfile reads the file (PCM, float, A-law, mu-law, ADPCM and the rest it
// knows) over the bounded device; what a file declares is checked against what
// it holds before anything is allocated: a data chunk claiming more bytes than
// follow is cut to those that do, and a sound whose decoded length would exceed
// the limit is refused.
#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <vector>

class QIODevice;

namespace announce {

// The format every decoded sound is held in, and the device is opened with.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
// Longest sound K72 holds: 5 minutes, 53 MB of decoded samples. A longer one is refused.
constexpr int kMaxSoundSeconds = 300;
constexpr int64_t kMaxSoundFrames = int64_t{kMaxSoundSeconds} * kMixRate;

// What a decode did, for the limits' regression tests.
struct DecodeWork {
    int64_t bytesRead = 0;       // of the file or memory, headers included
    int64_t bytesAllocated = 0;  // largest sum of the buffers held at once
    int64_t framesOut = 0;
};

struct WaveLayout {
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;    // as libsndfile counts them: never beyond what the data holds
    qint64 fileBytes = 0;  // of the whole file or memory
    bool pcm16 = false;    // 16-bit PCM, the samples the mixer takes
    // Frames after conversion to kMixRate.
    int64_t mixFrames() const;
};

// Reads the header of the wave data in source; false when it is no RIFF, RF64 or
// extensible wave, or holds a sample format, channel count or rate no sound has.
bool readWaveLayout(QIODevice& source, WaveLayout& layout, DecodeWork* work = nullptr);

// Decodes source to interleaved 16-bit stereo at kMixRate. Empty when the data
// cannot be decoded, holds no frame, would decode to more than kMaxSoundFrames,
// or cancel became true meanwhile.
std::vector<int16_t> decodeWave(QIODevice& source, const std::atomic<bool>* cancel = nullptr,
                                DecodeWork* work = nullptr);
std::vector<int16_t> decodeWave(const QByteArray& bytes, const std::atomic<bool>* cancel = nullptr,
                                DecodeWork* work = nullptr);

}  // namespace announce
