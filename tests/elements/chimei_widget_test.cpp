// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "elements/ChimeiCtl_DX.h"
#include "platform/color.h"
#include "platform/fonts.h"

namespace {

using Dots = QSet<QPair<int, int>>;

// The glyph as an 18 x 18 surface with no smoothing gives it: the pixels that are black.
Dots referenceDots(const QString& family, double pt, bool bold, int y, const QString& text) {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    QFont f = platform::designFont(family, pt, bold);
    // Without smoothing a pixel is either fully black or fully white, so the test for black below
    // finds every dot of the glyph.
    f.setStyleStrategy(QFont::NoAntialias);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to make y the top of the text line.
        p.drawText(0, y + QFontMetrics(f).ascent(), text);
    }
    Dots d;
    for (int X = 0; X < 18; ++X)
        for (int Y = 0; Y < 18; ++Y)
            if ((img.pixel(X, Y) & 0xFFFFFF) == 0) d.insert({X, Y});
    return d;
}

// Reads one 54 x 54 cell of the strip back as dots of the given colour, and checks that
// every lit pixel belongs to a whole 2 x 2 dot at the 3 px pitch in that colour.
Dots cellDots(const QImage& strip, int cellX, uint32_t bgr, uint32_t back) {
    const QRgb on = platform::fromBgr(bgr).rgb();
    const QRgb off = platform::fromBgr(back).rgb();
    Dots d;
    // The last cell asked for may reach past the strip: one at 404 would end at 458, while a short
    // strip ends at 432.
    for (int px = cellX; px < cellX + 54 && px < strip.width(); ++px)
        for (int py = 0; py < 54; ++py) {
            const QRgb c = strip.pixel(px, py);
            if (c == off) continue;
            EXPECT_EQ(c, on) << "pixel " << px << "," << py;
            // A dot is two lit pixels and a gap in each direction. Pixel 7 of a cell gives column
            // 7 / 3 = 2 with remainder 1, the second lit pixel of that dot; a remainder of 2 would
            // lie in the gap.
            const int X = (px - cellX) / 3, Y = py / 3;
            EXPECT_LT((px - cellX) % 3, 2) << "gap column lit at " << px;
            EXPECT_LT(py % 3, 2) << "gap row lit at " << py;
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    EXPECT_EQ(strip.pixel(cellX + 3 * X + dx, 3 * Y + dy), on) << "incomplete dot";
            // The four pixels of one dot give the same pair, and the set keeps it once, so the
            // size of the result counts dots and can be compared with referenceDots.
            d.insert({X, Y});
        }
    return d;
}

bool allPixels(const QImage& img, QRgb c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != c) return false;
    return true;
}

const QString kGothic = platform::kMsGothic;
const QString kMincho = platform::kMsMincho;
const QString kTen = QStringLiteral("中央駅前北口広場東西");  // ten cells, W = 540

// An element whose scroll is stepped by hand on a clock the test moves.
struct ManualElement {
    // The clock callback holds a pointer to this object, so an instance has to stay where it was
    // constructed and must not be copied or moved.
    ChimeiCtl_DX w;
    int64_t clock = 0;
    ManualElement() {
        // With the timers off, time passes only when a test changes clock, and the strip moves
        // only when a test asks for a step.
        w.setScrollTimersEnabled(false);
        w.setScrollClock([this] { return clock; });
    }
    // Sets a name at a speed; a long one starts its scroll.
    void show(const QString& name, int16_t speed) {
        // The speed goes in first because SetChimei may start the scroll, and a start already
        // looks at the speed: a zero is turned into 1 there.
        w.setSpeed(speed);
        w.SetChimei(name);
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            // One step is due per millisecond, so the clock moves on by one before each step.
            // During a pause the same call just checks the time and moves nothing.
            ++clock;
            w.scrollTick();
        }
    }
};

}  // namespace

// A new element and one that has read an empty property bag differ in back and fore colour and
// agree in the other values checked here. Reading does not count as a change of properties.
TEST(ChimeiElement, NewAndReadDefaults) {
    ChimeiCtl_DX fresh;
    EXPECT_EQ(fresh.size(), QSize(432, 56));
    EXPECT_EQ(fresh.BackColor(), 0x404040u);
    EXPECT_EQ(fresh.ForeColor(), 0x80C0FFu);
    EXPECT_EQ(fresh.Speed(), 5);
    EXPECT_EQ(fresh.ScrollStartWait(), 1500);
    EXPECT_EQ(fresh.Appearance(), 1);
    EXPECT_EQ(fresh.TsugiwaColor(), 0x79B9FFu);
    EXPECT_FALSE(fresh.propertiesChanged());
    EXPECT_TRUE(allPixels(fresh.stripImage(), platform::fromBgr(0x404040).rgb()));

    ChimeiCtl_DX read;
    read.readProperties(platform::PropertyBag());
    EXPECT_EQ(read.BackColor(), 0x808080u);
    EXPECT_EQ(read.ForeColor(), 0x00BEFFu);
    EXPECT_EQ(read.TsugiwaColor(), 0x79B9FFu);
    EXPECT_EQ(read.Speed(), 5);
    EXPECT_EQ(read.ScrollStartWait(), 1500);
    EXPECT_FALSE(read.propertiesChanged());

    // The name dots follow the instance's fore colour.
    fresh.SetChimei("港");
    read.SetChimei("港");
    EXPECT_FALSE(cellDots(fresh.stripImage(), 188, 0x80C0FF, 0x404040).isEmpty());
    EXPECT_FALSE(cellDots(read.stripImage(), 188, 0x00BEFF, 0x808080).isEmpty());
}

// A value is written only when it differs from its read default, not from its value in a new
// element. That is why an untouched element still writes its two colours.
TEST(ChimeiElement, PersistedSetSkipsDefaultsAndKeepsOrder) {
    ChimeiCtl_DX w;
    platform::PropertyBag bag;
    w.writeProperties(bag);
    // The new colours differ from the read defaults; everything else equals them.
    EXPECT_EQ(bag.names(), (QStringList{"BackColor", "ForeColor"}));

    // Each value set here differs from its read default, zeros included: ScrollStartWait 0 against
    // 1500, Appearance 0 against 1. So all twelve names must turn up in the bag.
    w.setBackColor(0x102030);
    w.setForeColor(0x00FF00);
    w.setSpeed(300);
    w.setScrollStartWait(0);
    w.setMode(2);
    w.setAppearance(0);
    w.setFontMode(4);
    w.setFontBold(true);
    w.setTsugiwaMode(1);
    w.setTsugiwaColor(0x0000FF);
    w.setTsugiwaFontMode(3);
    w.setTsugiwaBold(true);
    EXPECT_TRUE(w.propertiesChanged());
    bag.clear();
    w.writeProperties(bag);
    EXPECT_EQ(bag.names(),
              (QStringList{"BackColor", "ForeColor", "Speed", "ScrollStartWait", "Mode", "Appearance", "FontMode",
                           "FontBold", "TsugiwaMode", "TsugiwaColor", "TsugiwaFontMode", "TsugiwaBold"}));

    ChimeiCtl_DX back;
    back.readProperties(bag);
    EXPECT_EQ(back.BackColor(), 0x102030u);
    EXPECT_EQ(back.ForeColor(), 0x00FF00u);
    EXPECT_EQ(back.Speed(), 300);
    EXPECT_EQ(back.ScrollStartWait(), 0);
    EXPECT_EQ(back.Mode(), 2);
    EXPECT_EQ(back.Appearance(), 0);
    EXPECT_EQ(back.FontMode(), 4);
    EXPECT_TRUE(back.FontBold());
    EXPECT_EQ(back.TsugiwaMode(), 1);
    EXPECT_EQ(back.TsugiwaColor(), 0x0000FFu);
    EXPECT_EQ(back.TsugiwaFontMode(), 3);
    EXPECT_TRUE(back.TsugiwaBold());
    EXPECT_FALSE(back.propertiesChanged());
    EXPECT_TRUE(allPixels(back.stripImage(), platform::fromBgr(0x102030).rgb()));
}

TEST(ChimeiElement, ReadingStoresValuesWithoutTheSettersChecks) {
    platform::PropertyBag bag;
    // The bag gets the value 7 together with the default 0; as they differ, the value is stored.
    // The setter would turn 7 into 0, but reading must keep it.
    bag.write("TsugiwaMode", 7, 0);
    ChimeiCtl_DX w;
    w.readProperties(bag);
    EXPECT_EQ(w.TsugiwaMode(), 7);
}

// A prefix mode outside 0 to 2 becomes 0 rather than the nearest valid mode: 3 and 100 both end as
// 0, not 2. The two font modes are stored as given, and values out of range are dealt with when
// drawing.
TEST(ChimeiElement, SettersBringModesIntoRange) {
    ChimeiCtl_DX w;
    const std::pair<int16_t, int16_t> tsugiwa[] = {{3, 0}, {-1, 0}, {2, 2}, {1, 1}, {0, 0}, {100, 0}};
    for (auto [given, stored] : tsugiwa) {
        w.setTsugiwaMode(given);
        EXPECT_EQ(w.TsugiwaMode(), stored) << given;
    }
    w.setFontMode(9);
    EXPECT_EQ(w.FontMode(), 9);
    w.setTsugiwaFontMode(-4);
    EXPECT_EQ(w.TsugiwaFontMode(), -4);
    EXPECT_TRUE(w.propertiesChanged());
}

TEST(ChimeiElement, GlyphDotsFollowFontMode) {
    ChimeiCtl_DX w;
    w.SetChimei("港");
    const Dots gothic = cellDots(w.stripImage(), 188, w.ForeColor(), w.BackColor());
    EXPECT_EQ(gothic, referenceDots(kGothic, 14.25, false, 0, "港"));
    // Guards against a font that draws next to nothing, in which case two blank cells would
    // compare equal above.
    EXPECT_GT(gothic.size(), 40);

    w.setFontMode(1);
    w.SetChimei("港");
    const Dots mincho = cellDots(w.stripImage(), 188, w.ForeColor(), w.BackColor());
    EXPECT_EQ(mincho, referenceDots(kMincho, 14.25, false, 0, "港"));
    EXPECT_NE(mincho, gothic);

    w.setFontMode(9);  // draws like 0
    w.SetChimei("港");
    EXPECT_EQ(cellDots(w.stripImage(), 188, w.ForeColor(), w.BackColor()), gothic);

    // Mode 4 by the character: full-width letters in Gothic, half-width in Mincho.
    w.setFontMode(4);
    w.SetChimei("Ａ");
    EXPECT_EQ(w.scratchFamily(), kGothic);
    EXPECT_EQ(cellDots(w.stripImage(), 188, w.ForeColor(), w.BackColor()),
              referenceDots(kGothic, 14.25, false, 0, "Ａ"));
    // Both letters share one slot, so the cell at 188 holds the pair and its typeface follows the
    // first code, 0x41, which lies outside the Gothic range 0x824F to 0x829A of mode 4.
    w.SetChimei("AB");
    EXPECT_EQ(w.scratchFamily(), kMincho);
    EXPECT_EQ(cellDots(w.stripImage(), 188, w.ForeColor(), w.BackColor()),
              referenceDots(kMincho, 14.25, false, 0, "AB"));
}

// The prefix takes the cells at 0 and 54, and a lone name character after it stands at 242. Two
// clearly different colours are set because cellDots fails on any lit pixel of another colour, so
// each cell also proves which property coloured it.
TEST(ChimeiElement, NameDotsInForeColorPrefixInTsugiwaColor) {
    ChimeiCtl_DX w;
    w.setForeColor(0x00BEFF);
    w.setTsugiwaColor(0xFF0000);
    w.setTsugiwaMode(2);
    w.SetChimei("港");
    EXPECT_EQ(cellDots(w.stripImage(), 0, 0xFF0000, w.BackColor()), referenceDots(kGothic, 14, false, 0, "次"));
    EXPECT_EQ(cellDots(w.stripImage(), 54, 0xFF0000, w.BackColor()), referenceDots(kGothic, 14, false, 0, "は"));
    EXPECT_FALSE(cellDots(w.stripImage(), 242, 0x00BEFF, w.BackColor()).isEmpty());
    // Nothing else is drawn between or after the cells.
    for (int x : {108, 162, 296, 350, 404}) EXPECT_TRUE(cellDots(w.stripImage(), x, 0, w.BackColor()).isEmpty());
}

// In prefix mode 1 the は is drawn at 12 points instead of 14 and starts 4 pixels lower on the
// glyph surface. Each surface pixel becomes a dot at a 3 px pitch, so that is 12 px lower on the
// strip.
TEST(ChimeiElement, SmallHaStandsFourPixelsLowerInPrefixMode1) {
    ChimeiCtl_DX w;
    w.setTsugiwaMode(1);
    w.SetChimei("港");
    const Dots small = cellDots(w.stripImage(), 54, w.TsugiwaColor(), w.BackColor());
    EXPECT_EQ(small, referenceDots(kGothic, 12, false, 4, "は"));
    EXPECT_EQ(w.scratchPointSize(), 14);  // left at 14 points after the prefix

    w.setTsugiwaMode(2);
    w.SetChimei("港");
    const Dots full = cellDots(w.stripImage(), 54, w.TsugiwaColor(), w.BackColor());
    EXPECT_EQ(full, referenceDots(kGothic, 14, false, 0, "は"));
    auto top = [](const Dots& d) {
        // 99 lies below the last row, 17, so any dot replaces it. A larger result means that the
        // glyph starts lower.
        int t = 99;
        for (auto p : d) t = std::min(t, p.second);
        return t;
    };
    EXPECT_GT(top(small), top(full));
    EXPECT_LT(small.size(), full.size());
}

TEST(ChimeiElement, PrefixTypefaces) {
    ChimeiCtl_DX w;
    w.setTsugiwaMode(2);
    w.setTsugiwaFontMode(1);  // only "は" in Mincho
    w.SetChimei("港");
    EXPECT_EQ(cellDots(w.stripImage(), 0, w.TsugiwaColor(), w.BackColor()), referenceDots(kGothic, 14, false, 0, "次"));
    EXPECT_EQ(cellDots(w.stripImage(), 54, w.TsugiwaColor(), w.BackColor()),
              referenceDots(kMincho, 14, false, 0, "は"));

    // A value outside 0..3 keeps the typeface the previous glyph left: here the
    // Mincho of the last name glyph.
    w.setTsugiwaMode(0);
    // This first name, without a prefix, serves to leave Mincho behind as the typeface last used.
    w.setFontMode(1);
    w.SetChimei("港");
    w.setTsugiwaMode(2);
    w.setTsugiwaFontMode(5);
    // The new name itself will be Gothic, so the Mincho found in 次 can come only from the glyph
    // drawn by the earlier call.
    w.setFontMode(0);
    w.SetChimei("港");
    EXPECT_EQ(cellDots(w.stripImage(), 0, w.TsugiwaColor(), w.BackColor()), referenceDots(kMincho, 14, false, 0, "次"));
}

// FontBold affects the name and leaves the prefix regular. The name is compared at 14 points, not
// 14.25 as in a name without a prefix, because drawing the prefix leaves the size at 14.
TEST(ChimeiElement, BoldNameAfterRegularPrefix) {
    ChimeiCtl_DX w;
    w.setTsugiwaMode(2);
    w.setFontBold(true);
    w.SetChimei("港");
    EXPECT_EQ(cellDots(w.stripImage(), 0, w.TsugiwaColor(), w.BackColor()), referenceDots(kGothic, 14, false, 0, "次"));
    const Dots name = cellDots(w.stripImage(), 242, w.ForeColor(), w.BackColor());
    EXPECT_EQ(name, referenceDots(kGothic, 14, true, 0, "港"));
    // Shows that bold really adds dots in this font; otherwise the comparison above would also
    // pass for a name drawn in regular weight.
    EXPECT_GT(name.size(), referenceDots(kGothic, 14, false, 0, "港").size());
}

TEST(ChimeiElement, ReplacedCharactersDrawAsTheirStandIns) {
    struct Case {
        QString given, drawn;
    };
    for (const Case& c : {Case{"本町丨", "本町ー"}, Case{"北｜", "北－"}, Case{"↑", "←"}, Case{"↓", "→"}}) {
        // Both elements are new for each case, since typeface and size left by an earlier name
        // could otherwise carry over into the comparison.
        ChimeiCtl_DX a, b;
        a.SetChimei(c.given);
        b.SetChimei(c.drawn);
        EXPECT_EQ(a.stripImage(), b.stripImage()) << c.given.toStdString();
    }
}

// Setting the back colour also wipes the name, on the strip as well as in the widget. A name has
// to be set again afterwards to be seen.
TEST(ChimeiElement, SettingBackColorEmptiesTheDisplay) {
    ChimeiCtl_DX w;
    w.SetChimei("市役所");
    w.setBackColor(0x203040);
    EXPECT_TRUE(allPixels(w.stripImage(), platform::fromBgr(0x203040).rgb()));
    EXPECT_TRUE(allPixels(w.grab().toImage(), platform::fromBgr(0x203040).rgb()));
}

TEST(ChimeiElement, ShownNameReadsFromTheWidget) {
    ChimeiCtl_DX w;
    w.setTsugiwaMode(1);
    w.SetChimei("市役所");
    const QImage shown = w.grab().toImage();
    // The strip lies one pixel up in the frame.
    EXPECT_EQ(shown.copy(0, 0, 432, 55), w.stripImage().copy(0, 1, 432, 55));
    // Frame row y shows strip row y + 1, so the 56 strip rows end at frame row 54 and the last row
    // shows the background.
    EXPECT_EQ(shown.pixel(0, 55), platform::fromBgr(w.BackColor()).rgb());
}

// At speed 200 a step is 2 px, 1 taken off before the strip is placed and 1 after. The first step
// therefore shows 431, and step k shows 433 - 2k: -539 at step 486. Step 487 would give -541, past
// the strip's width of 540, so the strip goes back to 432 and the pause begins.
TEST(ChimeiElement, LongNameScrollsStepByStep) {
    ManualElement e;
    e.show(kTen, 200);
    EXPECT_TRUE(e.w.scrolling());
    EXPECT_EQ(e.w.stripWidth(), 540);
    EXPECT_EQ(e.w.stripX(), 432);
    e.tick();
    EXPECT_EQ(e.w.stripX(), 431);
    EXPECT_EQ(e.w.Picture1()->x(), 431);
    e.tick(485);
    EXPECT_EQ(e.w.stripX(), 433 - 2 * 486);
    e.tick();
    EXPECT_EQ(e.w.scrollSteps(), 487);
    EXPECT_EQ(e.w.stripX(), 432);
    EXPECT_TRUE(e.w.scrollPausing());
    // During the pause the frame shows only its background.
    EXPECT_TRUE(allPixels(e.w.grab().toImage(), platform::fromBgr(e.w.BackColor()).rgb()));
    e.w.setScrollStartWait(0);  // read at the next pause, not this one
    // The pause began at clock 487 and lasts 1500. With the millisecond that tick adds, 1401 have
    // passed here and the pause still holds.
    e.clock += 1400;
    e.tick();
    EXPECT_TRUE(e.w.scrollPausing());
    // Now 1502 ms have passed. This tick ends the pause without moving the strip; the next one
    // takes the first step of the new pass, which moves the full 2 px to 430.
    e.clock += 100;
    e.tick();
    EXPECT_FALSE(e.w.scrollPausing());
    e.tick();
    EXPECT_EQ(e.w.stripX(), 430);
}

// scrollCatchUp takes every step that has fallen due since the last call, up to a limit, where
// scrollTick takes one. Both must give the same positions for the same number of steps.
TEST(ChimeiElement, FrameRunsTheStepsDueOnTheClock) {
    ManualElement e;
    e.show(kTen, 200);
    e.clock += 16;
    e.w.scrollCatchUp();
    EXPECT_EQ(e.w.scrollSteps(), 16);
    EXPECT_EQ(e.w.stripX(), 433 - 2 * 16);
    // A thread held up for a second does not make the strip rush: at most 100 steps.
    e.clock += 1000;
    e.w.scrollCatchUp();
    // The count stands at 117, not the 1016 that the clock alone would call for.
    EXPECT_EQ(e.w.scrollSteps(), 16 + 101);
    // The pause between passes lasts ScrollStartWait on the same clock.
    e.w.setScrollStartWait(500);
    while (!e.w.scrollPausing()) {
        e.clock += 16;
        e.w.scrollCatchUp();
    }
    const int64_t steps = e.w.scrollSteps();
    // Frames of 16 ms do not fall exactly on the end of a pass, yet the count stops at 487 as in
    // single steps: a catch-up does not run on through the pause.
    EXPECT_EQ(steps, 487);
    e.clock += 400;
    e.w.scrollCatchUp();
    EXPECT_TRUE(e.w.scrollPausing());
    EXPECT_EQ(e.w.scrollSteps(), steps);
    // 600 ms after the pause was first seen, its 500 are over, and the same call already takes
    // steps of the next pass with the time that is left.
    e.clock += 200;
    e.w.scrollCatchUp();
    EXPECT_FALSE(e.w.scrollPausing());
    EXPECT_GT(e.w.scrollSteps(), steps);
}

TEST(ChimeiElement, SpeedZeroBecomesOneWhenAScrollStarts) {
    ManualElement e;
    e.w.setSpeed(0);
    // Clears the flag that setSpeed raised, so that the change reported at the end comes from
    // SetChimei, where the scroll start puts 1 in place of 0.
    e.w.clearPropertiesChanged();
    e.w.SetChimei(kTen);
    EXPECT_EQ(e.w.Speed(), 1);
    EXPECT_TRUE(e.w.propertiesChanged());
}

// Two prefix cells and seven slots make 486 px, too wide for the frame, but this layout starts at
// 0 instead of 432. At the default speed a step is 0.025 px, so the first one rounds to 432 and
// the strip jumps from 0 to the right edge.
TEST(ChimeiElement, SevenAfterThePrefixFirstStandAtZeroThenScroll) {
    ManualElement e;
    e.w.setTsugiwaMode(1);
    e.w.SetChimei("中央駅前北口広");
    EXPECT_EQ(e.w.stripWidth(), 486);
    EXPECT_EQ(e.w.stripX(), 0);
    EXPECT_TRUE(e.w.scrolling());
    e.tick();
    EXPECT_EQ(e.w.stripX(), 432);
}

TEST(ChimeiElement, ShortNameStopsTheScrollAndStandsAtZero) {
    ManualElement e;
    e.show(kTen, 400);
    e.tick(50);
    // At speed 400 step k shows 434 - 4k, so 50 steps bring the strip to 234. This makes sure that
    // it has really moved before the short name puts it back.
    ASSERT_LT(e.w.stripX(), 300);
    e.w.SetChimei("港");
    EXPECT_FALSE(e.w.scrolling());
    EXPECT_EQ(e.w.stripX(), 0);
    EXPECT_EQ(e.w.Picture1()->x(), 0);
    EXPECT_EQ(e.w.stripWidth(), 432);
    // Steps that still arrive after the scroll has ended must not move the strip.
    e.tick(10);
    EXPECT_EQ(e.w.stripX(), 0);
}

// The position and the step count of the old scroll are dropped: after 100 steps the new strip of
// 11 cells, 594 px, starts at 432 again and its first step counts as 1.
TEST(ChimeiElement, LongNameDuringAScrollRestartsFromTheRightEdge) {
    ManualElement e;
    e.show(kTen, 200);
    e.tick(100);
    e.w.SetChimei(kTen + "前");
    EXPECT_TRUE(e.w.scrolling());
    EXPECT_EQ(e.w.stripWidth(), 594);
    EXPECT_EQ(e.w.stripX(), 432);
    e.tick();
    EXPECT_EQ(e.w.stripX(), 431);
    EXPECT_EQ(e.w.scrollSteps(), 1);
}

// An empty name blanks the strip but neither ends the scroll nor resets its position. Step 11
// follows the ten before it and shows 433 - 22 = 411.
TEST(ChimeiElement, EmptyNameClearsTheStripAndLeavesTheScrollRunning) {
    ManualElement e;
    e.show(kTen, 200);
    e.tick(10);
    e.w.SetChimei(QString());
    EXPECT_TRUE(allPixels(e.w.stripImage(), platform::fromBgr(e.w.BackColor()).rgb()));
    EXPECT_TRUE(e.w.scrolling());
    e.tick();
    EXPECT_EQ(e.w.stripX(), 433 - 22);
}

// Runs on the real timers and clock, so the limits leave room for a slow machine. Steps follow the
// clock, while repaints are much rarer because one frame takes several steps at once.
TEST(ChimeiElement, ScrollRunsOnATimerAndPaintsAtTheScreensPace) {
    ChimeiCtl_DX w;
    w.show();
    w.setSpeed(400);  // 4 px per step
    int paints = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            // Returning false passes the event on, so the strip is still painted while the paints
            // are counted.
            return false;
        }
    } counter(&paints);
    w.Picture1()->installEventFilter(&counter);

    w.SetChimei(kTen);
    // Returns at once: the scroll runs on from the event loop, not inside the call.
    EXPECT_TRUE(w.scrolling());
    EXPECT_EQ(w.scrollSteps(), 0);
    // Drops the paints that showing the element and setting the name may have caused, so that the
    // count covers the 300 ms below.
    paints = 0;
    {
        QEventLoop loop;  // an event loop that does not sleep between rounds
        QTimer::singleShot(300, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const int64_t steps = w.scrollSteps();
    EXPECT_GT(steps, 150);  // a step every millisecond of the clock, give or take a late frame
    EXPECT_LE(steps, 301);
    EXPECT_LE(paints, 30);  // far fewer repaints than steps
    EXPECT_GT(paints, 3);
    // The shown position lags the steps by at most a frame, and catches up when asked.
    EXPECT_LE(std::abs(w.Picture1()->x() - w.stripX()), 16 * 4);
    // Turning the timers off also moves the widget to the current position, so the two agree
    // exactly from here on.
    w.setScrollTimersEnabled(false);
    EXPECT_EQ(w.Picture1()->x(), w.stripX());
    w.SetChimei("港");
    EXPECT_FALSE(w.scrolling());
}

// SetChimei processes events before it is done, so another SetChimei can run inside it. The inner
// call is the later one, and the outer call must then give up its own name instead of drawing or
// scrolling it.
TEST(ChimeiElement, NameSetInsideTheEventProcessingWins) {
    ManualElement e;
    // A handler that runs inside SetChimei's event processing sets a short name.
    QTimer::singleShot(0, &e.w, [&] { e.w.SetChimei("港"); });
    e.w.SetChimei(kTen);
    EXPECT_FALSE(e.w.scrolling());
    EXPECT_EQ(e.w.stripWidth(), 432);
    ChimeiCtl_DX expected;
    // Comparing the whole strip with that of an element given just the short name shows that
    // nothing of the long one was drawn over it.
    expected.SetChimei("港");
    EXPECT_EQ(e.w.stripImage(), expected.stripImage());
}

TEST(ChimeiElement, ElementDeletedInsideTheEventProcessingIsLeftAlone) {
    // The handler below deletes the element while SetChimei is still running on it, so w dangles
    // once the call returns. The QPointer becomes null on deletion and is what the test may still
    // look at.
    auto* w = new ChimeiCtl_DX;
    QPointer<ChimeiCtl_DX> watch(w);
    // The timer can fire only when events are processed, which happens inside the SetChimei call
    // that follows.
    QTimer::singleShot(0, w, [w] { delete w; });
    w->SetChimei(kTen);  // must neither draw into nor scroll the deleted element
    EXPECT_TRUE(watch.isNull());
}
