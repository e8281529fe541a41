// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "elements/ChimeiLayout.h"
#include "platform/cp932.h"

using namespace chimei;

namespace {

QList<int> xs(const Layout& l) {
    QList<int> out;
    for (const Slot& s : l.placed) out << s.x;
    return out;
}

// Expected positions for names set without extra spacing, one slot every 54 px. packed(108, 6)
// gives 108, 162, 216, 270, 324 and 378, so the last cell ends at 432, the width of the frame.
QList<int> packed(int first, int count) {
    QList<int> out;
    for (int k = 0; k < count; ++k) out << first + 54 * k;
    return out;
}

// One row of the table below. x holds the left edge of each name slot and leaves out the two
// prefix cells; a stripX of 432 puts the strip just beyond the right edge of the frame.
struct LayoutCase {
    const char* what;
    QString name;
    int prefixMode;
    QList<int> x;
    int stripX;
    int stripWidth;
    bool scrolls;
};

}  // namespace

// Short names are spread out, and the pitch shrinks as slots are added: without a prefix it is 108
// px for two or three slots, 81 for four or five, 66 for six, 57 for seven and 54 for eight and
// nine. The strip is at least 432 px wide and otherwise takes 54 px a cell, prefix included: ten
// slots after a prefix make 12 cells, 648 px.
TEST(ChimeiLayout, CellPositionsStripAndScroll) {
    const QString eight = QStringLiteral("中央駅前北口広場");
    const QList<LayoutCase> cases = {
        {"one character", "港", 0, {188}, 0, 432, false},
        {"one character after the prefix", "港", 1, {242}, 0, 432, false},
        {"two", "本町", 0, {135, 243}, 0, 432, false},
        {"two after the prefix", "本町", 2, {188, 296}, 0, 432, false},
        {"three", "市役所", 0, {81, 189, 297}, 0, 432, false},
        {"three after the prefix", "市役所", 1, {162, 243, 324}, 0, 432, false},
        {"four", "市民病院", 0, {67, 148, 229, 310}, 0, 432, false},
        {"five after the prefix", "市民病院前", 1, {135, 189, 243, 297, 351}, 0, 432, false},
        {"five", "県庁前広場", 0, {27, 108, 189, 270, 351}, 0, 432, false},
        {"six", "県庁前広場東", 0, {21, 87, 153, 219, 285, 351}, 0, 432, false},
        {"seven", "中央駅前北口広", 0, {18, 75, 132, 189, 246, 303, 360}, 0, 432, false},
        {"eight fill the strip", eight, 0, packed(0, 8), 0, 432, false},
        {"nine start beyond the right edge", eight + "前", 0, packed(0, 9), 432, 486, true},
        {"six after the prefix fill the strip", "中央駅前北口", 2, packed(108, 6), 0, 432, false},
        {"seven after the prefix lie at 0 and scroll", "中央駅前北口広", 1, packed(108, 7), 0, 486, true},
        {"ten after the prefix", "中央駅前北口広場東西", 1, packed(108, 10), 432, 648, true},
        // Odd byte counts: a lone single-byte character takes a cell of its own.
        {"one single-byte character", "A", 0, {188}, 0, 432, false},
        {"one single-byte character after the prefix", "A", 1, {242}, 0, 432, false},
        {"trailing single byte", "ABC", 0, {135, 243}, 0, 432, false},
        {"single byte before a double-byte character", "A棟前", 0, {81, 189, 297}, 0, 432, false},
        {"trailing single byte after eight cells", eight + "A", 0, packed(0, 9), 432, 486, true},
        {"half-width katakana pair up", "ﾊﾞｽ停", 0, {81, 189, 297}, 0, 432, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout l = layoutName(c.name, c.prefixMode);
        EXPECT_EQ(xs(l), c.x);
        EXPECT_EQ(l.stripX, c.stripX);
        EXPECT_EQ(l.stripWidth, c.stripWidth);
        EXPECT_EQ(l.scrolls, c.scrolls);
        EXPECT_EQ(l.prefix, c.prefixMode != 0);
        // The prefix adds two cells in mode 1 and in mode 2 alike. Seven name slots after it
        // therefore make nine cells, 9 * 54 = 486 px, which no longer fit in 432.
        EXPECT_EQ(l.cells, int(c.x.size()) + (c.prefixMode != 0 ? 2 : 0));
    }
}

// Prefix mode 1 is passed here, yet the cell count stays 0: without a name the two prefix cells
// are not counted either.
TEST(ChimeiLayout, EmptyNameHasNoCells) {
    const Layout l = layoutName(QString(), 1);
    EXPECT_EQ(l.slotCount, 0);
    EXPECT_EQ(l.cells, 0);
    EXPECT_FALSE(l.scrolls);
    EXPECT_TRUE(l.placed.isEmpty());
}

// A slot holds at most two CP932 bytes. C stands before a double-byte character, so filling its
// slot with the next byte would cut 留 in half; it gets a slot alone, as does D at the end. The
// slot sizes 2 + 2 + 1 + 2 + 2 + 1 add up to the byte length of 10.
TEST(ChimeiLayout, SlotsNeverSplitACharacter) {
    const Layout l = layoutName(QStringLiteral("AB停C留所D"), 0);
    QStringList texts;
    for (const Slot& s : l.placed) texts << s.text;
    EXPECT_EQ(texts, (QStringList{"AB", "停", "C", "留", "所", "D"}));
    EXPECT_EQ(l.byteLength, 10);
    // Bytes of all slots, in order, give back the whole name.
    QByteArray joined;
    for (const Slot& s : l.placed) joined += s.bytes;
    EXPECT_EQ(joined, platform::toCp932(QStringLiteral("AB停C留所D")));
}

TEST(ChimeiLayout, ReplacesVerticalStrokesAndArrows) {
    EXPECT_EQ(replaceSlotText("丨"), "ー");
    EXPECT_EQ(replaceSlotText("｜"), "－");
    EXPECT_EQ(replaceSlotText("↓"), "→");
    EXPECT_EQ(replaceSlotText("↑"), "←");
    // Only a slot that is exactly the character is replaced.
    EXPECT_EQ(replaceSlotText("|"), "|");
    EXPECT_EQ(replaceSlotText("ー"), "ー");
    EXPECT_EQ(replaceSlotText("A|"), "A|");
}

// A double-byte character gives its lead byte as the high byte: 0x83 and 0x41 make 0x8341. A
// single-byte one gives its byte alone, so AB yields 0x41 and not 0x4142, and half-width ｱ stays
// 0xB1 although its top bit is set.
TEST(ChimeiLayout, FirstCharacterCode) {
    EXPECT_EQ(firstCharCode(platform::toCp932("ア")), 0x8341);
    EXPECT_EQ(firstCharCode(platform::toCp932("亜")), 0x889F);
    EXPECT_EQ(firstCharCode(platform::toCp932("Ａ")), 0x8260);
    EXPECT_EQ(firstCharCode(platform::toCp932("AB")), 0x41);
    EXPECT_EQ(firstCharCode(platform::toCp932("ｱ")), 0xB1);
    EXPECT_EQ(firstCharCode(QByteArray()), 0);
}

// Mode 2 gives Mincho to double-byte codes below 0x889F, mode 3 gives the opposite face for the
// samples here, and mode 4 gives Gothic to full-width digits and letters. Modes 9 and -1 act like
// 0.
TEST(ChimeiLayout, TypefaceByFontModeAndCode) {
    const auto G = Face::Gothic;
    const auto M = Face::Mincho;
    struct Case {
        int mode;
        const char* text;
        Face face;
    };
    const Case cases[] = {
        {0, "駅", G}, {0, "ア", G}, {9, "ア", G}, {-1, "ア", G}, {1, "駅", M}, {1, "A", M},  {2, "ア", M}, {2, "駅", G},
        {2, "亜", G}, {2, "Ａ", M}, {2, "A", G},  {2, "ｱ", G},   {3, "ア", G}, {3, "駅", M}, {3, "A", M},  {4, "Ａ", G},
        {4, "１", G}, {4, "ｚ", G}, {4, "A", M},  {4, "1", M},   {4, "あ", M}, {4, "駅", M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(nameFace(c.mode, firstCharCode(platform::toCp932(QString::fromUtf8(c.text)))), c.face);
    }
    // Edges of the code ranges.
    EXPECT_EQ(nameFace(2, 0x889E), M);
    EXPECT_EQ(nameFace(2, 0x889F), G);
    // Mode 2 has a lower bound as well: codes below the double-byte range get Gothic, like the
    // single bytes 0x41 and 0xB1 in the table.
    EXPECT_EQ(nameFace(2, 0x7FFF), G);
    EXPECT_EQ(nameFace(4, 0x824E), M);
    EXPECT_EQ(nameFace(4, 0x824F), G);
    EXPECT_EQ(nameFace(4, 0x829A), G);
    EXPECT_EQ(nameFace(4, 0x829B), M);
}

// The flag tells the two prefix glyphs apart: false for 次, true for は. Outside modes 0 to 3 there
// is no typeface to choose, and the element then keeps the one its previous glyph used.
TEST(ChimeiLayout, PrefixTypefaceByTsugiwaFontMode) {
    using F = std::optional<Face>;
    EXPECT_EQ(prefixFace(0, false), F(Face::Gothic));
    EXPECT_EQ(prefixFace(0, true), F(Face::Gothic));
    EXPECT_EQ(prefixFace(1, false), F(Face::Gothic));
    EXPECT_EQ(prefixFace(1, true), F(Face::Mincho));
    EXPECT_EQ(prefixFace(2, false), F(Face::Mincho));
    EXPECT_EQ(prefixFace(2, true), F(Face::Mincho));
    EXPECT_EQ(prefixFace(3, false), F(Face::Mincho));
    EXPECT_EQ(prefixFace(3, true), F(Face::Gothic));
    EXPECT_EQ(prefixFace(4, false), std::nullopt);
    EXPECT_EQ(prefixFace(-1, true), std::nullopt);
}
