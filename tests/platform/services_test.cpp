// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/appinfo.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/propertybag.h"
#include "testsupport.h"

using namespace platform;

TEST(AppInfo, VersionAndNames) {
    const AppVersion v = appVersion();
    EXPECT_EQ(v.major, 4);
    EXPECT_EQ(v.minor, 0);
    EXPECT_EQ(v.revision, 0);
    EXPECT_EQ(exeBaseName(), QStringLiteral("platform_tests"));
    // The folder comes without a trailing slash, so code that builds a path from it adds its own.
    EXPECT_FALSE(exeFolder().endsWith('/'));
    EXPECT_EQ(kAppTitle, QStringLiteral("ミルテカVer4"));
}

TEST(Color, BgrOrderHasRedInLowByte) {
    // In 0x0080FF the low byte FF is red (255), 80 is green (128) and the high byte 00 is blue.
    // The other way round, 248, 210 and 114 are F8, D2 and 72, packed from the low byte up.
    EXPECT_EQ(fromBgr(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(toBgr(QColor(248, 210, 114)), 0x72D2F8u);
}

TEST(Fonts, PointsToPixelsAt96Dpi) {
    // Pixels are points * 96 / 72, rounded to the nearest: 14.25 gives exactly 19, while 14 gives
    // 18.67 and also ends at 19.
    EXPECT_EQ(ptToPx(14.25), 19);
    EXPECT_EQ(ptToPx(14), 19);
    EXPECT_EQ(ptToPx(12), 16);
    EXPECT_EQ(ptToPx(18), 24);
    EXPECT_EQ(ptToPx(27), 36);
}

TEST(Fonts, DesignNamesResolveToIpaFonts) {
    // QFontInfo reports the family that was really matched, where QFont would only repeat the one
    // asked for.
    EXPECT_EQ(QFontInfo(designFont(kMsGothic, 14.25)).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(designFont(kMsMincho, 14)).family(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(QFontInfo(designFont(kMsPGothic, 12)).family(), QStringLiteral("IPAPGothic"));
}

// The fonts ask for the face that serves the name, not for the missing name
// (whose fall-back search costs a scan of the whole font list per size), and
// are fitted to the pixel grid fully, as captions are on the design's screen.
TEST(Fonts, DesignFontsAskForTheServingFaceFullyHinted) {
    for (const auto& [name, face] :
         {std::pair{kMsGothic, "IPAGothic"}, std::pair{kMsMincho, "IPAMincho"}, std::pair{kMsPGothic, "IPAPGothic"}}) {
        for (const QFont& f : {designFont(name, 9), platform::captionFont(name, 14.25, true)}) {
            EXPECT_EQ(f.family(), QString::fromLatin1(face));
            EXPECT_EQ(f.hintingPreference(), QFont::PreferFullHinting);
        }
    }
    // Other families are asked for by their own names.
    EXPECT_EQ(designFont(QStringLiteral("R_DegitA"), 18).family(), QStringLiteral("R_DegitA"));
}

// Captions skip text shaping; in the IPA faces that draws every caption the
// shaped text would: no kerning or ligature of theirs changes a pixel.
TEST(Fonts, CaptionsDrawAsShapedText) {
    const QString captions[] = {QStringLiteral("データ送り"), QStringLiteral("ｽｸﾛｰﾙ速度"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"),
                                QStringLiteral("OFF ON1 ON2 >> AVAToWa fi 1234567890"),
                                QStringLiteral("整理券 運賃 次は")};
    auto draw = [](const QFont& font, const QString& text) {
        QImage img(360, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text);
        return img;
    };
    for (const QString& family : {kMsGothic, kMsPGothic, kMsMincho}) {
        for (double pt : {8.25, 9.0, 14.25}) {
            for (bool bold : {false, true}) {
                const QFont caption = platform::captionFont(family, pt, bold);
                ASSERT_TRUE(caption.styleStrategy() & QFont::PreferNoShaping);
                QFont shaped = caption;
                shaped.setStyleStrategy(QFont::NoFontMerging);
                for (const QString& text : captions) {
                    SCOPED_TRACE(testing::Message()
                                 << family.toStdString() << " " << pt << " pt " << bold << " " << text.toStdString());
                    const QImage a = draw(caption, text);
                    EXPECT_EQ(a, draw(shaped, text));
                    EXPECT_NE(a, draw(QFont(caption), QString()));  // something was drawn
                }
            }
        }
    }
}

TEST(MessageBoxSeam, QueuedAnswersAreReturnedAndRecorded) {
    testsupport::ScopedMessageBoxes boxes;
    // Answers are handed out in the order they were queued, one per box.
    boxes.answer(MsgResult::No);
    boxes.answer(MsgResult::Ok);
    EXPECT_EQ(msgBox(nullptr, "q?", MsgKind::YesNoQuestion, "t"), MsgResult::No);
    EXPECT_EQ(msgBox(nullptr, "info"), MsgResult::Ok);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "t");
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::YesNoQuestion);
    // A call without kind and title gets a plain OK box with the program's title.
    EXPECT_EQ(boxes.shown()[1].title, kAppTitle);
    EXPECT_EQ(boxes.shown()[1].kind, MsgKind::Ok);
}

TEST(Pause, WaitsTheTimeAndKeepsPainting) {
    QWidget w;
    w.resize(50, 50);
    w.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Timers due just before the pause's end fire within it, timers due long after it do not.
    bool justBefore = false, longAfter = false;
    QTimer::singleShot(190, Qt::PreciseTimer, &w, [&] { justBefore = true; });
    QTimer::singleShot(2000, Qt::PreciseTimer, &w, [&] { longAfter = true; });
    pauseMs(200);
    EXPECT_TRUE(justBefore);
    EXPECT_FALSE(longAfter);
    EXPECT_GT(ticks, 3);  // non-input events, timers and paints, go on
}

TEST(Pause, HookReplacesTheWait) {
    testsupport::ScopedNoPause noPause;
    QObject context;
    bool eventsRan = false;
    QTimer::singleShot(0, &context, [&] { eventsRan = true; });
    pauseMs(3000);
    EXPECT_FALSE(eventsRan);  // no wait and no event loop
    EXPECT_EQ(noPause.pauses(), QList<int>{3000});
}

TEST(PropertyBag, DefaultsAreNotWrittenAndReadBack) {
    PropertyBag bag;
    // The third argument is the default: 4 equals 4, so nothing is stored and the later read falls
    // back to the default it is given.
    bag.write("Keta", 4, 4);
    bag.write("Shift", 2, 0);
    bag.write("BackColor", 0x404040u, 0x808080u);
    // The names come in the order they were written, not sorted.
    EXPECT_EQ(bag.names(), (QStringList{"Shift", "BackColor"}));
    EXPECT_EQ(bag.read("Keta", 4).toInt(), 4);
    EXPECT_EQ(bag.read("Shift", 0).toInt(), 2);
    // Writing the default over a stored value must remove the entry; if it were merely skipped,
    // the old 2 would remain.
    bag.write("Shift", 0, 0);
    EXPECT_FALSE(bag.contains("Shift"));
}
