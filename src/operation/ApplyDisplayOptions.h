// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display's side of the options: what SetProp of the options dialog and
// the panel's backlight buttons change on the display window.
#include <cstdint>

#include "settings/DisplayOptions.h"

class Form1;
namespace k72 {

struct OptionInfo;

// Applies the display options in their order: the labels shown or hidden,
// their texts and the colour of backlightState, the colours of every digit
// element, the stop name's colours, faces and prefix, then the backlight.
void applyDisplayOptions(Form1& display, const OptionInfo& options, int16_t backlightState, const DisplayOptions& o);

// The panel's Option4_Click: the picture and label colour of a backlight state
// (0 OFF, 1 ON1, 2 ON2) as the options set them.
void applyBacklight(Form1& display, const OptionInfo& options, int16_t state);

}  // namespace k72
