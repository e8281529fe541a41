// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF writer: frames as the rectangles that changed, enlarged pixel for
// pixel, timed by the canvases' times, exact colours or quantised ones, the
// limits that end a recording, and a failing device.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <vector>

#include "gifreader.h"
#include "platform/GifWriter.h"
#include "testsupport.h"

namespace {

using platform::GifWriter;

// Records small canvases with GifWriter and reads the file back through giftest::readGif, so the
// checks concern what a decoder sees and not the writer's own state. The GifFile fixture supplies
// a temporary path and a write() helper for the plain case; tests that need other sizes, limits or
// a failing device run the writer themselves. In each case addFrame() is called with rising times,
// then finish() with the end time, and the file is closed before it is read.
constexpr int W = 12;
constexpr int H = 8;

std::vector<uint32_t> canvas(uint32_t colour) { return std::vector<uint32_t>(size_t(W) * H, colour); }

class GifFile : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/out.gif"); }
    // Each frame is a canvas with its start time in milliseconds; endMs closes the last one. The
    // status kept in last is that of the final addFrame() only.
    giftest::Animation write(const std::vector<std::pair<std::vector<uint32_t>, int64_t>>& frames, int64_t endMs,
                             int scale = 1, platform::GifLimits limits = {}) {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        GifWriter w(f, W, H, scale, limits);
        for (const auto& [c, ms] : frames) last = w.addFrame(c.data(), W, ms);
        EXPECT_TRUE(w.finish(endMs));
        // Reading goes through the path, so buffered bytes must reach the disk first.
        f.close();
        return giftest::readGif(path());
    }
    testsupport::TempDir dir;
    GifWriter::Status last = GifWriter::Status::Ok;
};

TEST_F(GifFile, FramesAreTheChangedRectanglesScaledAndTimed) {
    auto a = canvas(0xFF102030);
    auto b = a;
    b[size_t(3) * W + 5] = 0xFFFF0000;  // one pixel at (5, 3)
    b[size_t(4) * W + 7] = 0xFF00FF00;  // and one at (7, 4)
    auto c = b;
    c[0] = 0xFFFFFFFF;
    const auto gif = write({{a, 0}, {a, 15}, {b, 40}, {c, 95}}, 200, 3);
    ASSERT_TRUE(gif.ok);
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.width, W * 3);
    EXPECT_EQ(gif.height, H * 3);
    ASSERT_EQ(gif.frames.size(), 3u);  // the repeated canvas only lengthened the first
    // The frames start at 0, 40 and 95 ms and the file ends at 200. The delays 4, 6 and 10 add up
    // to 20 hundredths, so rounding 5.5 and 10.5 has not shifted the total.
    EXPECT_EQ(gif.frames[0].delayCs, 4);
    EXPECT_EQ(gif.frames[1].delayCs, 6);  // 40 .. 95 ms
    EXPECT_EQ(gif.frames[2].delayCs, 10);
    const auto& f1 = gif.frames[1];
    // The changed pixels (5, 3) and (7, 4) span 3 by 2 canvas pixels from (5, 3). At scale 3 that
    // is left 15, top 9, width 9 and height 6.
    EXPECT_EQ(f1.left, 15);
    EXPECT_EQ(f1.top, 9);
    EXPECT_EQ(f1.width, 9);
    EXPECT_EQ(f1.height, 6);
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            EXPECT_EQ(gif.at(1, 15 + dx, 9 + dy), 0xFFFF0000u);
            EXPECT_EQ(gif.at(1, 21 + dx, 12 + dy), 0xFF00FF00u);
        }
    // Output (18, 9) is canvas pixel (6, 3), which lies inside the changed rectangle but kept its
    // colour.
    EXPECT_EQ(gif.at(1, 18, 9), 0xFF102030u);
    // Canvas pixel (0, 0) covers output 0 to 2 both ways, so (2, 2) is its last corner and (3, 3)
    // already belongs to the unchanged neighbour.
    EXPECT_EQ(gif.at(2, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(gif.at(2, 3, 3), 0xFF102030u);
}

TEST_F(GifFile, ShortFramesLastTwoHundredthsAtLeast) {
    auto a = canvas(0xFF000000), b = canvas(0xFFFFFFFF);
    // The frames last 3, 3 and 1 ms, each of which would round to less than the minimum.
    const auto gif = write({{a, 0}, {b, 3}, {a, 6}}, 7);
    ASSERT_EQ(gif.frames.size(), 3u);
    for (const auto& f : gif.frames) EXPECT_GE(f.delayCs, 2);
}

TEST_F(GifFile, ManyColoursAreQuantisedCloseToTheirValues) {
    // 300 distinct colours on a 20 x 15 canvas.
    const int w = 20, h = 15;
    std::vector<uint32_t> many(size_t(w) * h);
    // Above 255 the product i * 3 carries into red, which keeps the colours distinct: i = 100
    // gives 300, so red 1, green 44, blue 100. More than 256 colours cannot fit into one GIF
    // colour table.
    for (int i = 0; i < w * h; ++i) many[size_t(i)] = 0xFF000000u | uint32_t(i * 3) << 8 | uint32_t(i % 256);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    GifWriter writer(f, w, h, 1);
    EXPECT_EQ(writer.addFrame(many.data(), w, 0), GifWriter::Status::Ok);
    ASSERT_TRUE(writer.finish(100));
    f.close();
    const auto gif = giftest::readGif(path());
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    for (int i = 0; i < w * h; i += 17) {
        const uint32_t got = gif.frames[0].canvas[size_t(i)];
        EXPECT_NEAR(int((got >> 8) & 0xFF), int((many[size_t(i)] >> 8) & 0xFF), 24) << i;
        EXPECT_NEAR(int(got & 0xFF), int(many[size_t(i)] & 0xFF), 24) << i;
    }
}

TEST_F(GifFile, LimitsEndTheFileWithTheFramesBefore) {
    struct Case {
        const char* what;
        platform::GifLimits limits;
        size_t frames;
    };
    // The first case stops by frame count with ample bytes. The second allows one byte, yet its
    // first frame is still kept, so the file remains a readable GIF.
    for (const Case& c : {Case{"frames", {3, qint64(1) << 30}, 3u}, Case{"bytes", {1000, 1}, 1u}}) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        GifWriter w(f, W, H, 1, c.limits);
        GifWriter::Status status = GifWriter::Status::Ok;
        int added = 0;
        for (int i = 0; i < 10 && status == GifWriter::Status::Ok; ++i, ++added) {
            // A new colour per round, since a repeated canvas would only lengthen the frame
            // before.
            const auto frame = canvas(0xFF000000u | uint32_t(i * 20));
            status = w.addFrame(frame.data(), W, i * 50);
        }
        EXPECT_EQ(status, GifWriter::Status::LimitReached) << c.what;
        EXPECT_TRUE(w.finished()) << c.what;
        // Reaching a limit is a proper end: finish() still succeeds, unlike after a failed write.
        EXPECT_TRUE(w.finish(1000)) << c.what;
        f.close();
        const auto gif = giftest::readGif(path());
        ASSERT_TRUE(gif.ok) << c.what;
        EXPECT_EQ(gif.frames.size(), c.frames) << c.what;
    }
}

// A device that takes the first bytes and then refuses, like a full disk.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A block is taken whole or refused whole; a refused one leaves the remaining room as it was.
    qint64 writeData(const char*, qint64 len) override {
        if (len > room_) return -1;
        room_ -= len;
        return len;
    }

private:
    qint64 room_;
};

TEST_F(GifFile, AFailedWriteIsReportedNotFinished) {
    FullDevice full(40);
    GifWriter w(full, W, H, 2);
    GifWriter::Status status = GifWriter::Status::Ok;
    for (int i = 0; i < 5 && status == GifWriter::Status::Ok; ++i) {
        const auto frame = canvas(0xFF000000u | uint32_t(i * 40));
        status = w.addFrame(frame.data(), W, i * 30);
    }
    EXPECT_EQ(status, GifWriter::Status::Failed);
    EXPECT_FALSE(w.finish(500));
}

}  // namespace
