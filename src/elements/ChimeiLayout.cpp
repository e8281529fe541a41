// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ChimeiLayout.h"

#include "platform/QRB4Res.h"
#include "platform/cp932.h"

#include <algorithm>

namespace chimei {

// Gives the x of the first slot and the distance between slots. Two slots without a prefix start
// at 135 and 243; with a 54 px cell the last ends at 297, leaving 135 px on both sides of the 432
// px frame.
StartStep startStep(int slotCount, bool prefix) {
    // Short names are spread over the width available (432 px, or the 324 px right
    // of the prefix) about its middle; from eight cells on they are packed at 54 px.
    static constexpr StartStep kPlain[] = {{188, 0}, {135, 108}, {81, 108}, {67, 81},
                                           {27, 81}, {21, 66},   {18, 57},  {0, 54}};
    static constexpr StartStep kPrefix[] = {{242, 0},  {188, 108}, {162, 81}, {135, 72},
                                            {135, 54}, {108, 54},  {108, 54}, {108, 54}};
    if (slotCount < 1) return {0, 0};
    const int row = slotCount >= 8 ? 7 : slotCount - 1;
    return prefix ? kPrefix[row] : kPlain[row];
}

// Each entry is the byte offset just past a slot, so a slot begins where the one before it ends.
// Three single-byte characters give 2, 3; a single-byte character before a double-byte one stands
// alone and gives 1, 3.
std::vector<int32_t> slotEnds(const QByteArray& cp932) {
    std::vector<int32_t> ends;
    const int32_t length = int32_t(cp932.size());
    // Only an estimate: single-byte characters alternating with double-byte ones can need more
    // slots, and the vector then grows.
    ends.reserve(size_t(length / 2 + 1));
    int32_t pos = 0;
    while (pos < length) {
        int32_t take = 2;
        if (!platform::isCp932LeadByte(static_cast<unsigned char>(cp932[pos]))) {
            // A single-byte character pairs with the next one only when that is single-byte too.
            const bool nextSingle =
                pos + 1 < length && !platform::isCp932LeadByte(static_cast<unsigned char>(cp932[pos + 1]));
            take = nextSingle ? 2 : 1;
        }
        // A lead byte at the very end has no second byte; the clamp keeps the last end within the
        // text.
        pos = std::min(pos + take, length);
        ends.push_back(pos);
    }
    return ends;
}

QList<QByteArray> cutSlots(const QByteArray& cp932) {
    QList<QByteArray> cut;
    int32_t begin = 0;
    for (int32_t end : slotEnds(cp932)) {
        cut.append(QRB4Res::MidB_ASCII(cp932, begin + 1, end - begin));  // 1-based, as MidB_ASCII counts
        begin = end;
    }
    return cut;
}

Layout measureName(const QString& name, int prefixMode) {
    Layout l;
    if (name.isEmpty()) return l;
    l.bytes = platform::toCp932(name);
    l.byteLength = int(l.bytes.size());
    l.slotEnds = slotEnds(l.bytes);
    l.slotCount = int(l.slotEnds.size());
    l.prefix = prefixMode != 0;
    l.cells = l.slotCount + (l.prefix && l.slotCount >= 1 ? kPrefixCells : 0);
    const StartStep ss = startStep(l.slotCount, l.prefix);
    l.start = ss.start;
    l.step = ss.step;
    // The resting place goes by the name's slots alone, while width and scrolling also count the
    // prefix cells.
    l.stripX = l.slotCount < 9 ? 0 : kFrameWidth;
    l.stripWidth = l.cells >= 8 ? kCell * l.cells : kFrameWidth;
    l.scrolls = l.cells >= 9;
    return l;
}

// Adds to the measured layout each slot's bytes, decoded text and x, which measureName leaves out.
Layout layoutName(const QString& name, int prefixMode) {
    Layout l = measureName(name, prefixMode);
    const QList<QByteArray> cut = cutSlots(l.bytes);
    l.placed.reserve(cut.size());
    for (qsizetype k = 0; k < cut.size(); ++k)
        l.placed.append({cut[k], platform::fromCp932(cut[k]), l.start + l.step * int(k)});
    return l;
}

// Compares the whole slot, so a mark paired with another character stays as it is.
QString replaceSlotText(const QString& text) {
    if (text == QStringLiteral("丨")) return QStringLiteral("ー");
    if (text == QStringLiteral("｜")) return QStringLiteral("－");
    if (text == QStringLiteral("↓")) return QStringLiteral("→");
    if (text == QStringLiteral("↑")) return QStringLiteral("←");
    return text;
}

// Bytes 0x82 0xA0 give 0x82A0; a single byte, or a lead byte without its second, gives its own
// value, and empty text 0.
uint16_t firstCharCode(const QByteArray& cp932) {
    if (cp932.isEmpty()) return 0;
    const auto lead = static_cast<unsigned char>(cp932[0]);
    if (platform::isCp932LeadByte(lead) && cp932.size() >= 2)
        return uint16_t((lead << 8) | static_cast<unsigned char>(cp932[1]));
    return lead;
}

Face nameFace(int fontMode, uint16_t code) {
    // Single-byte codes lie below this range and so take the same face as kanji.
    const bool beforeKanji = code >= 0x8000 && code <= 0x889E;  // symbols, full-width letters, kana
    switch (fontMode) {
        case 1:
            return Face::Mincho;
        case 2:
            return beforeKanji ? Face::Mincho : Face::Gothic;
        case 3:
            return beforeKanji ? Face::Gothic : Face::Mincho;
        case 4:
            // Full-width digits and Latin letters; kana begin above this range and stay Mincho.
            return code >= 0x824F && code <= 0x829A ? Face::Gothic : Face::Mincho;
        default:
            return Face::Gothic;
    }
}

// For other modes no face is returned, and DrawTsugiwa keeps the scratch typeface already set.
std::optional<Face> prefixFace(int tsugiwaFontMode, bool secondGlyph) {
    switch (tsugiwaFontMode) {
        case 0:
            return Face::Gothic;
        case 1:
            return secondGlyph ? Face::Mincho : Face::Gothic;
        case 2:
            return Face::Mincho;
        case 3:
            return secondGlyph ? Face::Gothic : Face::Mincho;
        default:
            return std::nullopt;
    }
}

}  // namespace chimei
