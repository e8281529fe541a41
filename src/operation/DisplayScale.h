// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-pixel scaling of the display window: the sizes offered, the mapping
// between the window's scaled pixels and the display's own, and where the
// chosen size is kept (the user's K72 settings, not the .in4 record).
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

namespace k72 {

constexpr std::array<int, 4> kDisplayScales{1, 2, 3, 4};

// A stored or requested scale brought to one of kDisplayScales: out of range gives 1.
int validDisplayScale(int scale);

// The window pixels that show the display's pixels of r.
QRect scaledRect(const QRect& r, int scale);
// The display's pixels that window pixels r show (every pixel touched).
QRect sourceRect(const QRect& r, int scale);
// The display pixel under a window pixel.
QPoint sourcePoint(const QPoint& p, int scale);

// The largest offered scale at which a display of size base fits in available (at least 1).
int largestFittingScale(const QSize& base, const QSize& available);

// Where a window grown to the rectangle window should stand so that it lies
// whole in area, moved as little as possible; when it is larger than area,
// its top-left corner goes to area's.
QPoint placeWithin(const QRect& window, const QRect& area);

// The chosen scale in the user's settings of K72 (an INI file, K72/K72.ini in the
// user's configuration folder: $XDG_CONFIG_HOME or ~/.config); 1 when none is stored,
// it is damaged, or the file is no regular file (which is then neither read nor written).
int loadDisplayScale();
void saveDisplayScale(int scale);
// The settings file and key, for tests that prepare a value.
QString displaySettingsPath();
QString displayScaleKey();
// The same file for the other choices kept beside the settings file; null when it is no
// regular file.
std::unique_ptr<QSettings> userSettings();

}  // namespace k72
