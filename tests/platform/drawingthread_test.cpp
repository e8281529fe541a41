/*
 * Tests DrawingThread, which runs posted jobs one after another on a thread of its own, and
 * drawOnThread, which paints a batch of pictures on a lane's current drawing thread or, when the
 * lane has none, on another thread. The destructor runs what is still queued, whereas finish()
 * refuses new jobs and gives up the current place at once. Results written by the jobs have no
 * lock; the tests read them after the destructor or a future has waited for the jobs.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "platform/drawingthread.h"
#include "platform/paintahead.h"

using platform::DrawingThread;

TEST(DrawingThread, RunsEveryJobInOrderOnOneThreadOfItsOwn) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        DrawingThread drawing;
        // The first job is slow: the later ones wait in the queue for the end.
        for (int i = 0; i < 3; ++i) {
            drawing.post([&order, &threads, i] {
                if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    }  // the destructor runs what is queued
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
}

TEST(DrawingThread, FinishedItRunsWhatIsQueuedButTakesNoMore) {
    // The optional lets the test choose the moment of destruction, so that ran is read after the
    // jobs are done.
    std::optional<DrawingThread> drawing(std::in_place);
    std::promise<void> release;
    // A shared_future can be copied into the lambda; a plain future would make the lambda
    // move-only.
    const std::shared_future<void> released = release.get_future().share();
    int ran = 0;
    // The first job holds the thread until the others are posted.
    EXPECT_TRUE(drawing->post([released, &ran] {
        released.wait();
        ++ran;
    }));
    EXPECT_TRUE(drawing->post([&ran] { ++ran; }));
    drawing->finish();
    EXPECT_EQ(DrawingThread::current(), nullptr);
    // Had this job run, ran would end at 102 instead of 2.
    EXPECT_FALSE(drawing->post([&ran] { ran += 100; }));
    // Must come before reset(): the destructor waits for the first job, which itself waits for
    // this release.
    release.set_value();
    drawing.reset();
    EXPECT_EQ(ran, 2);
}

TEST(DrawingThread, IsCurrentInItsLaneWhileItLivesAndTheFirstOneStays) {
    EXPECT_EQ(DrawingThread::current(0), nullptr);
    {
        DrawingThread first;
        DrawingThread other(1);
        EXPECT_EQ(DrawingThread::current(0), &first);
        EXPECT_EQ(DrawingThread::current(1), &other);
        {
            // On a taken lane a second thread neither replaces the current one nor clears the
            // place when it is destroyed.
            DrawingThread second;
            EXPECT_EQ(DrawingThread::current(0), &first);
        }
        EXPECT_EQ(DrawingThread::current(0), &first);
        // Lanes run from 0 to kLanes - 1; a number outside that range gives null.
        EXPECT_EQ(DrawingThread::current(DrawingThread::kLanes), nullptr);
        EXPECT_EQ(DrawingThread::current(-1), nullptr);
    }
    EXPECT_EQ(DrawingThread::current(0), nullptr);
    EXPECT_EQ(DrawingThread::current(1), nullptr);
}

namespace {

// Draws one picture per colour with drawOnThread; returns the pictures and
// the thread of each.
struct Drawn {
    std::vector<QColor> colors;
    std::vector<std::thread::id> threads;
};

// The futures are kept in the order of the colours, so the returned colours line up with the input
// whatever thread paints them.
Drawn drawColors(const std::vector<QColor>& colors, int lane = 0) {
    std::vector<std::pair<QColor, std::promise<QImage>>> jobs;
    std::vector<std::future<QImage>> pictures;
    for (const QColor& c : colors) {
        std::promise<QImage> p;
        pictures.push_back(p.get_future());
        jobs.emplace_back(c, std::move(p));
    }
    // Shared ownership keeps the list alive for the painter and for this function alike.
    auto threads = std::make_shared<std::vector<std::thread::id>>();
    std::future<void> done = platform::drawOnThread(
        std::move(jobs),
        [threads](const QColor& c) {
            threads->push_back(std::this_thread::get_id());
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(c);
            return image;
        },
        lane);
    // After this wait the painter is done, so the thread list can be read without a lock.
    done.wait();
    Drawn d;
    for (std::future<QImage>& p : pictures) d.colors.push_back(p.get().pixelColor(2, 1));
    d.threads = *threads;
    return d;
}

}  // namespace

TEST(DrawingThread, DrawsPicturesAheadOnTheProgramsThreadOrOneOfTheirOwn) {
    const std::vector<QColor> colors{Qt::red, Qt::green, Qt::blue};
    // No DrawingThread lives yet, so lane 0 is empty here.
    const Drawn alone = drawColors(colors);
    EXPECT_EQ(alone.colors, colors);
    ASSERT_EQ(alone.threads.size(), 3u);
    EXPECT_NE(alone.threads[0], std::this_thread::get_id());

    DrawingThread drawing, other(1);
    std::thread::id programs, others;
    // Each lane runs its jobs in order, so these ids are written before the pictures posted later
    // to the same lane are drawn.
    drawing.post([&programs] { programs = std::this_thread::get_id(); });
    other.post([&others] { others = std::this_thread::get_id(); });
    const Drawn first = drawColors(colors);
    const Drawn second = drawColors({Qt::white});
    const Drawn onOther = drawColors({Qt::black}, 1);
    EXPECT_EQ(first.colors, colors);
    EXPECT_EQ(second.colors, std::vector<QColor>{QColor(Qt::white)});
    EXPECT_EQ(onOther.colors, std::vector<QColor>{QColor(Qt::black)});
    for (const Drawn* d : {&first, &second})
        for (std::thread::id t : d->threads) EXPECT_EQ(t, programs);
    ASSERT_EQ(onOther.threads.size(), 1u);
    EXPECT_EQ(onOther.threads[0], others);
    EXPECT_NE(others, programs);
}
