#pragma once
// The settings file wired to the program's windows.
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

// Moves a top-level window back onto the nearest screen, whole, unless
// enough of it lies on a screen already (see fitOnScreens).
void keepOnScreen(QWidget* window);

}  // namespace k72
