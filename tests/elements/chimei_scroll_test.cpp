// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QList>

#include "elements/ChimeiCtl_DXScroll.h"

using namespace chimei;

namespace {

// A strip of a given width with the scroll settings a panel would give.
struct FakeStrip : ScrollHost {
    int16_t speed = 200;
    int32_t wait = 1500;
    int width = 540;
    bool stop = false;
    int speedSets = 0;
    QList<int> placed;
    QList<bool> immediate;

    int16_t scrollSpeed() const override { return speed; }
    void setScrollSpeed(int16_t s) override {
        speed = s;
        ++speedSets;
    }
    int32_t scrollStartWait() const override { return wait; }
    int scrollStripWidth() const override { return width; }
    void placeStrip(int x, bool now) override {
        placed << x;
        immediate << now;
    }
    bool stopScrollRaised() const override { return stop; }
};

}  // namespace

TEST(ChimeiScroll, PassAtSpeed200JumpsBackAt487AndPauses) {
    FakeStrip strip;
    ScrollDriver d(strip);
    d.start();
    int64_t t = 0;
    for (int k = 1; k <= 486; ++k) {
        EXPECT_EQ(d.tick(t++), 1);
        ASSERT_EQ(strip.placed.back(), 433 - 2 * k) << "step " << k;
    }
    EXPECT_EQ(strip.placed.back(), -539);  // still overlapping the frame by one pixel
    // Step 487 reaches -541, at or left of -540: the strip goes beyond the right edge.
    EXPECT_EQ(d.tick(t), 1500);
    EXPECT_EQ(strip.placed.back(), 432);
    EXPECT_TRUE(strip.immediate.back());
    EXPECT_EQ(d.state(), ScrollDriver::State::Pausing);
    EXPECT_EQ(d.steps(), 487);

    // Nothing moves until the pause is over.
    const qsizetype moves = strip.placed.size();
    EXPECT_EQ(d.tick(t + 1000), 500);
    EXPECT_EQ(d.tick(t + 1499), 1);
    EXPECT_EQ(strip.placed.size(), moves);
    EXPECT_EQ(d.state(), ScrollDriver::State::Pausing);

    EXPECT_EQ(d.tick(t + 1500), 1);
    EXPECT_EQ(d.state(), ScrollDriver::State::Running);
    EXPECT_EQ(strip.placed.size(), moves);
    // The next pass: both quotients are taken off x = 432 before the first move.
    d.tick(t + 1501);
    EXPECT_EQ(strip.placed.back(), 430);
    d.tick(t + 1502);
    EXPECT_EQ(strip.placed.back(), 428);
}

TEST(ChimeiScroll, PauseLengthIsReadWhenThePauseStarts) {
    FakeStrip strip;
    strip.width = 486;
    strip.speed = 2000;  // 20 px per step
    ScrollDriver d(strip);
    d.start();
    strip.wait = 3000;
    int64_t t = 0;
    while (d.state() == ScrollDriver::State::Running) d.tick(t++);
    EXPECT_EQ(d.tick(t), 3000 - 1);
    strip.wait = 10;  // a change during the pause counts from the next pause on
    EXPECT_EQ(d.state(), ScrollDriver::State::Pausing);
    d.tick(t + 2998);
    EXPECT_EQ(d.state(), ScrollDriver::State::Pausing);
    d.tick(t + 2999);
    EXPECT_EQ(d.state(), ScrollDriver::State::Running);
}

TEST(ChimeiScroll, ZeroStartWaitFollowsAtOnce) {
    FakeStrip strip;
    strip.wait = 0;
    strip.width = 486;
    strip.speed = 2000;
    ScrollDriver d(strip);
    d.start();
    int64_t t = 0;
    while (strip.placed.isEmpty() || strip.placed.back() != 432) ASSERT_EQ(d.tick(t++), 1);
    EXPECT_EQ(d.state(), ScrollDriver::State::Running);
    d.tick(t++);
    EXPECT_EQ(strip.placed.back(), 432 - 10 - 10);
}

TEST(ChimeiScroll, SpeedZeroBecomesOneThroughTheSetter) {
    FakeStrip strip;
    strip.speed = 0;
    ScrollDriver d(strip);
    d.start();
    EXPECT_EQ(strip.speed, 1);
    EXPECT_EQ(strip.speedSets, 1);
    // 0.005 px per step: the strip stays on 432 for the first hundred steps.
    for (int k = 0; k < 100; ++k) d.tick(k);
    EXPECT_EQ(strip.placed.back(), 432);
    EXPECT_NEAR(d.x(), 432 - 0.5, 1e-9);
}

TEST(ChimeiScroll, DefaultSpeedMovesAFortiethOfAPixelPerStep) {
    FakeStrip strip;
    strip.speed = 5;
    ScrollDriver d(strip);
    d.start();
    for (int k = 0; k < 400; ++k) d.tick(k);
    // 400 steps x 0.025 = 10 px; the move of each step uses x as it stood before its
    // real quotient was taken off.
    EXPECT_EQ(strip.placed.back(), 422);
    EXPECT_NEAR(d.x(), 422.0, 1e-6);
}

TEST(ChimeiScroll, SpeedChangeTakesEffectAtTheNextStep) {
    FakeStrip strip;
    ScrollDriver d(strip);
    d.start();
    d.tick(0);
    d.tick(1);
    EXPECT_EQ(strip.placed.back(), 429);
    strip.speed = 1000;  // 5 + 5.0
    d.tick(2);
    EXPECT_EQ(strip.placed.back(), 429 - 1 - 5);
    d.tick(3);
    EXPECT_EQ(strip.placed.back(), 423 - 5 - 5);
}

TEST(ChimeiScroll, RaisedStopEndsTheLoopWithTheStripAtZero) {
    FakeStrip strip;
    ScrollDriver d(strip);
    d.start();
    d.tick(0);
    strip.stop = true;
    EXPECT_EQ(d.tick(1), -1);
    EXPECT_FALSE(d.running());
    EXPECT_EQ(strip.placed.back(), 0);
    EXPECT_TRUE(strip.immediate.back());
    EXPECT_EQ(d.tick(2), -1);  // an ended scroll does nothing more
    EXPECT_EQ(strip.placed.size(), 3);
}

TEST(ChimeiScroll, WholePixelsByNearest) {
    EXPECT_EQ(ScrollDriver::wholePixel(431.975), 432);
    EXPECT_EQ(ScrollDriver::wholePixel(431.4), 431);
    EXPECT_EQ(ScrollDriver::wholePixel(-540.6), -541);
    EXPECT_EQ(ScrollDriver::wholePixel(-540.4), -540);
    EXPECT_EQ(ScrollDriver::wholePixel(1e300), 1000000000);
}

TEST(ChimeiScroll, NegativeSpeedMovesRightWithoutEnding) {
    FakeStrip strip;
    strip.speed = -400;
    ScrollDriver d(strip);
    d.start();
    for (int k = 0; k < 3; ++k) d.tick(k);
    EXPECT_EQ(strip.placed, (QList<int>{434, 438, 442}));
    EXPECT_TRUE(d.running());
}
