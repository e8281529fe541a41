// SPDX-License-Identifier: GPL-3.0-or-later
// The display's sizes and the mapping between scaled and display pixels; the
// stored size; the panel's key bindings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include "operation/DisplayScale.h"
#include "operation/PanelKeys.h"
#include "testsupport.h"

namespace {

using namespace k72;

TEST(DisplayScale, OnlyTheOfferedScalesAreValid) {
    for (int s : {1, 2, 3, 4}) EXPECT_EQ(validDisplayScale(s), s);
    // A value out of range falls back to 1 and is not clamped to the nearest scale: 5 gives 1, not
    // 4.
    for (int s : {0, -2, 5, 100}) EXPECT_EQ(validDisplayScale(s), 1) << s;
}

// sourceRect() rounds outwards, so that a repaint of part of the window draws every display pixel
// it touches, even one touched only in part.
TEST(DisplayScale, WindowPixelsMapToTheDisplayPixelsTheyShow) {
    struct Case {
        QRect window;
        int scale;
        QRect source;
    };
    // In the second case the window pixels 2 and 3 at scale 3 fall on display pixels 2 / 3 = 0 and
    // 3 / 3 = 1, hence a 2 x 2 source. An empty window rectangle gives an empty source.
    const Case cases[] = {
        {{0, 0, 3, 3}, 3, {0, 0, 1, 1}},  // one display pixel
        {{2, 2, 2, 2}, 3, {0, 0, 2, 2}},  // straddles four
        {{300, 60, 9, 1}, 3, {100, 20, 3, 1}}, {{0, 0, 621, 330}, 1, {0, 0, 621, 330}}, {{5, 7, 0, 4}, 2, {}},  // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceRect(c.window, c.scale), c.source) << c.window.x() << "," << c.window.y();
        // The source, scaled back, covers the window pixels.
        if (!c.window.isEmpty()) {
            EXPECT_TRUE(scaledRect(c.source, c.scale).contains(c.window));
        }
    }
    EXPECT_EQ(scaledRect(QRect(118, 25, 432, 56), 4), QRect(472, 100, 1728, 224));
    EXPECT_EQ(sourcePoint(QPoint(11, 5), 4), QPoint(2, 1));
    // Negative points round down, not towards zero: plain integer division would turn -1 / 4 into
    // 0 and place a point outside the window on the display's first pixel.
    EXPECT_EQ(sourcePoint(QPoint(-1, -4), 4), QPoint(-1, -1));
}

TEST(DisplayScale, LargestScaleThatFitsTheScreen) {
    const QSize base(621, 330);
    // The tighter direction decides: 1280 / 621 allows 2 and 1024 / 330 allows 3, so the result is
    // 2.
    EXPECT_EQ(largestFittingScale(base, QSize(1280, 1024)), 2);
    EXPECT_EQ(largestFittingScale(base, QSize(1920, 1040)), 3);
    // Six times would fit here, but 4 is the largest scale offered.
    EXPECT_EQ(largestFittingScale(base, QSize(3840, 2160)), 4);
    EXPECT_EQ(largestFittingScale(base, QSize(800, 600)), 1);
    EXPECT_EQ(largestFittingScale(base, QSize(100, 100)), 1);  // never below 1
}

TEST(DisplayScale, GrownWindowIsMovedWhollyOntoItsScreen) {
    const QRect screen(0, 0, 1920, 1040);
    EXPECT_EQ(placeWithin(QRect(100, 50, 1242, 660), screen), QPoint(100, 50));     // fits where it is
    // The right and bottom edges meet the screen's: 1920 - 1242 = 678 and 1040 - 660 = 380.
    EXPECT_EQ(placeWithin(QRect(1000, 600, 1242, 660), screen), QPoint(678, 380));  // moved in, no further
    EXPECT_EQ(placeWithin(QRect(-30, -5, 1863, 990), screen), QPoint(0, 0));
    // Aligning the right edge would give x = 1920 - 2484 = -564; the top-left corner takes
    // precedence and stays on the screen.
    EXPECT_EQ(placeWithin(QRect(500, 500, 2484, 1320), screen), QPoint(0, 0));  // larger than the screen
    // A screen need not start at 0: this one covers x from 1920 to 3199, and the window already
    // lies within it.
    EXPECT_EQ(placeWithin(QRect(2000, 10, 621, 330), QRect(1920, 0, 1280, 1024)), QPoint(2000, 10));
}

TEST(DisplayScale, KeptInTheUserSettingsAndDamagedValuesReadAsOne) {
    testsupport::TempDir dir;
    // Set before the first load or save, so that the test works on a settings file in its own
    // folder and not on the user's.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    EXPECT_EQ(loadDisplayScale(), 1);  // nothing stored
    saveDisplayScale(3);
    EXPECT_EQ(loadDisplayScale(), 3);
    QSettings stored(displaySettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.fileName(), dir.path() + QStringLiteral("/K72/K72.ini"));
    for (const QVariant& bad : {QVariant(QStringLiteral("large")), QVariant(7), QVariant(-1)}) {
        stored.setValue(displayScaleKey(), bad);
        // Writes the damaged value out to the file before loadDisplayScale() reads it.
        stored.sync();
        EXPECT_EQ(loadDisplayScale(), 1) << bad.toString().toStdString();
    }
}

// A settings file that is no regular file is neither read nor written: a FIFO would
// block the program for good.
TEST(DisplayScale, ASettingsFileThatIsNoRegularFileIsPassedOver) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    // mkfifo() does not create parent folders, so the K72 folder must exist first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("K72")));
    const QByteArray fifo = QFile::encodeName(displaySettingsPath());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(loadDisplayScale(), 1);
    saveDisplayScale(2);
    // Looks at the path again after the save: it must still be a FIFO, not a regular file put in
    // its place.
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The name must be free before a folder can take it.
    ASSERT_EQ(::unlink(fifo.constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("K72/K72.ini")));  // a folder in its place
    EXPECT_EQ(loadDisplayScale(), 1);
    saveDisplayScale(2);
    EXPECT_TRUE(QFileInfo(displaySettingsPath()).isDir());
}

TEST(PanelKeys, EveryKeyPressesOneButtonAndEachButtonHasAHint) {
    QSet<int> keys;
    int digits = 0;
    for (const PanelKeyBinding& b : panelKeyBindings()) {
        EXPECT_FALSE(b.hint.isEmpty());
        EXPECT_FALSE(b.keys.isEmpty());
        // Compares with the keys of the earlier bindings first; this binding's own keys are added
        // only afterwards. The combined value includes the modifiers, so the same key with another
        // modifier counts as a different one.
        for (const QKeyCombination& k : b.keys) EXPECT_FALSE(keys.contains(k.toCombined())) << k.toCombined();
        for (const QKeyCombination& k : b.keys) keys.insert(k.toCombined());
        if (b.action == PanelKey::Digit) {
            // A digit's own key comes first in its list, and others may follow. Qt numbers the
            // digit keys consecutively, so digit 7 gives Key_0 + 7 = Key_7.
            EXPECT_EQ(b.keys.first().key(), Qt::Key(Qt::Key_0 + b.digit));
            ++digits;
        }
    }
    // As no key occurs in two bindings, ten digit bindings stand for ten different digits.
    EXPECT_EQ(digits, 10);
    for (Qt::Key k : {Qt::Key_S, Qt::Key_K, Qt::Key_Return, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left,
                      Qt::Key_PageUp, Qt::Key_N, Qt::Key_C})
        EXPECT_TRUE(keys.contains(QKeyCombination(k).toCombined())) << k;
}

TEST(PanelKeys, HintIsAppendedOnceOnALineOfItsOwn) {
    // Without a text the hint stands alone, with no empty line before it.
    EXPECT_EQ(withKeyHint(QString(), QStringLiteral("キー: N")), QStringLiteral("キー: N"));
    const QString once = withKeyHint(QStringLiteral("整理券プレビューを開きます"), QStringLiteral("キー: N"));
    EXPECT_EQ(once, QStringLiteral("整理券プレビューを開きます\nキー: N"));
    // Adding the same hint again changes nothing, so a caller may repeat the call on a text that
    // already has it.
    EXPECT_EQ(withKeyHint(once, QStringLiteral("キー: N")), once);
}

}  // namespace
