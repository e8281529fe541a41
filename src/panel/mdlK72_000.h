// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model's own steps: the ticket-number labels above the fare cells, the
// fare cells' start value and the model defaults applied at start-up.
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QWidget;
class R_Degit;
namespace k72 {
class OptionSettings;
}

namespace mdlK72_000 {

using SeiriLabels = std::array<QLabel*, 51>;  // lblSeiriNum(0..50); 0 is not used

// Writes the label texts of style with the leading-zero flag (non-zero = on)
// and gives label 1 the font "ＭＳ Ｐゴシック". Labels missing from the array
// stop the routine with the error message; labels written before keep their
// new texts. Colour and visibility are left alone.
void SeirikenNumSet(const SeiriLabels& labels, int16_t style, int16_t zeroPad, QWidget* messageParent = nullptr);

// The text colour (0x00BBGGRR) of labels 1..50.
void SetSeiriColor(const SeiriLabels& labels, uint32_t color);

// Value 0 into fare cells 1..50.
void ResetFareDigits(const std::array<R_Degit*, 51>& cells);

// Ticks Check1 in the options, sets the ticket-number colours of the three backlight states,
// makes the built-in panel picture the picture of all three states and of the
// display (through setPicture), then applies the options (SetProp).
void ApplyModelDefaults(k72::OptionSettings& options, std::array<QPixmap, 3>& imgRes,
                        const std::function<void(const QPixmap&)>& setPicture);

}  // namespace mdlK72_000
