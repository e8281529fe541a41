// SPDX-License-Identifier: GPL-3.0-or-later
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

// Where a window should be once the window manager has framed it, given its
// outer rectangle framed now (the frame's top-left where the window was
// placed) and the rectangle it had before the frame came. A frame must not
// push a window off: one that lay whole on a screen unframed is moved as
// little as possible to lie whole on that screen framed (top-left first when
// larger). Any other keeps its place.
QPoint placeFramed(const QRect& framed, const QRect& unframed, const QList<QRect>& screens);

}  // namespace k72
