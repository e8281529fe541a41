#pragma once
// The built-in panel picture of the display window (621 x 330), shared by the
// three backlight states of this model.
#include <QPixmap>

QPixmap builtInPanelPicture();
