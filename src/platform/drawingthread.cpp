#include "platform/drawingthread.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<DrawingThread*> currentThread{nullptr};

}  // namespace

DrawingThread::DrawingThread() : thread_([this] { run(); }) {
    DrawingThread* none = nullptr;
    currentThread.compare_exchange_strong(none, this);
}

DrawingThread::~DrawingThread() {
    finish();
    thread_.join();
}

void DrawingThread::finish() {
    DrawingThread* self = this;
    currentThread.compare_exchange_strong(self, nullptr);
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

DrawingThread* DrawingThread::current() { return currentThread.load(); }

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
        job();
    }
}

}  // namespace platform
