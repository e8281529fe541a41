// SPDX-License-Identifier: GPL-3.0-or-later
// The reading table: which phrase is read where, what a table file may hold, and files that
// are no regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>

#include "announce/SpeechText.h"
#include "testsupport.h"

using announce::ReadingTable;

TEST(ReadingTable, LongestPhraseAtEachPlaceAndTheLaterReading) {
    testsupport::TempDir dir;
    ReadingTable table;
    table.add(u"乗車"_qs, u"じょうしゃ"_qs);
    table.add(u"乗車券"_qs, u"じょうしゃけん"_qs);
    // A repeated phrase takes the later reading; at each place the longest phrase that
    // stands there is read, and of two overlapping phrases the one that starts first,
    // unless it is only its last character that begins the other.
    ASSERT_TRUE(table.load(dir.write(
        "t.txt", QString::fromUtf16(u"車券\tX\n乗車\tじょーしゃ\n券売\tY\n乗車券\tじょーしゃけん\n").toUtf8())));
    EXPECT_EQ(table.size(), 4);
    EXPECT_EQ(table.apply(u"乗車券、乗車、車券売"_qs), QString::fromUtf16(u"じょーしゃけん、じょーしゃ、車Y"));
    ReadingTable again;
    again.add(u"乗車券"_qs, u"X"_qs);
    again.add(u"車券売機"_qs, u"Z"_qs);
    EXPECT_EQ(again.apply(u"乗車券売機"_qs), QString::fromUtf16(u"X売機"))
        << "the first of two overlapping phrases wins";
    again.add(u"ご乗車の方"_qs, u"ごじょうしゃのかた"_qs);
    again.add(u"方向"_qs, u"ほうこう"_qs);
    EXPECT_EQ(again.apply(u"ご乗車の方向、ご乗車の方"_qs), QString::fromUtf16(u"ご乗車のほうこう、ごじょうしゃのかた"))
        << "a phrase gives way to a word that begins with its last character";
}

// A phrase is found whatever the width of its digits, letters and katakana; the rest of the
// text stays as written.
TEST(ReadingTable, LookupsFoldWidth) {
    ReadingTable table;
    table.add(u"東町3丁目"_qs, u"ひがしまちさんちょうめ"_qs);
    table.add(u"ＰＡＳＭＯ"_qs, u"ぱすも"_qs);
    table.add(u"ﾊﾞｽ停"_qs, u"ばすてい"_qs);
    EXPECT_EQ(table.apply(u"東町３丁目と東町3丁目"_qs), u"ひがしまちさんちょうめとひがしまちさんちょうめ"_qs);
    EXPECT_EQ(table.apply(u"PASMOで４丁目のﾊﾞｽ停"_qs), u"ぱすもで４丁目のばすてい"_qs);
    EXPECT_EQ(table.apply(u"バス停"_qs), u"バス停"_qs) << "ﾊﾞ is two characters where バ is one: not folded";
    EXPECT_EQ(table.apply(u"ｎｉｍｏｃａ"_qs), u"ｎｉｍｏｃａ"_qs) << "no such phrase";
    EXPECT_TRUE(table.inPhrase(u'３'));
}

// Readings handed to an engine: katakana, long vowels as ー, ノ as の (a katakana ノ between
// katakana may be taken for a symbol and dropped).
TEST(ReadingTable, ReadingsForTheEngine) {
    ReadingTable table;
    table.add(u"停留所"_qs, u"ていりゅうじょ"_qs);
    table.add(u"東雲"_qs, u"しののめ"_qs);
    table.add(u"能登"_qs, u"のと"_qs);
    table.add(u"農協"_qs, u"のうきょう"_qs);
    table.add(u"二十歳未満の方"_qs, u"はたちみまんのかた"_qs);
    EXPECT_EQ(table.apply(u"停留所、東雲、能登、農協"_qs, true), u"テーリュージョ、シののメ、のト、ノーキョー"_qs);
    EXPECT_EQ(table.apply(u"二十歳未満の方の"_qs, true), u"ハタチミマンのカタの"_qs);
    EXPECT_EQ(table.apply(u"停留所"_qs), u"ていりゅうじょ"_qs) << "as written when no engine is asked for";
}

TEST(ReadingTable, BoundsWhatATableFileMayHold) {
    testsupport::TempDir dir;
    QString text;
    text += QString(ReadingTable::kMaxPhraseLength + 1, u'長') + u"\tながい\n"_qs;        // phrase too long
    text += u"あ\t"_qs + QString(ReadingTable::kMaxReadingLength + 1, u'い') + u"\n"_qs;  // reading too long
    text += QString(ReadingTable::kMaxPhraseLength, u'丁') + u"\tちょう\n"_qs;            // just within
    for (int i = 0; i < ReadingTable::kMaxEntries + 100; ++i) text += QStringLiteral("語%1\tご\n").arg(i);
    ReadingTable table;
    ASSERT_TRUE(table.load(dir.write("big.txt", text.toUtf8())));
    EXPECT_EQ(table.size(), ReadingTable::kMaxEntries);
    EXPECT_EQ(table.apply(u"あ"_qs), u"あ"_qs);
    EXPECT_EQ(table.apply(QString(ReadingTable::kMaxPhraseLength, u'丁')), u"ちょう"_qs);
    // A later file adds nothing once the table is full, but still gives new readings.
    ASSERT_TRUE(table.load(dir.write("more.txt", QString::fromUtf16(u"新語\tしんご\n語0\tごぜろ\n").toUtf8())));
    EXPECT_EQ(table.size(), ReadingTable::kMaxEntries);
    EXPECT_EQ(table.apply(u"新語、語0"_qs), QString::fromUtf16(u"新語、ごぜろ"));
}

TEST(ReadingTable, AFileThatIsNoRegularFileIsNotRead) {
    testsupport::TempDir dir;
    const QString fifo = dir.path() + QStringLiteral("/readings.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ReadingTable table;
    EXPECT_FALSE(table.load(fifo));  // returns at once: a FIFO without a writer is never opened for reading
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_FALSE(table.load(dir.path() + QStringLiteral("/folder")));
    EXPECT_FALSE(table.load(QStringLiteral("/dev/zero")));
    EXPECT_EQ(table.size(), 0);
}
