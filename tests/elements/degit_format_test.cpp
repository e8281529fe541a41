// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "elements/DegitFormat.h"

using degit::DegitFormat;
using degit::DegitValue;

namespace {

using degit::shownText;

DegitValue I(int16_t v) { return DegitValue::integer(v); }
DegitValue R(double v) { return DegitValue::real(v); }
DegitValue T(const char* v) { return DegitValue::text(QString::fromUtf8(v)); }

TEST(DegitValue, ReturnsExactlyWhatWasSet) {
    EXPECT_TRUE(I(0).isInteger());
    EXPECT_EQ(I(-32768).toInteger(), -32768);
    EXPECT_TRUE(R(0.0).isReal());
    EXPECT_TRUE(T("0").isText());
    EXPECT_EQ(T("0012").toText(), QStringLiteral("0012"));
    EXPECT_FALSE(R(0.0) == I(0));  // same number, different kind
    EXPECT_FALSE(T("") == I(0));
    EXPECT_TRUE(DegitValue() == I(0));  // the default is the integer 0
    // Plain ints: 16-bit ones stay integers, larger ones keep their digits as reals.
    EXPECT_TRUE(DegitValue(150).isInteger());
    EXPECT_TRUE(DegitValue(70000).isReal());
    EXPECT_EQ(DegitValue(70000).displayText(), QStringLiteral("70000"));
}

TEST(DegitValue, PlainDecimalForm) {
    EXPECT_EQ(I(150).displayText(), QStringLiteral("150"));
    EXPECT_EQ(I(-1).displayText(), QStringLiteral("-1"));
    EXPECT_EQ(R(9.0).displayText(), QStringLiteral("9"));
    EXPECT_EQ(R(-0.0).displayText(), QStringLiteral("0"));
    EXPECT_EQ(R(2.5).displayText(), QStringLiteral("2.5"));
    EXPECT_EQ(T(" ").displayText(), QStringLiteral(" "));
}

struct SubstCase {
    DegitValue value;
    int16_t zeroMode;
    DegitValue expected;
};

TEST(DegitFormat, ZeroSubstitutionTable) {
    const DegitValue empty = T("");
    const SubstCase cases[] = {
        // mode 0: 0 and the empty text become the empty text
        {I(0), 0, empty},
        {R(0.0), 0, empty},
        {R(-0.0), 0, empty},
        {empty, 0, empty},
        {I(-1), 0, I(-1)},
        {I(5), 0, I(5)},
        // mode 1: 0 and the empty text become the integer 0
        {I(0), 1, I(0)},
        {R(0.0), 1, I(0)},
        {empty, 1, I(0)},
        {I(-1), 1, I(-1)},
        // mode 2: -1 becomes 0, otherwise 0 becomes the empty text
        {I(-1), 2, I(0)},
        {R(-1.0), 2, I(0)},
        {I(0), 2, empty},
        {empty, 2, empty},
        {I(7), 2, I(7)},
        // mode 3: -1, 0 and the empty text become 0
        {I(-1), 3, I(0)},
        {I(0), 3, I(0)},
        {empty, 3, I(0)},
        {I(2), 3, I(2)},
        // negative modes leave everything as it is
        {I(0), -1, I(0)},
        {I(-1), -1, I(-1)},
        {empty, -5, empty},
        // a text is only ever the empty text or not: "0", "-1" and " " stay
        {T("0"), 0, T("0")},
        {T("-1"), 2, T("-1")},
        {T("000"), 3, T("000")},
        {T(" "), 1, T(" ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(degit::substituteZero(c.value, c.zeroMode), c.expected)
            << qPrintable(c.value.displayText()) << " mode " << c.zeroMode;
}

struct TextCase {
    DegitValue value;
    DegitFormat format;  // keta, shift, fillZero, zeroMode
    const char* shown;
};

TEST(DegitFormat, ValueToShownTextTable) {
    const TextCase cases[] = {
        {I(150), {4, 0, 0, 0}, "150"},
        {I(5), {4, 1, 3, 0}, "005 "},
        {I(0), {4, 0, 0, 0}, ""},
        {I(0), {4, 0, 0, 1}, "0"},
        {I(0), {4, 0, 0, 2}, ""},
        {I(0), {4, 0, 0, 3}, "0"},
        {I(-1), {4, 0, 0, 0}, "-1"},
        {I(-1), {4, 0, 0, 1}, "-1"},
        {I(-1), {4, 0, 0, 2}, "0"},
        {I(-1), {4, 0, 0, 3}, "0"},
        {I(0), {4, 0, 0, -1}, "0"},
        {T(""), {4, 0, 0, 0}, ""},
        {T(""), {4, 0, 3, 1}, "000"},  // substituted to 0, then filled
        {T(" "), {4, 0, 3, 0}, " "},   // not a number: never filled
        {T("ABC"), {4, 0, 2, 0}, "ABC"},
        {I(12345), {4, 0, 0, 0}, "2345"},
        {I(-5), {4, 0, 3, 0}, "-005"},
        {I(-5), {6, 0, 3, 0}, "-005"},
        {R(9.0), {4, 0, 0, 0}, "9"},
        {R(2.5), {4, 0, 3, 0}, "003"},  // fraction rounded, halves away from zero
        {R(-2.5), {4, 0, 2, 0}, "-03"},
        {R(2.4), {4, 0, 2, 0}, "02"},
        {T("12"), {4, 0, 3, 0}, "012"},  // a text that reads as a number is filled
        {T("00012"), {5, 0, 0, 0}, "00012"},
        {T("00012"), {5, 0, 3, 0}, "012"},
        {T(" 7 "), {4, 0, 2, 0}, "07"},
        {T("-0"), {4, 0, 2, 0}, "00"},
        {T("9.5"), {4, 0, 3, 0}, "010"},
        {T("99999999999999999999"), {4, 0, 2, 0}, "9999"},
        {T("8888"), {4, 0, 0, 0}, "8888"},
        {I(7), {2, 0, 0, 0}, "7"},
        {I(7), {4, 3, 0, 0}, "7   "},
        {I(15), {4, 3, 0, 0}, "5   "},  // shift pushes digits out on the left
        {I(5), {4, 0, -2, 0}, "5"},     // a negative fill counts as none
        {I(5), {4, 0, 9, 0}, "0005"},   // cut to the positions after filling
        {I(150), {0, 0, 0, 0}, ""},     // no positions, nothing shown
        {I(150), {-3, 0, 0, 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.value, c.format), QString::fromUtf8(c.shown))
            << qPrintable(c.value.displayText()) << " keta " << c.format.keta << " shift " << c.format.shift << " fill "
            << c.format.fillZero << " mode " << c.format.zeroMode;
}

TEST(DegitFormat, WhatReadsAsANumber) {
    for (const char* yes : {"0", "-1", "+5", "000", " 12 ", "1.5", ".5", "5."})
        EXPECT_TRUE(degit::readsAsNumber(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"", " ", "-", ".", "1e3", "1,000", "12a", "--1", "１２", "0x10"})
        EXPECT_FALSE(degit::readsAsNumber(QString::fromUtf8(no))) << no;
}

}  // namespace
