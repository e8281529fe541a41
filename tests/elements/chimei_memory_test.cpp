// SPDX-License-Identifier: GPL-3.0-or-later
// A stop name as long as a fare file can hold: the element keeps only what the
// frame shows and a small cache, and shows the same pixels as for a short name.
#include <gtest/gtest.h>

#include <malloc.h>

#include "elements/ChimeiCtl_DX.h"
#include "platform/color.h"
#include "platform/cp932.h"

namespace {

const QString kKanji = QStringLiteral("中央駅前北口広場東西南市役所病院県立");

// 32767 double-byte characters and one single byte: 65535 bytes, 32768 slots.
QString longestName() {
    QString name;
    for (int k = 0; k < 32767; ++k) name += kKanji[k % kKanji.size()];
    return name + u'A';
}

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The cell of one character as a short name draws it (alone, without the prefix, at 188).
QImage cellOf(QChar c) {
    ChimeiCtl_DX w;
    w.SetChimei(QString(c));
    return w.stripImage(QRect(188, 0, 54, 56));
}

}  // namespace

TEST(ChimeiMemory, LongestNameHoldsOnlyTheFrameAndACache) {
    const QString name = longestName();
    ASSERT_EQ(platform::toCp932(name).size(), 65535);

    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    int64_t clock = 0;
    w.setScrollClock([&] { return clock; });
    w.setSpeed(2000);  // 20 px a step
    w.show();
    w.SetChimei(kKanji);  // the glyphs and the paint path come up once before measuring
    w.grab();

    const size_t before = heapInUse();
    w.SetChimei(name);
    EXPECT_TRUE(w.scrolling());
    EXPECT_EQ(w.stripWidth(), 54 * 32768);
    for (int k = 0; k < 200; ++k) {
        ++clock;
        w.scrollTick();
    }
    const QImage shown = w.grab().toImage();
    const size_t after = heapInUse();

    // A strip image of the full width would take 54 * 32768 * 56 * 4 = 396 MB.
    EXPECT_LT(w.heldBytes(), 1 << 20);
    EXPECT_LT(after > before ? after - before : 0, size_t(16) << 20);

    // What the frame shows is the strip at its position, one pixel up.
    const int x = w.stripX();
    ASSERT_EQ(x, 442 - 20 * 200);  // 10 px by the integer quotient before each placing, 10 by the real one after
    int lit = 0;
    for (int yy = 0; yy < 55; ++yy)
        for (int xx = 0; xx < 432; ++xx) lit += shown.pixel(xx, yy) == platform::fromBgr(w.ForeColor()).rgb();
    EXPECT_GT(lit, 400);  // several glyphs are in view
    EXPECT_EQ(shown.copy(0, 0, 432, 55).convertToFormat(QImage::Format_RGB32), w.stripImage(QRect(-x, 1, 432, 55)));
}

TEST(ChimeiMemory, CellsFarDownTheStripShowTheirCharacters) {
    const QString name = longestName();
    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    w.SetChimei(name);
    for (int k : {0, 1, 17, 20000, 32766}) {
        const QImage cell = w.stripImage(QRect(54 * k, 0, 54, 56));
        EXPECT_EQ(cell, cellOf(name[k])) << "cell " << k;
    }
    // The last slot is the single byte "A", drawn as a slot of its own.
    EXPECT_EQ(w.stripImage(QRect(54 * 32767, 0, 54, 56)), cellOf(u'A'));
    // A second long name replaces the first in the same bounded space.
    w.SetChimei(name.left(30000));
    EXPECT_EQ(w.stripWidth(), 54 * 30000);
    EXPECT_LT(w.heldBytes(), 1 << 20);
}

TEST(ChimeiMemory, StripPaintedInPiecesMatchesTheWholeStrip) {
    // Twenty cells with the prefix: 1188 px, more than two pieces of the paint buffer.
    ChimeiCtl_DX w;
    w.setScrollTimersEnabled(false);
    w.setTsugiwaMode(1);
    w.SetChimei(QStringLiteral("県立中央病院前北口バスターミナル東西"));
    ASSERT_EQ(w.stripWidth(), 54 * 20);
    const QImage painted = w.Picture1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, w.stripImage());
}
