// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keypad's rule for the route and section read-outs, without widgets.
#include <QString>
#include <cstdint>

namespace k72 {

constexpr int kRouteDigits = 5;
constexpr int kSectionDigits = 3;
constexpr int kKeyRoute = 10;    // "系統"
constexpr int kKeySection = 11;  // "区間"

// The state the keypad works on: KeypadTarget (-1 route, 0 section) and the
// texts of the two read-outs.
struct KeypadEntry {
    int16_t target = 0;
    QString route;
    QString section;
};

// Applies key 0..11 to the entry. A digit goes to the route when the target
// is -1, otherwise to the section, and is ignored when that read-out is full.
// "系統" targets the route and empties it, "区間" the section likewise.
// Returns false when the key changed nothing.
bool applyKeypadKey(KeypadEntry& entry, int key);

}  // namespace k72
