// SPDX-License-Identifier: GPL-3.0-or-later
// Stop names between their stored bytes and the CSV text of the hy3 tool.
#include <gtest/gtest.h>

#include <QList>

#include "names.h"

namespace {

QByteArray bytesOf(const QString& text) {
    QByteArray out;
    QString bad;
    EXPECT_TRUE(hy3::names::fromText(text, &out, &bad)) << bad.toStdString();
    return out;
}

TEST(Hy3Names, EveryByteAndPairComesBackExactly) {
    // Every single byte, and every byte after every lead byte: valid characters, CR and
    // LF, undefined bytes, halves of characters and the second forms of characters.
    QList<QByteArray> samples;
    for (int a = 0; a < 256; ++a) {
        samples << QByteArray(1, char(a));
        for (int b = 0; b < 256; ++b) samples << (QByteArray(1, char(a)) + char(b));
    }
    int escapedSamples = 0;
    for (const QByteArray& bytes : samples) {
        int escaped = 0;
        const QString text = hy3::names::toText(bytes, &escaped);
        ASSERT_EQ(bytesOf(text), bytes) << bytes.toHex().toStdString() << " -> " << text.toStdString();
        if (escaped) ++escapedSamples;
    }
    EXPECT_GT(escapedSamples, 0);
}

TEST(Hy3Names, TextOfStoredBytes) {
    const struct {
        QByteArray bytes;
        QString text;
        int escaped;
    } cases[] = {
        {"\x8E\x9F\x82\xCD", QStringLiteral("次は"), 0},
        {"a\r\r\nb", QStringLiteral("a\r\r\nb"), 0},
        {"\xB1\xFD", QStringLiteral("ｱ⟨FD⟩"), 1},            // an undefined byte
        {"\x8E\x9F\x8E", QStringLiteral("次⟨8E⟩"), 1},       // a lead byte at the end
        {"\x81\x0A", QStringLiteral("⟨81⟩\n"), 1},           // a lead byte before LF
        {"\xED\x40", QStringLiteral("⟨ED⟩@"), 1},            // NEC-selected form of U+7E8A
        {"\xFA\x5C", QString::fromUtf8("\xE7\xBA\x8A"), 0},  // its IBM form, which text turns back into
        {"\x87\x90", QStringLiteral("⟨87⟩⟨90⟩"), 2},         // ≒ is 0x81E0 as text
        {"", QString(), 0},
    };
    for (const auto& c : cases) {
        int escaped = -1;
        EXPECT_EQ(hy3::names::toText(c.bytes, &escaped), c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(escaped, c.escaped) << c.bytes.toHex().toStdString();
    }
}

TEST(Hy3Names, RefusesTextWithoutCp932Form) {
    const struct {
        QString text;
        QString bad;
    } cases[] = {
        {QStringLiteral("駅前한"), QStringLiteral("한")}, {QStringLiteral("⟨8⟩"), QStringLiteral("⟨")},
        {QStringLiteral("⟨GG⟩"), QStringLiteral("⟨")},    {QStringLiteral("前⟨81"), QStringLiteral("⟨")},
        {QStringLiteral("⟨81⟩⟩"), QStringLiteral("⟩")},
    };
    for (const auto& c : cases) {
        QByteArray out;
        QString bad;
        EXPECT_FALSE(hy3::names::fromText(c.text, &out, &bad)) << c.text.toStdString();
        EXPECT_EQ(bad, c.bad) << c.text.toStdString();
    }
    EXPECT_EQ(bytesOf(QStringLiteral("⟨8e⟩⟨9F⟩")), QByteArray("\x8E\x9F"));
}

}  // namespace
