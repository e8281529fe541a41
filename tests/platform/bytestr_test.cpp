// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/QRB4Res.h"
#include "platform/cp932.h"

using namespace platform;

TEST(Cp932, RoundTripsJapaneseText) {
    const QString text = QStringLiteral("次は市役所前①～ーｱｲｳABC");
    bool ok = false;
    const QByteArray bytes = toCp932(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fromCp932(bytes), text);
}

TEST(Cp932, EncodesWindowsForms) {
    // Windows users' files hold these bytes for the usual look-alikes.
    EXPECT_EQ(toCp932(QStringLiteral("\u301C")), QByteArray("\x81\x60"));  // WAVE DASH
    EXPECT_EQ(toCp932(QStringLiteral("\uFF5E")), QByteArray("\x81\x60"));  // FULLWIDTH TILDE
    EXPECT_EQ(toCp932(QStringLiteral("\u2212")), QByteArray("\x81\x7C"));  // MINUS SIGN
    EXPECT_EQ(toCp932(QStringLiteral("次")), QByteArray("\x8E\x9F"));
    EXPECT_EQ(toCp932(QStringLiteral("ｱ")), QByteArray("\xB1"));
}

TEST(Cp932, CharacterWithoutFormBecomesQuestionMark) {
    bool ok = true;
    const QByteArray bytes = toCp932(QStringLiteral("a\U0001F68Cb한c"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes, QByteArray("a?b?c"));
}

TEST(Cp932, InvalidBytesDecodeToReplacementCharacter) {
    // A lone trail byte, an undefined byte and a lead byte cut off at the end.
    EXPECT_EQ(fromCp932(QByteArray("A\xFD"
                                   "B")),
              QStringLiteral("A\uFFFDB"));
    EXPECT_EQ(fromCp932(QByteArray("AB\x8E")), QStringLiteral("AB\uFFFD"));
    EXPECT_EQ(fromCp932(QByteArray("\x8E\x9F\x8E")), QStringLiteral("次\uFFFD"));
    EXPECT_EQ(fromCp932(QByteArray()), QString());
}

TEST(Cp932, LongTextsConvertWhole) {
    // Inputs far beyond any buffer size, each growing differently in UTF-8: ASCII keeps its
    // size, kanji grow by half, half-width katakana triple; invalid bytes sit among them.
    const struct {
        const char* what;
        QByteArray unit;
        QString decoded;
    } cases[] = {
        {"kanji", "\x8E\x9F\x82\xCD", QStringLiteral("次は")},
        {"half-width katakana", "\xB1\xB2\xB3", QStringLiteral("ｱｲｳ")},
        {"ASCII", "abc,", QStringLiteral("abc,")},
        {"invalid bytes between", "\xB1\xFD\x8E\x9F\xFF", QStringLiteral("ｱ\uFFFD次\uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int repeat = (3 << 20) / int(c.unit.size());
        const QByteArray bytes = c.unit.repeated(repeat) + "\x8E";  // cut off at the very end
        const QString text = fromCp932(bytes);
        ASSERT_EQ(text, c.decoded.repeated(repeat) + QStringLiteral("\uFFFD"));
        if (!c.decoded.contains(QChar::ReplacementCharacter)) {
            bool ok = false;
            EXPECT_EQ(toCp932(c.decoded.repeated(repeat), &ok), c.unit.repeated(repeat));
            EXPECT_TRUE(ok);
        }
    }
}

TEST(LenB, CountsBytesOfCp932Form) {
    const struct {
        QString text;
        int bytes;
    } cases[] = {{"", 0}, {"ABC", 3}, {"市役所前", 8}, {"ｼﾔｸｼｮ", 5}, {"A駅ｱ", 4}};
    for (const auto& c : cases) EXPECT_EQ(QRB4Res::LenB_ASCII(c.text), c.bytes) << c.text.toStdString();
}

TEST(MidB, CutsByBytes) {
    const QString name = QStringLiteral("市役所前");
    EXPECT_EQ(QRB4Res::MidB_ASCII(name, 1, 2), QStringLiteral("市"));
    EXPECT_EQ(QRB4Res::MidB_ASCII(name, 7, 2), QStringLiteral("前"));
    EXPECT_EQ(QRB4Res::MidB_ASCII(QStringLiteral("ABｱ"), 1, 2), QStringLiteral("AB"));
    EXPECT_EQ(QRB4Res::MidB_ASCII(QStringLiteral("ABｱ"), 3, 2), QStringLiteral("ｱ"));  // fewer at the end
}

TEST(MidB, NothingBeyondTheEnd) {
    EXPECT_EQ(QRB4Res::MidB_ASCII(QStringLiteral("市"), 3, 2), QString());
    EXPECT_EQ(QRB4Res::MidB_ASCII(QStringLiteral("市"), 0, 2), QString());
    EXPECT_EQ(QRB4Res::MidB_ASCII(QByteArray("abc"), 4, 2), QByteArray());
}

TEST(MidB, BrokenCharacterDecodesToReplacement) {
    // "A市": the slot at byte 2 holds the lead byte of 市 and half of nothing.
    EXPECT_EQ(QRB4Res::MidB_ASCII(QStringLiteral("A市"), 2, 1), QStringLiteral("\uFFFD"));
}

TEST(OsInfo, NamesThisSystemAndNeverWindowsVista) {
    const QString os = QRB4Res::GetOsInfo();
    EXPECT_FALSE(os.isEmpty());
    EXPECT_NE(os, QStringLiteral("Windows Vista"));
}
