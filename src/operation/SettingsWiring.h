// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file wired to the program's windows.
#include <QPoint>
#include <cstdint>

#include "settings/mdlIniIoEx.h"

class Form1;
class QWidget;
class frmCtl;

namespace k72 {

class OptionSettings;

// What the settings file collects from and applies to: the display window's
// cells, clock and stop name, the two windows' and the options' collect and
// apply steps.
// A restored window that lies off every screen now is brought back onto the
// nearest one.
mdlIniIoEx::SettingsHost settingsHost(Form1* display, frmCtl* panel, OptionSettings* options);

// The places of the two windows, in the settings file's unit.
struct WindowPlaces {
    int32_t displayLeft = 0, displayTop = 0;
    int32_t panelLeft = 0, panelTop = 0;
};
WindowPlaces windowPlaces(const Form1& display, const frmCtl& panel);
// Makes the host save these places in place of the windows' own: where the
// windowing system places the windows itself and tells the program places
// of its own making (native Wayland), the places asked for are kept.
void keepWindowPlaces(mdlIniIoEx::SettingsHost& host, const WindowPlaces& places);

// Where a top-level window should be on the screens there are now (see
// fitOnScreens): its own place, or one on the nearest screen.
QPoint placeOnScreens(const QWidget* window);

}  // namespace k72
