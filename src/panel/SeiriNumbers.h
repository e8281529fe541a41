// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the fifty ticket-number labels in the twelve styles of the
// options dialog's Combo2. Qt Core only.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mdlK72_000 {

// n in decimal, with at least two digits when zeroPad is on, in full-width
// digits: 7 -> "７" or "０７", 42 -> "４２".
QString seiriNumberText(int n, bool zeroPad);

// A label's text as assistive technology reads it: the digits plain, the gap
// of the words closed ("１２" -> "12", "な し" -> "なし").
QString seiriSpokenText(const QString& text);

// The word label 1 shows in styles 2 to 11 ("な し", "無 券", "券なし",
// "券無し", nothing); empty for any other style.
QString seiriFirstWord(int16_t style);

// What SeirikenNumSet writes into labels 1..50 (index 0 unused): a text, or no
// value where the label keeps its text. Style 0 numbers from 1, style 1 from 0;
// even styles 2..10 show the word then 1..49, odd styles 3..11 the word then
// 2..50. A style outside 0..11 writes no numbers; above 11 label 1 is emptied.
std::array<std::optional<QString>, 51> seirikenTexts(int16_t style, bool zeroPad);

}  // namespace mdlK72_000
