// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in panel picture of the display window (621 x 330), shared by the
// three backlight states of this model.
#include <QPixmap>
#include <QSize>

// The display window's size: a panel picture shows from its top-left corner and is cut
// off at the right and bottom edges of this.
inline constexpr QSize kPanelSize(621, 330);

QPixmap builtInPanelPicture();
