#pragma once
// One thread that draws pictures for the GUI thread, in the order they are
// asked for. Font engines and glyph caches belong to the thread that made
// them: one long-lived thread makes each face's engine once, and can make it
// early, while the GUI thread waits for something else, rather than while the
// GUI thread needs Qt's font database itself.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class DrawingThread {
public:
    // Pictures that can be drawn side by side go to threads of different lanes.
    static constexpr int kLanes = 2;

    // Starts the thread; while it exists, it is current() for its lane.
    explicit DrawingThread(int lane = 0);
    // Runs what is queued, then ends the thread. Destroy it before the
    // application object: the thread's font engines go with it.
    ~DrawingThread();
    DrawingThread(const DrawingThread&) = delete;
    DrawingThread& operator=(const DrawingThread&) = delete;

    // Queues the job; false, and the job dropped, once the thread is finishing.
    bool post(std::function<void()> job);
    // Nothing more will be posted: the thread ends once the queued jobs are
    // done, freeing its font engines and glyphs, and is no longer current().
    void finish();
    // The program's thread of a lane, if one has been started and not finished.
    static DrawingThread* current(int lane = 0);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    int lane_;
    std::thread thread_;
};

}  // namespace platform
