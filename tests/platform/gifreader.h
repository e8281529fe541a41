// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an animated GIF back whole with giflib, as a player would show it:
// every frame composed over the ones before, with its delay.
#include <QString>
#include <cstdint>
#include <vector>

namespace giftest {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame wrote
    int delayCs = 0;
    std::vector<uint32_t> canvas;  // 0xffRRGGBB, the whole picture after this frame
};

struct Animation {
    bool ok = false;
    int width = 0, height = 0;
    bool loops = false;  // has the NETSCAPE2.0 loop extension
    std::vector<Frame> frames;
    uint32_t at(size_t frame, int x, int y) const { return frames[frame].canvas[size_t(y) * width + x]; }
};

Animation readGif(const QString& path);

}  // namespace giftest
