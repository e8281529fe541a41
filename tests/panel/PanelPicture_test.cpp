// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include "panel/PanelPicture.h"
#include "platform/color.h"

namespace {

constexpr int kColumnLeft[10] = {49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
constexpr int kCellTop[5] = {127, 167, 206, 245, 284};
constexpr int kLabelTop[5] = {111, 150, 189, 228, 268};

uint32_t bgrAt(const QImage& image, int x, int y) { return platform::toBgr(image.pixelColor(x, y)); }

class BuiltInPanelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        image = builtInPanelPicture().toImage();
        ASSERT_FALSE(image.isNull());
    }
    // Number of pixels in r whose colour is bgr.
    int count(const QRect& r, uint32_t bgr) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += bgrAt(image, x, y) == bgr;
        return n;
    }
    QImage image;
};

TEST_F(BuiltInPanelPicture, HasTheWindowSize) { EXPECT_EQ(image.size(), QSize(621, 330)); }

TEST_F(BuiltInPanelPicture, EveryCellIsGreyWithFourUnlitEights) {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            const QRect cell(kColumnLeft[c], kCellTop[r], 52, 20);
            SCOPED_TRACE(testing::Message() << "cell " << r * 10 + c + 1);
            // Nothing but the cell face and the unlit segments under the cell.
            EXPECT_EQ(count(cell, 0x808080) + count(cell, 0x969696), 52 * 20);
            // Each 13 px position holds all seven bars of an "8": probe the middle of each bar.
            for (int d = 0; d < 4; ++d) {
                const int x = cell.left() + d * 13;
                const int y = cell.top();
                const QPoint bars[] = {{x + 6, y + 1},  {x + 6, y + 9},  {x + 6, y + 17}, {x + 1, y + 5},
                                       {x + 10, y + 5}, {x + 1, y + 13}, {x + 10, y + 13}};
                for (const QPoint& p : bars) EXPECT_EQ(bgrAt(image, p.x(), p.y()), 0x969696u) << d;
                // The inside of the digit stays unlit face.
                EXPECT_EQ(bgrAt(image, x + 6, y + 5), 0x808080u);
                EXPECT_EQ(bgrAt(image, x + 6, y + 13), 0x808080u);
            }
        }
    }
}

TEST_F(BuiltInPanelPicture, LabelStripsAreBlackAndSeparatedByWhiteLines) {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            const QRect label(kColumnLeft[c], kLabelTop[r], 52, 16);
            EXPECT_EQ(count(label, 0x000000), 52 * 16) << "label " << r * 10 + c + 1;
        }
        // A white line between neighbouring columns, in each row's label strip.
        for (int c = 0; c + 1 < 10; ++c) {
            const QRect gap(kColumnLeft[c] + 52, kLabelTop[r], kColumnLeft[c + 1] - kColumnLeft[c] - 52, 16);
            EXPECT_GE(count(gap, 0xFFFFFF), 16) << "row " << r + 1 << " after column " << c + 1;
        }
    }
    // A white line between each row's cells and the next row's labels, and above the first row.
    for (int r = 0; r + 1 < 5; ++r) {
        const QRect gap(kColumnLeft[0], kCellTop[r] + 20, 52, kLabelTop[r + 1] - kCellTop[r] - 20);
        EXPECT_GE(count(gap, 0xFFFFFF), 52) << "below row " << r + 1;
    }
    EXPECT_EQ(count(QRect(49, 110, 546, 1), 0xFFFFFF), 546);
}

TEST_F(BuiltInPanelPicture, UpperPartHoldsArrowAndNameField) {
    // The field under the stop-name element is one plain grey.
    const QRect field(118, 25, 432, 56);
    EXPECT_EQ(count(field, 0x404040), 432 * 56);
    // The white outlined arrow with "次は": white outline and text on black.
    const QRect arrow(40, 25, 73, 56);
    EXPECT_GT(count(arrow, 0xFFFFFF), 200);
    EXPECT_GT(count(arrow, 0x000000), 1000);
    // The arrow points right: its tip column near x 110 is white only around the middle.
    EXPECT_EQ(count(QRect(108, 25, 4, 15), 0xFFFFFF), 0);
    EXPECT_GT(count(QRect(106, 48, 6, 10), 0xFFFFFF), 0);
    // Between the arrow and the field, black panel.
    EXPECT_EQ(count(QRect(114, 25, 3, 56), 0x000000), 3 * 56);
}

TEST_F(BuiltInPanelPicture, MarginIsLightGreyAroundARoundedBlackPanel) {
    for (const QPoint p : {QPoint(0, 0), QPoint(620, 0), QPoint(0, 329), QPoint(620, 329), QPoint(10, 165),
                           QPoint(310, 5), QPoint(612, 165), QPoint(310, 322)})
        EXPECT_EQ(bgrAt(image, p.x(), p.y()), 0xC0C0C0u) << p.x() << "," << p.y();
    // Black inside the panel's edge, light grey at its corner (rounded).
    EXPECT_EQ(bgrAt(image, 30, 100), 0x000000u);
    EXPECT_EQ(bgrAt(image, 21, 13), 0xC0C0C0u);
    EXPECT_EQ(bgrAt(image, 600, 310), 0xC0C0C0u);
    EXPECT_EQ(bgrAt(image, 300, 14), 0x000000u);
}

TEST_F(BuiltInPanelPicture, SideColumnCarriesItsTexts) {
    // "整理券" box at the top, "運" and "賃" below it, all white on black.
    EXPECT_GT(count(QRect(26, 111, 21, 40), 0xFFFFFF), 80);
    EXPECT_GT(count(QRect(26, 175, 21, 30), 0xFFFFFF), 30);
    EXPECT_GT(count(QRect(26, 235, 21, 30), 0xFFFFFF), 30);
    EXPECT_EQ(count(QRect(26, 155, 21, 18), 0xFFFFFF), 0);
}

}  // namespace
