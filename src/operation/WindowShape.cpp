// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace k72 {
namespace {

// How many pixels of row y (0-based from the outer edge) are
// cut at the outer side (bandW wide), for an ellipse of semi-axes a, b whose outline passes
// through pixel centres.
int cornerInset(int row, int bandW, double a, double b) {
    if (a <= 0.0 || b <= 0.0) return 0;
    const double cy = 0.5 + b;  // ellipse centre, measured from the outer edge
    const double cx = 0.5 + a;
    const double dy = std::max(0.0, cy - (row + 0.5));
    int inset = 0;
    for (int col = 0; col < bandW; ++col) {
        const double dx = std::max(0.0, cx - (col + 0.5));
        const double q = (dx * dx) / (a * a) + (dy * dy) / (b * b);
        if (q <= 1.0 + 1e-9) break;
        inset = col + 1;
    }
    return inset;
}

}  // namespace

QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0) return {};
    const int ew = std::clamp(ellipseW, 0, w);
    const int eh = std::clamp(ellipseH, 0, h);
    const double a = (ew - 1) / 2.0;
    const double b = (eh - 1) / 2.0;
    const int bandW = (ew + 1) / 2;
    const int bandH = (eh + 1) / 2;

    QRegion region(left, top, w, h);
    for (int row = 0; row < bandH; ++row) {
        const int inset = cornerInset(row, bandW, a, b);
        if (inset == 0) continue;
        for (int y : {top + row, bottom - 1 - row}) {
            region -= QRegion(left, y, inset, 1);
            region -= QRegion(right - inset, y, inset, 1);
        }
    }
    return region;
}

int twipsToPx(int32_t twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

}  // namespace k72
