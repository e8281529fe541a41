// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step logic of the stop-name scroll, apart from any timer: the element calls
// tick() once for every millisecond step that has fallen due, tests call it by hand. Time comes in as an
// argument so that the pause between passes can be ended by a test clock.
#include <cstdint>

namespace chimei {

// What the scroll needs from the element. Speed and the start wait are read
// afresh at every step and every pause, so a change takes effect at once.
class ScrollHost {
public:
    virtual ~ScrollHost() = default;
    virtual int16_t scrollSpeed() const = 0;
    virtual void setScrollSpeed(int16_t speed) = 0;  // through the property setter
    virtual int32_t scrollStartWait() const = 0;
    virtual int scrollStripWidth() const = 0;
    // Puts the strip's left edge at x. immediate: now (jump, end); otherwise the
    // element may hold the move back until the screen's next frame.
    virtual void placeStrip(int x, bool immediate) = 0;
    virtual bool stopScrollRaised() const = 0;
};

class ScrollDriver {
public:
    enum class State { Idle, Running, Pausing };

    explicit ScrollDriver(ScrollHost& host) : host_(host) {}

    // Starts a pass from the right edge. Returns the milliseconds until the first tick.
    int start();
    // Drops the scroll where it is, without moving the strip (a new name takes over).
    void cancel() { state_ = State::Idle; }

    // One step (or, while pausing, a look at the clock). Returns the milliseconds
    // until the next tick is wanted, or -1 when the scroll has ended.
    int tick(int64_t nowMs);

    State state() const { return state_; }
    bool running() const { return state_ != State::Idle; }
    double x() const { return x_; }
    int placedX() const { return placed_; }
    int64_t steps() const { return steps_; }

    static int wholePixel(double x);

private:
    int afterCheck();  // the end of a step: the stop check and the real quotient
    void end();

    ScrollHost& host_;
    State state_ = State::Idle;
    double x_ = 0;
    int placed_ = 0;
    int64_t steps_ = 0;
    int64_t pauseEnd_ = 0;
};

}  // namespace chimei
