// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "panel/BacklightChoice.h"

namespace {

using namespace mdlK72_000;

// The full text is compared once, for 481. The other codes check only the ending, which is where
// the explanation or the place of the error stands, and 5 shows that a code with no explanation
// keeps just its number.
TEST(BacklightError, TextsCarryTheCodeAndItsExplanation) {
    EXPECT_EQ(
        backlightErrorText(481),
        QStringLiteral("エラーです。\n\nエラーコード：481　指定した画像の内容が不正です。この部分では扱えません。"));
    EXPECT_TRUE(backlightErrorText(76).endsWith(
        QStringLiteral("76　画像ファイルが見つからないか、指定している場所が不正です。")));
    EXPECT_TRUE(backlightErrorText(68).endsWith(QStringLiteral("68　デバイスエラーもしくは準備が出来ていません。")));
    EXPECT_TRUE(backlightErrorText(28).endsWith(QStringLiteral("エラー場所：frmCtl.Option4_Click()")));
    EXPECT_EQ(backlightErrorText(5), QStringLiteral("エラーです。\n\nエラーコード：5"));
}

TEST(BacklightChoice, UserPanelOnlyWhenSetPerStateAndChosenForIt) {
    BacklightSettings s;
    s.colors = {0xFFFFFF, 0xC0FFC0, 0x0000FF};
    s.userPanel = {true, false, true};
    s.paths = {"off.bmp", "on1.bmp", "on2.bmp"};
    // All paths and two userPanel flags are already set here, so panelEach alone must hold back
    // every user panel.
    s.panelEach = false;
    for (int16_t state : {0, 1, 2}) EXPECT_FALSE(chooseBacklight(s, state).userPanel) << state;
    s.panelEach = true;
    EXPECT_TRUE(chooseBacklight(s, 0).userPanel);
    EXPECT_EQ(chooseBacklight(s, 0).path, QStringLiteral("off.bmp"));
    // State 1 has the path on1.bmp but its flag is false, so the path alone must not select a user
    // panel.
    EXPECT_FALSE(chooseBacklight(s, 1).userPanel);
    EXPECT_EQ(chooseBacklight(s, 1).color, 0xC0FFC0u);
    EXPECT_EQ(chooseBacklight(s, 2).color, 0x0000FFu);
    // A state above 2 is taken as 2.
    EXPECT_EQ(chooseBacklight(s, 7).state, 2);
    // The first argument wins over the second when both are true.
    EXPECT_EQ(backlightState(true, true), 0);
    EXPECT_EQ(backlightState(false, true), 1);
    EXPECT_EQ(backlightState(false, false), 2);
}

}  // namespace
