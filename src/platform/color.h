#pragma once
// Colour values are 32-bit in the order 0x00BBGGRR (red in the low byte), as
// stored in the settings and given in the designs.
#include <QColor>
#include <cstdint>

namespace platform {

inline QColor fromBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline uint32_t toBgr(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace platform
