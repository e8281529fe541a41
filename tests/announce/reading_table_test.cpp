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
    // stands there is read, and of two overlapping phrases the one that starts first.
    ASSERT_TRUE(table.load(dir.write("t.txt", QString::fromUtf16(u"車券\tX\n乗車\tじょーしゃ\n券売\tY\n乗車券\tじょーしゃけん\n").toUtf8())));
    EXPECT_EQ(table.size(), 4);
    EXPECT_EQ(table.apply(u"乗車券、乗車、車券売"_qs), QString::fromUtf16(u"じょーしゃけん、じょーしゃ、X売"));
    ReadingTable again;
    again.add(u"券売"_qs, u"Y"_qs);
    again.add(u"車券"_qs, u"X"_qs);
    EXPECT_EQ(again.apply(u"車券売"_qs), QString::fromUtf16(u"X売")) << "the first of two overlapping phrases wins";
}

TEST(ReadingTable, BoundsWhatATableFileMayHold) {
    testsupport::TempDir dir;
    QString text;
    text += QString(ReadingTable::kMaxPhraseLength + 1, u'長') + u"\tながい\n"_qs;      // phrase too long
    text += u"あ\t"_qs + QString(ReadingTable::kMaxReadingLength + 1, u'い') + u"\n"_qs;  // reading too long
    text += QString(ReadingTable::kMaxPhraseLength, u'丁') + u"\tちょう\n"_qs;           // just within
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
