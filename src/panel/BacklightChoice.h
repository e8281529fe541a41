// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a backlight state (0 OFF, 1 ON1, 2 ON2) shows: the ticket-number colour
// and the built-in or the operator's panel picture, and the failure message of
// a picture that cannot be shown. Qt Core only.
#include <QString>
#include <array>
#include <cstdint>

namespace mdlK72_000 {

// The panel-picture settings of the options dialog's page "パネルと整理券番号表示".
struct BacklightSettings {
    std::array<uint32_t, 3> colors{};  // Command5(0..2), 0x00BBGGRR
    bool panelEach = false;            // Option3(1) "個別に設定する"
    std::array<bool, 3> userPanel{};   // Option3(6), Option3(2), Option3(5)
    std::array<QString, 3> paths;      // txtSelectPanel(0..2)
};

struct BacklightChoice {
    uint32_t color = 0;
    bool userPanel = false;  // else the built-in picture imgRes(state)
    QString path;
    int state = 0;
};

// What state shows; a state outside 0..2 counts as the nearest one.
BacklightChoice chooseBacklight(const BacklightSettings& settings, int16_t state);

// The state index of the panel's buttons: 0 OFF, else 1 ON1, else 2.
int16_t backlightState(bool offSelected, bool on1Selected);

// The failure message of Option4_Click for code.
QString backlightErrorText(int code);

}  // namespace mdlK72_000
