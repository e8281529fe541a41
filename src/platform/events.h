// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Event processing and pauses at the fixed points where the program yields.
#include <functional>

namespace platform {

// Processes pending user-interface events once (the nested event points).
void doEvents();

// Blocks for ms milliseconds while keeping the windows painted: a local event
// loop on a precise timer that holds user input until the pause has ended.
void pauseMs(int ms);

// Gives up the processor once (a sleep of 0 ms).
void yieldProcessor();

// Test seam: while a hook is set, pauseMs calls it instead of waiting.
void setPauseHook(std::function<void(int ms)> hook);

}  // namespace platform
