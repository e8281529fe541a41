// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout of a stop name on the dot-matrix strip, without any drawing: how the
// name is cut into 2-byte slots of its code page 932 form, where each slot's
// cell stands, how wide the strip is, and which typeface each glyph takes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace chimei {

inline constexpr int kCell = 54;         // pixels per cell, 18 dots at a 3 px pitch
inline constexpr int kFrameWidth = 432;  // eight cells
inline constexpr int kPrefixCells = 2;   // "次" and "は"

enum class Face { Gothic, Mincho };

struct Slot {
    QByteArray bytes;  // 1 or 2 bytes of the CP932 form
    QString text;      // the same turned back into text
    int x = 0;         // left edge of its cell on the strip
};

struct Layout {
    int byteLength = 0;   // B
    int slotCount = 0;    // S
    bool prefix = false;  // "次は" drawn in the first two cells
    int cells = 0;        // N
    int start = 0;
    int step = 0;
    int stripX = 0;  // where the strip first stands: 0, or the frame's width
    int stripWidth = kFrameWidth;
    bool scrolls = false;           // N of 9 or more
    QByteArray bytes;               // the name's CP932 form
    std::vector<int32_t> slotEnds;  // where each slot ends in bytes
    QList<Slot> placed;             // every slot of the name with its cell (layoutName only)
};

// First position and distance between slots for S slots, with or without the prefix.
struct StartStep {
    int start;
    int step;
};
StartStep startStep(int slotCount, bool prefix);

// Cuts the CP932 form into slots. A double-byte character fills a slot; single-byte
// characters share one two by two. A single-byte character left alone, before a
// double-byte character or at the end of the name, takes a slot of its own, so no
// slot ever holds half a character and every byte lands in a cell of the strip.
QList<QByteArray> cutSlots(const QByteArray& cp932);
// The same cut as the end offset of each slot, without copying the bytes.
std::vector<int32_t> slotEnds(const QByteArray& cp932);

// The layout of a name without the list of placed slots, in time and memory linear
// in the name's length; prefixMode is TsugiwaMode (the prefix is drawn when it is not 0).
Layout measureName(const QString& name, int prefixMode);
// The full layout, every slot with its bytes, text and cell.
Layout layoutName(const QString& name, int prefixMode);

// A slot that is exactly one of "丨", "｜", "↓", "↑" is drawn as "ー", "－", "→", "←".
QString replaceSlotText(const QString& text);

// The CP932 code of the first character: a double-byte character's two bytes as a
// 16-bit number, lead byte high; a single-byte character's byte. 0 for no text.
uint16_t firstCharCode(const QByteArray& cp932);

// The typeface of a stop-name glyph under FontMode; values outside 1..4 draw like 0.
Face nameFace(int fontMode, uint16_t code);

// The typeface of the prefix glyphs under TsugiwaFontMode; none for a value outside
// 0..3, where the scratch keeps the typeface the previous glyph left.
std::optional<Face> prefixFace(int tsugiwaFontMode, bool secondGlyph);

}  // namespace chimei
