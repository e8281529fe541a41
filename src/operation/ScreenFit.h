#pragma once
// Bringing a restored window back onto the screens there are now.
#include <QList>
#include <QPoint>
#include <QRect>

namespace k72 {

// The smallest piece of a window, in pixels, that counts as being on a screen:
// enough to see it and take hold of it.
constexpr int kMinVisibleWidth = 40;
constexpr int kMinVisibleHeight = 20;

// Where a window with the outer rectangle frame should be, given the usable
// areas of the screens. A window of which a piece of kMinVisibleWidth x
// kMinVisibleHeight (or the whole window, when smaller) lies on one screen
// keeps its place exactly; any other goes to the nearest screen and lies on it
// whole, moved as little as possible (top-left first when it is larger than
// the screen). Without screens the place is kept.
QPoint fitOnScreens(const QRect& frame, const QList<QRect>& screens);

}  // namespace k72
