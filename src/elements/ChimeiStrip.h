// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stop-name strip shows, kept as a short list of what was drawn rather
// than as an image the strip's full width: a strip of a long name is many
// thousands of pixels wide, while only the 432 pixels in the frame are ever seen.
// Any part of the strip is rendered on demand, pixel for pixel what drawing the
// whole strip at once would have given.
#include <QCache>
#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace chimei {

// The scratch surface's state a glyph is written with.
struct GlyphStyle {
    QString family;
    double pt = 14.25;
    bool bold = false;
    int y = 0;  // vertical print position
};

// One bit per pixel of the 18 x 18 scratch that came out exactly black.
using GlyphMask = std::array<uint32_t, 18>;

// Writes glyphs on the 18 x 18 scratch surface, black on white without smoothing,
// and keeps the last few hundred read-backs: the same glyph in the same style
// always gives the same pixels.
class GlyphMasks {
public:
    GlyphMasks();
    GlyphMask mask(const QString& text, const GlyphStyle& style);
    const QImage& scratch() const { return scratch_; }
    qsizetype cached() const { return cache_.size(); }
    qsizetype heldBytes() const;

private:
    QImage scratch_;
    QCache<QString, GlyphMask> cache_;
};

// The slots of one name, laid out at a fixed start and step, all in one style and colour.
struct NameRun {
    QByteArray bytes;               // the name's CP932 form
    std::vector<int32_t> slotEnds;  // end offset of each slot in bytes
    int start = 0;
    int step = 0;
    uint32_t color = 0;  // 0x00BBGGRR
    int fontMode = 0;    // picks each glyph's typeface by its first character
    double pt = 14.25;
    bool bold = false;
    int count() const { return int(slotEnds.size()); }
    QString slotText(int k) const;  // as drawn: the stand-ins of replaceSlotText applied
    GlyphStyle slotStyle(const QString& shown) const;
};

// One glyph cell drawn on its own (the prefix, or a direct DrawDot54).
struct GlyphCell {
    int x = 0;
    int y = 0;
    QString text;
    GlyphStyle style;
    uint32_t color = 0;
};

class StripContent {
public:
    void clear() { items_.clear(); }
    bool isEmpty() const { return items_.empty(); }
    void add(GlyphCell cell) { items_.emplace_back(std::move(cell)); }
    void add(NameRun run) { items_.emplace_back(std::move(run)); }

    // Renders the strip's pixels in area (strip coordinates) into target, whose
    // top-left is the area's top-left: background first, then every cell in the
    // order drawn, each lit scratch pixel as a 2 x 2 dot at a 3 px pitch.
    void render(QImage& target, const QRect& area, QColor back, GlyphMasks& masks) const;
    qsizetype heldBytes() const;

private:
    std::vector<std::variant<GlyphCell, NameRun>> items_;
};

}  // namespace chimei
