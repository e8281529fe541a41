// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/OffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <new>

namespace announce {

// Waits in two stages: a plain wait of kPlainWaitMs, then, on the application's own thread, an
// event loop that a timer ends once the future is ready. Other callers go straight on to block in
// get().
void runOffThread(const std::function<void()>& work) {
    // Work that runs out of memory ends there; its results stay as they were.
    std::future<void> done = std::async(std::launch::async, [&work] {
        try {
            work();
        } catch (const std::bad_alloc&) {
        }
    });
    if (done.wait_for(std::chrono::milliseconds(kPlainWaitMs)) == std::future_status::ready) return done.get();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
        });
        poll.start(5);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // get() rethrows on the caller's thread whatever work threw, except std::bad_alloc, which the
    // lambda has already swallowed.
    done.get();
}

}  // namespace announce
