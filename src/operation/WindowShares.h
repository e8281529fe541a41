#pragma once
// The two windows' shares of the settings record. The settings file fixes
// their layout on disk; the windows fill and apply them.
#include <cstdint>

namespace k72 {

// The display window's share: its position on the screen in 1/1440 inch.
struct FormInfo {
    int32_t DisplayLeft = 0;
    int32_t DisplayTop = 0;
};

// The operation panel's share.
struct CtrlDataInfo {
    int16_t EntryMode = 0;       // which route-entry frame is in front
    int32_t ScrollSpeed = 1;     // HScroll1(0), 1..2000
    int32_t ScrollInterval = 0;  // HScroll1(1), 0..3000
    int16_t LateNight = 0;       // Check2 "深夜料金", 0 or 1
    int16_t PreviewOpen = 0;     // Check4 ">>", 0 or 1
    int32_t PanelLeft = 0;       // 1/1440 inch
    int32_t PanelTop = 0;        // 1/1440 inch
};

}  // namespace k72
