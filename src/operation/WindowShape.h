// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window shapes and screen units shared by the display window and the panel.
#include <QRegion>
#include <cstdint>

namespace k72 {

// A rounded-rectangle region covering the pixels left..right-1, top..bottom-1
// (right and bottom exclusive) with corner ellipses of ellipseW x ellipseH.
// The ellipse's outline runs through pixel centres, so a 2 x 2 or 3 x 3
// ellipse cuts exactly one pixel at each corner; the edge is 1-bit.
QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH);

// Screen positions in 1/1440 inch: 15 units per pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
inline int32_t pxToTwips(int px) { return int32_t(px) * kTwipsPerPixel; }
// Rounded to the nearest pixel, halves away from zero.
int twipsToPx(int32_t twips);

}  // namespace k72
