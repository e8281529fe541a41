// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/ScreenFit.h"

#include <algorithm>
#include <limits>

namespace k72 {
namespace {

// Squared gap between two rectangles, 0 when they touch or overlap.
qint64 gap2(const QRect& a, const QRect& b) {
    // At most one difference per axis is positive: with a ending at x 99 and b starting at 150, dx
    // is 51. The 64-bit type keeps far-apart coordinates from overflowing.
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

int clampInto(int pos, int size, int areaStart, int areaSize) {
    const int last = areaStart + areaSize - size;
    // The outer max wins when the frame is larger than the area: size 1200 in an area of 1000 from
    // 0 gives last = -200, and the result is 0, keeping the start edge visible.
    return std::max(areaStart, std::min(pos, last));
}

// The place nearest to the frame's own where it lies whole on the screen.
QPoint wholeOn(const QRect& frame, const QRect& screen) {
    return {clampInto(frame.x(), frame.width(), screen.x(), screen.width()),
            clampInto(frame.y(), frame.height(), screen.y(), screen.height())};
}

}  // namespace

QPoint fitOnScreens(const QRect& frame, const QList<QRect>& screens) {
    const int needW = std::min(frame.width(), kMinVisibleWidth);
    const int needH = std::min(frame.height(), kMinVisibleHeight);
    for (const QRect& s : screens) {
        const QRect on = s.intersected(frame);
        // One screen alone must show enough; parts on several screens are not added up.
        if (!on.isEmpty() && on.width() >= needW && on.height() >= needH) return frame.topLeft();
    }
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& s : screens) {
        const qint64 d = gap2(frame, s);
        // On a tie the earlier screen in the list stays.
        if (d < best) best = d, nearest = &s;
    }
    if (!nearest) return frame.topLeft();
    return wholeOn(frame, *nearest);
}

QPoint placeFramed(const QRect& framed, const QRect& unframed, const QList<QRect>& screens) {
    for (const QRect& s : screens)
        if (s.contains(unframed)) return wholeOn(framed, s);
    // When no single screen holds the unframed rectangle whole, the framed position is left
    // unchanged.
    return framed.topLeft();
}

}  // namespace k72
