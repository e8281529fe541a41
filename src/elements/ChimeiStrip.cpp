// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ChimeiStrip.h"

#include <QPainter>
#include <algorithm>

#include "elements/ChimeiLayout.h"
#include "platform/color.h"
#include "platform/cp932.h"
#include "platform/fonts.h"

namespace chimei {

namespace {

// Turns glyph cells and name runs into dot-matrix pixels for whichever part of the strip is asked
// for. StripContent::render works out which cells meet the area, GlyphMasks::mask gives each one's
// 18 x 18 bit pattern, and putDots writes the set bits into the target. For a name run, the slot's
// text is cut from the CP932 bytes first, and its typeface is then chosen from that text. The
// scratch image and the mask cache belong to the GlyphMasks passed in, so repeated renders through
// the same one reuse its masks.
constexpr int kScratchSize = 18;
constexpr int kPitch = 3;
constexpr int kMaxMasks = 512;  // a frame shows ten cells at most; names repeat their glyphs

// Rounds down where plain division rounds toward zero: -44 / 54 is 0, but floorDiv(-44, 54) is -1.
// Slot numbers left of the run's start depend on this.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Sets the lit dots of one cell whose top-left is (x, y) in target coordinates.
void putDots(QImage& target, int x, int y, const GlyphMask& mask, QRgb rgb) {
    const int w = target.width();
    const int h = target.height();
    if (x >= w || y >= h || x + kCell <= 0 || y + kCell <= 0) return;
    for (int gy = 0; gy < kScratchSize; ++gy) {
        if (!mask[gy]) continue;
        for (int dy = 0; dy < 2; ++dy) {
            // Each scratch row covers three target rows and fills two, so the third keeps the
            // background as the gap between dots.
            const int py = y + kPitch * gy + dy;
            if (py < 0 || py >= h) continue;
            auto* line = reinterpret_cast<QRgb*>(target.scanLine(py));
            for (int gx = 0; gx < kScratchSize; ++gx) {
                if (!(mask[gy] & (1u << gx))) continue;
                const int px = x + kPitch * gx;
                // The dot's two columns are clipped separately, so a dot cut by the frame's edge
                // still shows its inner half.
                if (px >= 0 && px < w) line[px] = rgb;
                if (px + 1 >= 0 && px + 1 < w) line[px + 1] = rgb;
            }
        }
    }
}

}  // namespace

GlyphMasks::GlyphMasks() : scratch_(kScratchSize, kScratchSize, QImage::Format_RGB32), cache_(kMaxMasks) {
    scratch_.fill(Qt::white);
}

GlyphMask GlyphMasks::mask(const QString& text, const GlyphStyle& style) {
    // The U+001F separators keep text and family apart, and the B or R stands between the size and
    // y, so their digits cannot run together. Anything new that changes the pixels must join this
    // key.
    const QString key = text + QChar(0x1F) + style.family + QChar(0x1F) + QString::number(platform::ptToPx(style.pt)) +
                        (style.bold ? u'B' : u'R') + QString::number(style.y);
    if (const GlyphMask* hit = cache_.object(key)) return *hit;

    scratch_.fill(Qt::white);
    {
        QFont font = platform::designFont(style.family, style.pt, style.bold);
        font.setStyleStrategy(QFont::NoAntialias);
        QPainter p(&scratch_);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(0, style.y + p.fontMetrics().ascent(), text);
    }
    // Only pixels that are exactly black become dots; positions X, Y = 18 lie outside
    // the surface and never are.
    auto* mask = new GlyphMask{};
    for (int y = 0; y < kScratchSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        for (int x = 0; x < kScratchSize; ++x)
            if ((line[x] & 0xFFFFFF) == 0) (*mask)[y] |= 1u << x;
    }
    // The cache owns the mask once it is inserted and may delete it on a later insert, so callers
    // get a copy.
    const GlyphMask copy = *mask;
    cache_.insert(key, mask);
    return copy;
}

qsizetype GlyphMasks::heldBytes() const {
    // A cached entry: the mask, its key of some twenty characters and the cache's node.
    constexpr qsizetype kPerEntry = sizeof(GlyphMask) + 64 + 48;
    return scratch_.sizeInBytes() + cache_.size() * kPerEntry;
}

// k must lie in 0 to count() - 1. With ends {2, 3, 5}, slot 1 is the single byte at offset 2.
QString NameRun::slotText(int k) const {
    const int32_t begin = k == 0 ? 0 : slotEnds[size_t(k - 1)];
    const int32_t end = slotEnds[size_t(k)];
    return replaceSlotText(platform::fromCp932(bytes.mid(begin, end - begin)));
}

GlyphStyle NameRun::slotStyle(const QString& shown) const {
    const Face face = nameFace(fontMode, firstCharCode(platform::toCp932(shown)));
    return {face == Face::Mincho ? platform::kMsMincho : platform::kMsGothic, pt, bold, 0};
}

void StripContent::render(QImage& target, const QRect& area, QColor back, GlyphMasks& masks) const {
    target.fill(back);
    const int left = area.left();
    const int right = area.left() + area.width();  // one past the last column
    // Takes strip coordinates and drops cells outside the area before asking for a mask, so an
    // unseen glyph is neither drawn on the scratch nor cached.
    auto draw = [&](int x, int y, const QString& text, const GlyphStyle& style, uint32_t color) {
        if (text.isEmpty() || x >= right || x + kCell <= left) return;
        if (y >= area.top() + area.height() || y + kCell <= area.top()) return;
        putDots(target, x - left, y - area.top(), masks.mask(text, style), platform::fromBgr(color).rgb());
    };
    for (const auto& item : items_) {
        if (const auto* cell = std::get_if<GlyphCell>(&item)) {
            draw(cell->x, cell->y, cell->text, cell->style, cell->color);
            continue;
        }
        const NameRun& run = std::get<NameRun>(item);
        // Only the slots whose cells meet the area: a long name holds thousands.
        int first = 0;
        int last = run.count() - 1;
        // With start 0, step 54 and an area from 100 to 532, first is 0 and last is 9. Slot 0 ends
        // at 54 and is dropped by draw; the bounds may include such a neighbour but miss no
        // visible slot. A step of 0 or less skips the division and walks every slot.
        if (run.step > 0) {
            first = std::max(first, floorDiv(left - kCell - run.start, run.step));
            last = std::min(last, floorDiv(right - run.start, run.step));
        }
        for (int k = first; k <= last; ++k) {
            const QString shown = run.slotText(k);
            draw(run.start + run.step * k, 0, shown, run.slotStyle(shown), run.color);
        }
    }
}

qsizetype StripContent::heldBytes() const {
    // Counts capacity rather than size, since reserved memory is held as well.
    qsizetype bytes = qsizetype(items_.capacity() * sizeof(items_[0]));
    for (const auto& item : items_)
        if (const auto* run = std::get_if<NameRun>(&item))
            bytes += run->bytes.capacity() + qsizetype(run->slotEnds.capacity() * sizeof(int32_t));
        else
            bytes += std::get<GlyphCell>(item).text.capacity() * 2;
    return bytes;
}

}  // namespace chimei
