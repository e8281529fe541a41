/*
 * Runs queued jobs one at a time on an own thread, in posting order. The queue and the ending flag
 * are shared under the mutex, while the current thread of each lane sits in an atomic slot that
 * can be read without it.
 */
#include "platform/drawingthread.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

std::array<std::atomic<DrawingThread*>, DrawingThread::kLanes> currentThreads{};

std::atomic<DrawingThread*>* laneOf(int lane) {
    return lane >= 0 && lane < DrawingThread::kLanes ? &currentThreads[size_t(lane)] : nullptr;
}

}  // namespace

DrawingThread::DrawingThread(int lane) : lane_(lane), thread_([this] { run(); }) {
    DrawingThread* none = nullptr;
    // The first thread of a lane keeps the slot; a later one leaves it alone.
    if (auto* current = laneOf(lane_)) current->compare_exchange_strong(none, this);
}

DrawingThread::~DrawingThread() {
    finish();
    thread_.join();
}

void DrawingThread::finish() {
    DrawingThread* self = this;
    // Clears the slot only if it holds this thread, so finishing twice is harmless.
    if (auto* current = laneOf(lane_)) current->compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
}

bool DrawingThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (ending_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

DrawingThread* DrawingThread::current(int lane) {
    auto* current = laneOf(lane);
    return current ? current->load() : nullptr;
}

void DrawingThread::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // ending, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called with the mutex released, so other threads can post meanwhile.
        job();
    }
}

}  // namespace platform
