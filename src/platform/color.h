// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour values are 32-bit in the order 0x00BBGGRR (red in the low byte), as
// stored in the settings and given in the designs.
//
// Settings written on Windows may also hold a system colour: the high byte
// 0x80 and the index of a colour of the desktop's scheme in the low byte
// (0x80000005 is the window background, 0x8000000F a button's face). Such a
// value is kept as it is and shown in the colour of the classic Windows scheme;
// any other high byte is not a colour of its own and is shown from the low
// three bytes.
#include <QColor>
#include <cstdint>
#include <iterator>

namespace platform {

// The classic Windows scheme's system colours by index, 0x00BBGGRR.
inline constexpr uint32_t kSystemColors[] = {
    0xC0C0C0,  //  0 scroll bar
    0x808000,  //  1 desktop
    0x800000,  //  2 active caption
    0x808080,  //  3 inactive caption
    0xC0C0C0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight
    0xFFFFFF,  // 14 highlighted text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3-D dark shadow
    0xC0C0C0,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0xB5B5B5,  // 25 (unused)
    0xFF0000,  // 26 hot-tracked item
    0xD08410,  // 27 active caption gradient
    0xB5B5B5,  // 28 inactive caption gradient
    0x800000,  // 29 highlighted menu item
    0xC0C0C0,  // 30 menu bar
};

// The 0x00BBGGRR colour a stored value is shown in.
constexpr uint32_t shownBgr(uint32_t value) {
    if ((value >> 24) == 0x80) {
        const uint32_t index = value & 0xFFFFFF;
        return index < std::size(kSystemColors) ? kSystemColors[index] : 0x000000;
    }
    return value & 0xFFFFFF;
}

inline QColor fromBgr(uint32_t bgr) {
    const uint32_t shown = shownBgr(bgr);
    return QColor(int(shown & 0xFF), int((shown >> 8) & 0xFF), int((shown >> 16) & 0xFF));
}

inline uint32_t toBgr(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace platform
