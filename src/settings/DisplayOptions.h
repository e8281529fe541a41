// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display options that the options dialog pushes out to the display with
// SetProp: a plain value read from the dialog's controls at that moment.
#include <array>
#include <cstdint>

namespace k72 {

struct DisplayOptions {
    // Ticket-number labels.
    bool seiriVisible = true;               // Check1 non-zero
    int16_t seiriStyle = 0;                 // Combo2 index
    int16_t seiriZeroPad = 0;               // Check2
    std::array<uint32_t, 3> seiriColors{};  // Command5(0..2): OFF, ON1, ON2
    // Every digit element.
    uint32_t degitBackColor = 0;  // Command8(0)
    uint32_t degitBaseColor = 0;  // Command8(1), unlit segments
    uint32_t degitLitColor = 0;   // Command8(2), lit segments
    // The stop-name element; a list without choice passes -1.
    uint32_t chimeiBackColor = 0;  // Command9(0)
    uint32_t chimeiForeColor = 0;  // Command9(1)
    int16_t chimeiFontMode = -1;   // Combo3
    bool chimeiFontBold = false;   // Check4 holds 1
    int16_t tsugiwaMode = -1;      // Combo6
    uint32_t tsugiwaColor = 0;     // Command9(2)
    int16_t tsugiwaFontMode = -1;  // Combo5
    bool tsugiwaBold = false;      // Check5 holds 1
};

}  // namespace k72
