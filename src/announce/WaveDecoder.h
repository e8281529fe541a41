#pragma once
// Decodes RIFF wave data (from a file or memory) to the mixer's format,
// interleaved 16-bit stereo at kMixRate, reading and converting in pieces.
// What a file declares is checked against what it holds before anything is
// allocated: a data chunk claiming more bytes than follow is cut to those that
// do, and a sound whose decoded length would exceed the limit is refused.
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
    // 1 PCM, 3 float, 6 A-law, 7 mu-law (an extensible file's subformat); 2 MS and 0x11 IMA ADPCM
    int formatTag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    int samplesPerBlock = 0;  // ADPCM only
    qint64 formatOffset = 0;
    qint64 formatBytes = 0;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;  // as held: never beyond the end of the data
    bool adpcm() const { return formatTag == 2 || formatTag == 0x11; }
    // Frames held (for ADPCM at most: a last block may be cut short).
    int64_t frames() const;
    // Frames after conversion to kMixRate.
    int64_t mixFrames() const;
};

// Walks the chunks of the wave data in source; false when it is no RIFF wave,
// has no usable format or data chunk, or holds a format this decoder lacks.
bool readWaveLayout(QIODevice& source, WaveLayout& layout, DecodeWork* work = nullptr);

// Decodes source to interleaved 16-bit stereo at kMixRate. Empty when the data
// cannot be decoded, holds no frame, would decode to more than kMaxSoundFrames,
// or cancel became true meanwhile.
std::vector<int16_t> decodeWave(QIODevice& source, const std::atomic<bool>* cancel = nullptr,
                                DecodeWork* work = nullptr);
std::vector<int16_t> decodeWave(const QByteArray& bytes, const std::atomic<bool>* cancel = nullptr,
                                DecodeWork* work = nullptr);

}  // namespace announce
