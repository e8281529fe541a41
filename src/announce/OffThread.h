// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of work on a worker thread and waits for it. On the
// user-interface thread a wait longer than a moment keeps the windows painted
// and the timers running, holding user input until the work is done, so that
// no long decode freezes the windows.
#include <functional>

namespace announce {

// Plain wait before the windows are served: short work ends within it and
// runs no event handler in between.
constexpr int kPlainWaitMs = 30;

// Runs work on a worker thread and returns when it has ended; work that runs out
// of memory is ended there.
void runOffThread(const std::function<void()>& work);

}  // namespace announce
