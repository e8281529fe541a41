// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the panel's key bindings (PanelKeys) on the operation panel: one
// shortcut per key while the panel is the active window, each clicking its
// button, and the keys in the buttons' tooltips.
class frmCtl;
class QAbstractButton;

namespace k72 {

enum class PanelKey;

void installPanelKeys(frmCtl& panel);

// The button a key presses now, or none: the keypad's keys only while the
// keypad frame is in front, "リセット" of the frame in front (none while a list
// box has the focus: Enter chooses there).
QAbstractButton* panelKeyButton(frmCtl& panel, PanelKey action, int digit);

}  // namespace k72
