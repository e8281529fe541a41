// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/BacklightChoice.h"

#include <algorithm>

namespace mdlK72_000 {

// Picks what a backlight state shows and words the message for a picture that failed to load; it
// touches no files or widgets, so the caller loads and draws from the returned choice.
BacklightChoice chooseBacklight(const BacklightSettings& settings, int16_t state) {
    // All three settings arrays have three entries, so the clamp keeps the index inside them: -1
    // reads entry 0, 7 reads entry 2.
    const int i = std::clamp<int>(state, 0, 2);
    BacklightChoice c;
    c.state = i;
    c.color = settings.colors[i];
    c.userPanel = settings.panelEach && settings.userPanel[i];
    if (c.userPanel) c.path = settings.paths[i];
    return c;
}

int16_t backlightState(bool offSelected, bool on1Selected) { return offSelected ? 0 : on1Selected ? 1 : 2; }

QString backlightErrorText(int code) {
    QString explanation;
    switch (code) {
        case 7:
        case 28:
        case 51:
            explanation =
                QStringLiteral("　内部的なエラーです。ルピナ舎へ報告してください。エラー場所：frmCtl.Option4_Click()");
            break;
        case 53:
        case 75:
        case 76:
            explanation = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
            break;
        case 57:
        case 68:
            explanation = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
            break;
        case 481:
            explanation = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
            break;
        default:
            break;
    }
    // A code without a case adds no explanation, and the message ends at the number.
    return QStringLiteral("エラーです。\n\nエラーコード：") + QString::number(code) + explanation;
}

}  // namespace mdlK72_000
