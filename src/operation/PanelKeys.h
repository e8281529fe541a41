// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operation panel on the keyboard: which keys press which panel button,
// and the hint each button's tooltip shows. Each key clicks its button, so
// the button's own sound and behaviour follow.
#include <QList>
#include <QString>
#include <Qt>

namespace k72 {

enum class PanelKey {
    Digit,      // keypad digit key (into the keypad's target read-out)
    Route,      // keypad "系統"
    Section,    // keypad "区間"
    Reset,      // "リセット" of the entry frame in front
    Forward,    // "データ送り"
    Back,       // "データ戻し"
    LateNight,  // "深夜料金"
    Clear,      // "表示消去"
};

struct PanelKeyBinding {
    PanelKey action;
    int digit;  // 0..9 for Digit, else -1
    QList<QKeyCombination> keys;
    QString hint;  // for the tooltip, e.g. "キー: Enter"
};

// Every binding: digits 0..9 (main row and number pad), S 系統, K 区間,
// Enter リセット, Right/PageDown データ送り, Left/PageUp データ戻し, N 深夜料金, C 表示消去.
const QList<PanelKeyBinding>& panelKeyBindings();

// A tooltip with the key hint appended on a line of its own (the hint alone for an empty tooltip).
QString withKeyHint(const QString& tooltip, const QString& hint);

}  // namespace k72
