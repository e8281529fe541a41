// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animated GIF written frame by frame as the picture changes, with giflib.
//
// Frames come in as whole canvases at their time; each is written when the
// next one arrives (or at finish), shown for the time between them, as the
// rectangle that changed since the frame before, enlarged by a whole factor
// pixel for pixel. A frame of at most 256 colours keeps them exactly; more
// are reduced with giflib's quantiser. The file plays in a loop. Limits on
// frames and bytes end the file early, so that a recording left running
// cannot fill the disk.
#include <QIODevice>
#include <cstdint>
#include <vector>

struct GifFileType;

namespace platform {

struct GifLimits {
    int maxFrames = 10000;
    qint64 maxBytes = qint64(100) << 20;
};

class GifWriter {
public:
    enum class Status { Ok, LimitReached, Failed };

    // A canvas of width x height (at least 1 x 1) written scale times larger.
    GifWriter(QIODevice& out, int width, int height, int scale, GifLimits limits = {});
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // The canvas at ms (not before the previous frame's time): rows of
    // 0xffRRGGBB pixels, stride pixels apart. A canvas equal to the previous
    // one only lengthens it. LimitReached: the file has been ended, with the
    // frames before this one; Failed: writing failed, the file is unusable.
    Status addFrame(const uint32_t* pixels, qsizetype stride, int64_t ms);
    // Ends the file; the last frame is shown until ms. False when writing failed.
    bool finish(int64_t ms);

    bool finished() const { return gif_ == nullptr; }
    int framesWritten() const { return frames_; }
    qint64 bytesWritten() const { return bytes_; }

private:
    static int write(GifFileType* gif, const unsigned char* data, int length);
    bool begin();
    bool emitPending(int64_t untilMs);
    bool close();

    QIODevice& out_;
    int width_;
    int height_;
    int scale_;
    GifLimits limits_;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    bool hasPending_ = false;
    std::vector<uint32_t> written_;  // what the file shows after its last frame
    std::vector<uint32_t> pending_;  // the canvas waiting for its end time
    int64_t pendingMs_ = 0;
    int frames_ = 0;
    qint64 bytes_ = 0;
};

}  // namespace platform
