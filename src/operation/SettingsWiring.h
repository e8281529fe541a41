#pragma once
// The settings file wired to the program's windows.
#include <QPoint>

#include "settings/mdlIniIoEx.h"

class Form1;
class QWidget;
class frmCtl;
class frmOption;

namespace k72 {

// What the settings file collects from and applies to: the display window's
// cells, clock and stop name, and the three windows' collect and apply steps.
// A restored window that lies off every screen now is brought back onto the
// nearest one.
mdlIniIoEx::SettingsHost settingsHost(Form1* display, frmCtl* panel, frmOption* options);

// Where a top-level window should be on the screens there are now (see
// fitOnScreens): its own place, or one on the nearest screen.
QPoint placeOnScreens(const QWidget* window);

}  // namespace k72
