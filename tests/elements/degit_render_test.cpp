// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <vector>

#include "elements/R_Degit.h"
#include "platform/color.h"

namespace {

// Checks the pixels that R_Degit puts into image(). Many cases keep a reference picture, often one
// with all positions unlit, then redraw the element and compare by exact colour or by a mask of
// differing pixels. References that must outlive a redraw are taken with copy(). The DegitLooks
// fixture repeats its cases over styles and digit sizes; the other cases cover alignment, colours,
// delayed format changes and the shared drawing cache.
constexpr QRgb kBack = 0xFF808080;
// The default BaseForeColor. Properties hold colours as 0x00BBGGRR and QRgb is 0xAARRGGBB, but a
// grey reads the same both ways.
constexpr QRgb kUnlit = 0xFF969696;

// Pixels that differ between two images of the same size, as a mask.
QVector<bool> differing(const QImage& a, const QImage& b) {
    QVector<bool> m(a.width() * a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) m[y * a.width() + x] = a.pixel(x, y) != b.pixel(x, y);
    return m;
}

// Whatever is not exactly the default background counts as ink, unlit segments included, so the
// mask is meaningful only while BackColor is 0x808080.
QVector<bool> inked(const QImage& img) {
    QVector<bool> m(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) m[y * img.width() + x] = img.pixel(x, y) != kBack;
    return m;
}

int countColor(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
    return n;
}

// Holds one element in the style and digit size of the parameter pair, with Keta left at 4. SetUp
// sets both before drawing the two references and ends on the unlit look.
class DegitLooks : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override {
        d.setDegitStyle(int16_t(std::get<0>(GetParam())));
        d.setDegitSize(int16_t(std::get<1>(GetParam())));
        d.ResetDegit(true);
        allLit = d.image().copy();
        d.ResetDegit(false);
        unlit = d.image().copy();
    }
    int cell() const { return R_Degit::digitWidth(d.DegitSize()); }
    R_Degit d;
    QImage allLit, unlit;
};

// A lit 8 has to cover the unlit 8 beneath it to the last pixel, or the grey would show through.
TEST_P(DegitLooks, AllLitLeavesNoUnlitPixel) {
    EXPECT_EQ(countColor(allLit, kUnlit), 0);
    EXPECT_GT(countColor(allLit, 0xFFF8D272), 0);
    EXPECT_GT(countColor(unlit, kUnlit), 0);
    EXPECT_EQ(allLit.size(), QSize(4 * cell(), R_Degit::digitHeight(d.DegitSize())));
}

TEST_P(DegitLooks, EveryGlyphLightsOnlySegmentsOfItsEight) {
    const QVector<bool> mask = inked(allLit);
    const int w = allLit.width();
    for (int16_t shift = 0; shift < 4; ++shift) {
        d.setShift(shift);
        // Shift counts from the right. With 13-pixel cells w is 52, and Shift 1 gives 52 - 2 * 13
        // = 26, the third position.
        const int left = w - (shift + 1) * cell();
        for (QChar c : QStringLiteral("0123456789-")) {
            // Passed as text because integer 0 would turn blank under ZeroMode 0, while the text
            // "0" stays. This call also brings in the new Shift, as setShift does not redraw.
            d.setValue(QString(c));
            const QVector<bool> lit = differing(d.image(), unlit);
            int count = 0;
            for (int i = 0; i < lit.size(); ++i) {
                if (!lit[i]) continue;
                ++count;
                const int x = i % w, y = i / w;
                ASSERT_TRUE(mask[i]) << "'" << c.toLatin1() << "' at shift " << shift << " lights (" << x << "," << y
                                     << ") outside the 8";
                ASSERT_TRUE(x >= left && x < left + cell())
                    << "'" << c.toLatin1() << "' at shift " << shift << " outside its cell at x " << x;
            }
            // A glyph that drew nothing would pass the loop above without a single check.
            EXPECT_GT(count, 0) << c.toLatin1();
        }
        // A lit 8 covers its position exactly as the all-lit run does.
        d.setValue(QStringLiteral("8"));
        for (int y = 0; y < allLit.height(); ++y)
            for (int x = left; x < left + cell(); ++x)
                ASSERT_EQ(d.image().pixel(x, y), allLit.pixel(x, y)) << "at " << x << "," << y;
    }
}

TEST_P(DegitLooks, EmptyAndSpaceDrawOnlyTheUnlitRun) {
    for (const QString& t : {QString(), QStringLiteral(" "), QStringLiteral("    ")}) {
        d.setValue(t);
        EXPECT_EQ(d.image(), unlit) << '"' << qPrintable(t) << '"';
    }
    // Every position shows its unlit 8.
    for (int i = 0; i < 4; ++i) EXPECT_GT(countColor(unlit.copy(i * cell(), 0, cell(), unlit.height()), kUnlit), 0);
}

INSTANTIATE_TEST_SUITE_P(StylesAndSizes, DegitLooks,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2, 3)));

// Position 0 is the leftmost, and one differing pixel is enough. Position 2 with 13-pixel cells
// covers x 26 to 38.
bool positionLit(const QImage& img, const QImage& unlit, int pos, int cell) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = pos * cell; x < (pos + 1) * cell; ++x)
            if (img.pixel(x, y) != unlit.pixel(x, y)) return true;
    return false;
}

TEST(DegitRendering, NumbersAreRightAligned) {
    R_Degit d;
    d.setDegitStyle(1);
    // A new element shows only its background, so the reset is needed to get the unlit 8s to
    // compare with.
    d.ResetDegit(false);
    const QImage unlit = d.image().copy();
    d.setValue(int16_t(150));
    EXPECT_FALSE(positionLit(d.image(), unlit, 0, 13));
    for (int p = 1; p < 4; ++p) EXPECT_TRUE(positionLit(d.image(), unlit, p, 13)) << p;
    // 5 with FillZero 3 and Shift 1: 0 0 5 in the first three, the last unlit.
    d.setFillZero(3);
    d.setShift(1);
    d.setValue(int16_t(5));
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(positionLit(d.image(), unlit, p, 13)) << p;
    EXPECT_FALSE(positionLit(d.image(), unlit, 3, 13));
}

TEST(DegitRendering, TwoPositionsSevenLightsOnlyTheRight) {
    R_Degit d;
    d.setKeta(2);
    d.ResetDegit(false);
    const QImage unlit = d.image().copy();
    d.setValue(int16_t(7));
    EXPECT_FALSE(positionLit(d.image(), unlit, 0, 13));
    EXPECT_TRUE(positionLit(d.image(), unlit, 1, 13));
}

TEST(DegitRendering, BackColorChangeRepaintsBothLayers) {
    R_Degit d;
    d.setValue(int16_t(150));
    d.setBackColor(0x000000);
    EXPECT_EQ(d.image().pixel(0, 0), 0xFF000000);
    EXPECT_EQ(countColor(d.image(), kBack), 0);
    EXPECT_GT(countColor(d.image(), kUnlit), 0);
    EXPECT_GT(countColor(d.image(), 0xFFF8D272), 0);
    // Colours are 0x00BBGGRR.
    d.setDegitForeColor(0x0000FF);
    EXPECT_GT(countColor(d.image(), 0xFFFF0000), 0);
}

TEST(DegitRendering, TextsOutsideTheFaceStillShow) {
    R_Degit d;
    d.ResetDegit(false);
    const QImage unlit = d.image().copy();
    d.setValue(QStringLiteral("AB"));  // drawn by a fallback face
    EXPECT_NE(d.image(), unlit);
    EXPECT_EQ(d.image().size(), unlit.size());
}

TEST(DegitRendering, FormatSettersWaitForTheNextRedraw) {
    R_Degit d;
    d.setValue(int16_t(0));
    const QImage blank = d.image().copy();
    d.setZeroMode(1);
    d.setFillZero(3);
    d.setShift(1);
    EXPECT_EQ(d.image(), blank);
    // Setting the same value must still redraw; skipping unchanged values would leave the blank
    // picture. The 0 now becomes "0", then "000", then "000 ".
    d.setValue(int16_t(0));
    EXPECT_NE(d.image(), blank);
}

TEST(DegitRendering, NewElementShowsOnlyItsBackground) {
    R_Degit d;
    EXPECT_EQ(d.image().size(), QSize(52, 20));
    EXPECT_EQ(countColor(d.image(), kBack), 52 * 20);
    // Paint events copy the retained image.
    EXPECT_EQ(d.grab().toImage().convertToFormat(QImage::Format_RGB32), d.image());
    d.setValue(int16_t(8888));
    EXPECT_EQ(d.grab().toImage().convertToFormat(QImage::Format_RGB32), d.image());
}

// Cells drawn alike share one drawing; a cell that differs in any one thing
// that goes into its drawing is drawn as if it were the first.
TEST(DegitRendering, CellsShareOnlyIdenticalDrawings) {
    struct Change {
        const char* what;
        std::function<void(R_Degit&)> apply;
    };
    const auto redraw = [](R_Degit& d) { d.setValue(int16_t(150)); };
    const std::vector<Change> changes = {
        {"value", [](R_Degit& d) { d.setValue(int16_t(7)); }},
        {"text value", [](R_Degit& d) { d.setValue(QStringLiteral("AB")); }},
        {"lit colour", [](R_Degit& d) { d.setDegitForeColor(0x00FF00); }},
        {"unlit colour", [](R_Degit& d) { d.setBaseForeColor(0x0000FF); }},
        {"back colour", [](R_Degit& d) { d.setBackColor(0x404040); }},
        {"style", [](R_Degit& d) { d.setDegitStyle(1); }},
        {"digit size", [](R_Degit& d) { d.setDegitSize(2); }},
        {"positions", [](R_Degit& d) { d.setKeta(6); }},
        {"shift", [&](R_Degit& d) { d.setShift(1), redraw(d); }},
        {"fill zero", [&](R_Degit& d) { d.setFillZero(4), redraw(d); }},
        {"zero mode", [](R_Degit& d) { d.setZeroMode(1), d.setValue(int16_t(0)); }},
    };
    // Each change is applied to a cell whose starting picture is shared with another, then to one
    // that starts from an empty cache. If the cache ignored a property, the first cell could get a
    // picture drawn for other settings, and the two results would differ.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        R_Degit::clearDrawingCache();
        R_Degit first;
        redraw(first);
        R_Degit second;
        redraw(second);
        c.apply(second);
        const QImage afterOthers = second.image().copy();
        // The change must be visible, or a wrongly shared picture could not be told apart.
        EXPECT_NE(afterOthers, first.image());
        // Otherwise fresh could be given the very picture it is there to check.
        R_Degit::clearDrawingCache();
        R_Degit fresh;
        redraw(fresh);
        c.apply(fresh);
        EXPECT_EQ(afterOthers, fresh.image());
    }
    R_Degit a, b;
    a.setValue(int16_t(210));
    b.setValue(int16_t(210));
    // Equal addresses, not just equal pixels: both images use one buffer.
    EXPECT_EQ(a.image().constBits(), b.image().constBits());
    // Drawing one of them anew leaves the other as it was.
    const QImage before = b.image().copy();
    // This redraw must not paint into the buffer that b still uses.
    a.setValue(int16_t(9));
    EXPECT_EQ(b.image(), before);
    EXPECT_NE(a.image(), before);
}

}  // namespace
