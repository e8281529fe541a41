// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ChimeiCtl_DXScroll.h"

#include "elements/ChimeiLayout.h"

#include <algorithm>
#include <cmath>

namespace chimei {

int ScrollDriver::wholePixel(double x) {
    // The position goes to the platform as a single-precision real and lands on
    // the nearest whole pixel. A stored negative speed moves the strip right for
    // ever: keep the position within what a window position can hold.
    const double bounded = std::clamp(x, -1e9, 1e9);
    return int(std::lround(static_cast<float>(bounded)));
}

int ScrollDriver::start() {
    if (host_.scrollSpeed() == 0) host_.setScrollSpeed(1);
    x_ = kFrameWidth;
    steps_ = 0;
    state_ = State::Running;
    return 1;
}

int ScrollDriver::tick(int64_t nowMs) {
    switch (state_) {
        case State::Idle:
            return -1;
        case State::Pausing:
            if (nowMs < pauseEnd_) return int(pauseEnd_ - nowMs);
            state_ = State::Running;
            return afterCheck();
        case State::Running:
            break;
    }
    ++steps_;
    x_ -= host_.scrollSpeed() / 200;  // integer quotient, truncated
    placed_ = wholePixel(x_);
    if (placed_ <= -host_.scrollStripWidth()) {
        // The strip has left the frame: it waits beyond the right edge, the frame
        // showing only its background, then enters again.
        x_ = kFrameWidth;
        placed_ = kFrameWidth;
        host_.placeStrip(placed_, true);
        const int32_t wait = host_.scrollStartWait();
        if (wait > 0) {
            state_ = State::Pausing;
            pauseEnd_ = nowMs + wait;
            return int(wait);
        }
    } else {
        host_.placeStrip(placed_, false);
    }
    return afterCheck();
}

int ScrollDriver::afterCheck() {
    if (host_.stopScrollRaised()) {
        end();
        return -1;
    }
    x_ -= host_.scrollSpeed() / 200.0;  // real quotient
    return 1;
}

void ScrollDriver::end() {
    state_ = State::Idle;
    placed_ = 0;
    host_.placeStrip(0, true);
}

}  // namespace chimei
