// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "panel/SeiriNumbers.h"

namespace {

using namespace mdlK72_000;

// Padding affects only numbers below 10: 7 becomes ０７ and 0 becomes ００, while 42 is the same
// either way. The digits are full-width characters, so a comparison with ASCII digits would fail.
TEST(SeiriNumberText, FullWidthDigitsWithOptionalLeadingZero) {
    struct Case {
        int n;
        bool pad;
        const char16_t* text;
    };
    for (const Case& c : {Case{7, false, u"７"}, Case{7, true, u"０７"}, Case{0, false, u"０"}, Case{0, true, u"００"},
                          Case{42, false, u"４２"}, Case{42, true, u"４２"}, Case{50, true, u"５０"}})
        EXPECT_EQ(seiriNumberText(c.n, c.pad), QString::fromUtf16(c.text)) << c.n << " " << c.pad;
}

TEST(SeirikenTexts, TwelveStyles) {
    struct Case {
        int16_t style;
        bool pad;
        const char16_t* label1;  // nullptr: unchanged
        const char16_t* label2;
        const char16_t* label10;
        const char16_t* label50;
    };
    // Style 0 numbers label k with k and style 1 with k - 1. From 2 on, label 1 gets words or an
    // empty text; on the other labels even styles show k - 1 and odd styles show k. For example,
    // label 10 reads ９ in style 2 and １０ in style 3.
    const Case cases[] = {
        {0, false, u"１", u"２", u"１０", u"５０"},      {1, true, u"００", u"０１", u"０９", u"４９"},
        {2, false, u"な し", u"１", u"９", u"４９"},     {3, false, u"な し", u"２", u"１０", u"５０"},
        {4, false, u"無 券", u"１", u"９", u"４９"},     {5, false, u"無 券", u"２", u"１０", u"５０"},
        {6, true, u"券なし", u"０１", u"０９", u"４９"}, {7, false, u"券なし", u"２", u"１０", u"５０"},
        {8, false, u"券無し", u"１", u"９", u"４９"},    {9, true, u"券無し", u"０２", u"１０", u"５０"},
        {10, false, u"", u"１", u"９", u"４９"},         {11, false, u"", u"２", u"１０", u"５０"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const auto t = seirikenTexts(c.style, c.pad);
        // ASSERT ends the test at a label without a text, so the dereferences below never touch an
        // empty optional.
        for (int k = 1; k <= 50; ++k) ASSERT_TRUE(t[k].has_value()) << k;
        EXPECT_EQ(*t[1], QString::fromUtf16(c.label1));
        EXPECT_EQ(*t[2], QString::fromUtf16(c.label2));
        EXPECT_EQ(*t[10], QString::fromUtf16(c.label10));
        EXPECT_EQ(*t[50], QString::fromUtf16(c.label50));
    }
    // No choice in the list: nothing is written. Above 11: only label 1 is emptied.
    for (const auto& v : seirikenTexts(-1, false)) EXPECT_FALSE(v.has_value());
    const auto above = seirikenTexts(12, true);
    // An optional without a value isn't equal to an empty string, so this demands that label 1 is
    // really written, with an empty text.
    EXPECT_EQ(above[1], QString());
    for (int k = 2; k <= 50; ++k) EXPECT_FALSE(above[k].has_value()) << k;
}

}  // namespace
