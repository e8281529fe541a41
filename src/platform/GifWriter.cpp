// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

// Turns timed pictures into a looping GIF, written to a QIODevice through giflib. The constructor
// writes the header; addFrame then holds each picture back until a different one arrives, because
// only then is its display time known. emitPending writes the held picture as the rectangle that
// differs from written_, the canvas as sent so far. finish sends the last picture and closes the
// stream. failed_ stays set after an error, while a null gif_ without it means that the file was
// ended normally or at a limit.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The smallest rectangle holding every pixel where a and b differ.
Box changedBox(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height) {
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* ra = a.data() + qsizetype(y) * width;
        const uint32_t* rb = b.data() + qsizetype(y) * width;
        if (std::memcmp(ra, rb, sizeof(uint32_t) * width) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        // Both scans stop at the bounds found so far, so later rows can only widen the box.
        // Differences at (3,1) and (5,4) give left 3, top 1, width 3, height 4.
        for (int x = 0; x < left; ++x)
            if (ra[x] != rb[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (ra[x] != rb[x]) {
                right = x;
                break;
            }
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

int centiseconds(int64_t ms) { return int((ms + 5) / 10); }

}  // namespace

GifWriter::GifWriter(QIODevice& out, int width, int height, int scale, GifLimits limits)
    : out_(out),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      scale_(std::clamp(scale, 1, 16)),
      limits_(limits) {
    written_.assign(qsizetype(width_) * height_, 0);
    pending_ = written_;
    failed_ = !begin();
}

GifWriter::~GifWriter() {
    // A stream still open is closed here, which writes to out_, so the device must outlive this
    // object.
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

int GifWriter::write(GifFileType* gif, const unsigned char* data, int length) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    const qint64 n = self->out_.write(reinterpret_cast<const char*>(data), length);
    // Returning a count other than length makes giflib report an error, so a short write ends up
    // in failed_.
    if (n != length) return 0;
    self->bytes_ += n;
    return length;
}

bool GifWriter::begin() {
    int error = 0;
    gif_ = EGifOpen(this, &GifWriter::write, &error);
    if (!gif_) return false;
    // The loop and delay extensions belong to GIF89a, hence the version is set before the header
    // goes out.
    EGifSetGifVersion(gif_, true);
    if (EGifPutScreenDesc(gif_, width_ * scale_, height_ * scale_, 8, 0, nullptr) == GIF_ERROR) return false;
    // Play in a loop (the application extension browsers and viewers read).
    static const unsigned char netscape[] = "NETSCAPE2.0";
    // Sub-block 1 with a 16-bit repeat count of 0, which means endless.
    static const unsigned char loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, 11, netscape) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, 3, loop) != GIF_ERROR && EGifPutExtensionTrailer(gif_) != GIF_ERROR;
}

GifWriter::Status GifWriter::addFrame(const uint32_t* pixels, qsizetype stride, int64_t ms) {
    if (failed_) return Status::Failed;
    if (!gif_) return Status::LimitReached;
    std::vector<uint32_t> canvas(qsizetype(width_) * height_);
    // stride counts pixels, not bytes. Alpha is forced to opaque so that pixels differing only in
    // alpha compare equal.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) canvas[qsizetype(y) * width_ + x] = pixels[y * stride + x] | 0xFF000000u;
    // A repeated picture only lengthens the held one, whose start time stays: A at 0 and 100 ms,
    // then B at 200 ms, writes A once with a delay of 20.
    if (hasPending_ && canvas == pending_) return Status::Ok;
    if (hasPending_) {
        if (!emitPending(ms)) return failed_ ? Status::Failed : Status::LimitReached;
    }
    pending_ = std::move(canvas);
    pendingMs_ = ms;
    hasPending_ = true;
    return Status::Ok;
}

bool GifWriter::emitPending(int64_t untilMs) {
    // The first frame is written whole; later ones as the rectangle that changed.
    Box box = frames_ == 0 ? Box{0, 0, width_, height_} : changedBox(written_, pending_, width_, height_);
    if (box.empty()) box = {0, 0, 1, 1};  // the same picture again: a 1-pixel frame carries the time
    // Rounding the two times rather than their difference keeps errors from adding up: changes at
    // 0, 33, 66 and 99 ms give delays 3, 4 and 3, in all 10 hundredths. The upper bound is what
    // the 16-bit field holds.
    const int delay = std::clamp(centiseconds(untilMs) - centiseconds(pendingMs_), 2, 65535);

    // The frame's colours: exact when there are at most 256, else quantised.
    const qsizetype n = qsizetype(box.w) * box.h;
    std::vector<GifByteType> index(n);
    std::vector<GifColorType> colours;
    std::unordered_map<uint32_t, int> lookup;
    bool exact = true;
    for (int y = 0; y < box.h && exact; ++y) {
        const uint32_t* row = pending_.data() + qsizetype(box.y + y) * width_ + box.x;
        for (int x = 0; x < box.w; ++x) {
            auto [it, added] = lookup.try_emplace(row[x], int(colours.size()));
            if (added) {
                // The 257th colour ends the exact attempt; the quantiser then refills both index
                // and colours.
                if (colours.size() == 256) {
                    exact = false;
                    break;
                }
                colours.push_back({GifByteType(row[x] >> 16), GifByteType(row[x] >> 8), GifByteType(row[x])});
            }
            index[qsizetype(y) * box.w + x] = GifByteType(it->second);
        }
    }
    if (!exact) {
        std::vector<GifByteType> r(n), g(n), b(n);
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x) {
                const uint32_t c = pending_[qsizetype(box.y + y) * width_ + box.x + x];
                const qsizetype i = qsizetype(y) * box.w + x;
                r[i] = GifByteType(c >> 16), g[i] = GifByteType(c >> 8), b[i] = GifByteType(c);
            }
        int size = 256;
        colours.assign(256, {0, 0, 0});
        if (GifQuantizeBuffer(box.w, box.h, &size, r.data(), g.data(), b.data(), index.data(), colours.data()) ==
            GIF_ERROR) {
            failed_ = true;
            return false;
        }
        colours.resize(std::max(1, size));
    }
    // A GIF colour table has a power of two entries, so 5 colours are padded with black to 8.
    int mapSize = 2;
    while (mapSize < int(colours.size())) mapSize *= 2;
    colours.resize(mapSize, {0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    if (!map) {
        failed_ = true;
        return false;
    }

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t extLen = EGifGCBToExtension(&gcb, ext);
    // The control extension applies to the image that follows it, so it must go first.
    bool ok =
        EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) != GIF_ERROR &&
        EGifPutImageDesc(gif_, box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_, false, map) != GIF_ERROR;
    // Each canvas pixel becomes a scale x scale block.
    std::vector<GifByteType> line(qsizetype(box.w) * scale_);
    for (int y = 0; y < box.h && ok; ++y) {
        const GifByteType* src = index.data() + qsizetype(y) * box.w;
        for (int x = 0; x < box.w; ++x) std::fill_n(line.data() + qsizetype(x) * scale_, scale_, src[x]);
        for (int k = 0; k < scale_ && ok; ++k) ok = EGifPutLine(gif_, line.data(), int(line.size())) != GIF_ERROR;
    }
    GifFreeMapObject(map);
    if (!ok) {
        failed_ = true;
        return false;
    }
    // written_ takes the true colours even if the frame was quantised, so unchanged pixels are not
    // sent again.
    for (int y = 0; y < box.h; ++y)
        std::copy_n(pending_.data() + qsizetype(box.y + y) * width_ + box.x, box.w,
                    written_.data() + qsizetype(box.y + y) * width_ + box.x);
    ++frames_;
    // Tested after a whole frame, so bytes_ may pass maxBytes. The held picture is already out,
    // and closing here leaves a complete file.
    if (frames_ >= limits_.maxFrames || bytes_ >= limits_.maxBytes) {
        hasPending_ = false;
        close();
        return false;
    }
    return true;
}

bool GifWriter::close() {
    if (!gif_) return !failed_;
    int error = 0;
    const bool ok = EGifCloseFile(gif_, &error) != GIF_ERROR;
    // Cleared so that neither the destructor nor a second call closes it again.
    gif_ = nullptr;
    if (!ok) failed_ = true;
    return ok && !failed_;
}

bool GifWriter::finish(int64_t ms) {
    if (failed_) {
        close();
        return false;
    }
    if (!gif_) return true;  // ended at a limit
    // False without failed_ means that this last frame reached a limit and the file is already
    // closed, which counts as success.
    if (hasPending_ && !emitPending(ms)) return !failed_;
    hasPending_ = false;
    return close();
}

}  // namespace platform
