// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace platform {
namespace {
// Runs pauses and event processing on Qt's event loops. The pause hook sits in a function-local
// static that setPauseHook replaces and pauseMs looks up at each call.
std::function<void(int)>& pauseHook() {
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

void doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void pauseMs(int ms) {
    if (pauseHook()) {
        pauseHook()(ms);
        return;
    }
    // Tested after the hook, so a hook also receives zero and negative values.
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void yieldProcessor() { std::this_thread::yield(); }

void setPauseHook(std::function<void(int)> hook) { pauseHook() = std::move(hook); }

}  // namespace platform
