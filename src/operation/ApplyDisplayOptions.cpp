// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/ApplyDisplayOptions.h"

#include <QLabel>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "panel/Backlight.h"
#include "panel/mdlK72_000.h"
#include "settings/SettingsRecord.h"

namespace k72 {
namespace {

// A colour the cell already has would redraw it into the same pixels: only
// changed colours are set.
void setDigitColors(R_Degit* d, const DisplayOptions& o) {
    // Each colour is compared on its own, so a cell where just the lit colour differs is set once,
    // not three times.
    if (d->BackColor() != o.degitBackColor) d->setBackColor(o.degitBackColor);
    if (d->BaseForeColor() != o.degitBaseColor) d->setBaseForeColor(o.degitBaseColor);
    if (d->DegitForeColor() != o.degitLitColor) d->setDegitForeColor(o.degitLitColor);
}

}  // namespace

void applyDisplayOptions(Form1& display, const OptionInfo& options, int16_t backlightState, const DisplayOptions& o) {
    // The labels and fare cells are indexed from 1 to 50; entry 0 is not touched here.
    for (int k = 1; k <= 50; ++k) display.lblSeiriNum[k]->setVisible(o.seiriVisible);
    mdlK72_000::SeirikenNumSet(display.lblSeiriNum, o.seiriStyle, o.seiriZeroPad, &display);
    // The state indexes seiriColors, so it is held to 0..2: a state of 5 takes the colours of
    // entry 2, and -1 those of entry 0.
    const int16_t state = std::clamp<int16_t>(backlightState, 0, 2);
    mdlK72_000::SetSeiriColor(display.lblSeiriNum, o.seiriColors[state]);
    for (int k = 1; k <= 50; ++k) setDigitColors(display.Degit[k], o);
    // The clock's elements take the same three colours as the fare cells.
    for (R_Degit* clock : display.TimeDegit) setDigitColors(clock, o);
    ChimeiCtl_DX* chimei = display.ChimeiCtl;
    chimei->setBackColor(o.chimeiBackColor);
    chimei->setForeColor(o.chimeiForeColor);
    chimei->setFontMode(o.chimeiFontMode);
    chimei->setFontBold(o.chimeiFontBold);
    chimei->setTsugiwaMode(o.tsugiwaMode);
    chimei->setTsugiwaColor(o.tsugiwaColor);
    chimei->setTsugiwaFontMode(o.tsugiwaFontMode);
    chimei->setTsugiwaBold(o.tsugiwaBold);
    applyBacklight(display, options, backlightState);
}

void applyBacklight(Form1& display, const OptionInfo& options, int16_t state) {
    mdlK72_000::BacklightTarget target;
    target.labels = display.lblSeiriNum;
    target.imgRes = &display.imgRes;
    // The callback keeps a reference to the display, not a copy, so it must not be called after
    // the window is gone.
    target.setPicture = [&display](const QPixmap& picture) { display.setPanelPicture(picture); };
    target.messageParent = &display;
    // The settings are derived from the options on each call, so an option changed since the last
    // switch takes effect here.
    mdlK72_000::Option4_Click(state, mdlK72_000::backlightSettings(options), target);
}

}  // namespace k72
