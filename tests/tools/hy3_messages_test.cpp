// SPDX-License-Identifier: GPL-3.0-or-later
// hy3's messages: in the user's language, and never forged by what a file or its name holds.
#include <gtest/gtest.h>

#include <QFile>

#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;

// Runs the tool once per language for each case. The Japanese and English texts are fragments of
// the same message, so one must appear and the other must not.
TEST(Hy3Messages, JapaneseUnderAJapaneseLocaleEnglishOtherwise) {
    testsupport::TempDir dir;
    QList<hy3::Record> records(3);
    // Ticket numbers 3, 2, 1: each stop after the first goes back by one, and the message looked
    // for is the one about record 2.
    for (int r = 0; r < 3; ++r) records[r].ticketNo = qint16(3 - r);
    const QString warned = dir.write("w.hy3", hy3::encodeFile(records));
    const QString empty = dir.write("e.hy3", QByteArray());
    const QString badCsv = dir.write("b.csv", "駅前,1\n市役所前,x\n");
    // The comma in the text is not quoted, so the line splits early: 北口です lands in field 2, where
    // the step mark belongs.
    const QString badTape =
        dir.write("7tp.csv", platform::toCp932(QStringLiteral("a,0,1\r\n次は、駅前,北口です,0,1\r\n")));
    const QString badPlugin = dir.write("p.4SP", "[]");
    const struct {
        QStringList args;
        const char* japanese;
        const char* english;
    } cases[] = {
        {{}, "使い方: hy3 pack", "usage: hy3 pack"},
        {{"pack", badCsv, dir.path() + "/o.hy3"},
         "b.csv の 2 行目 2 列: 整理券番号「x」が整数ではありません",
         "b.csv line 2, column 2: ticket number \"x\" is not a whole number"},
        {{"dump", empty}, "ファイルが空です", "the file is empty"},
        {{"check", warned},
         "w.hy3: 2 件目: 警告: 整理券番号 2 が 1 件目の 3 より小さくなっています",
         "w.hy3: row 2: warning: ticket number 2 follows 3 of record 1"},
        {{"tp", "check", badTape},
         "7tp.csv: 2 行目 2 欄: エラー: 送りマーク「北口です」が整数でないため",
         "7tp.csv: line 2, field 2: error: the step mark \"北口です\" is not a whole number"},
        {{"tp", "pack", "--encoding=latin1", badCsv, dir.path() + "/o.csv"},
         "latin1 という文字コードは扱えません",
         "unknown encoding latin1"},
        {{"plugin", "check", badPlugin}, "K72 はこのプラグインを受け付けません", "K72 does not take this plug-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        for (const char* lang : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
            const bool ja = QByteArray(lang).startsWith("ja");
            // The language is handed to each run, so the result does not depend on the locale the
            // tests are started under.
            const toolrun::ToolRun r = hy3(c.args, QString::fromLatin1(lang));
            // Findings of the check commands go to standard output and other failures to standard
            // error, so both are searched.
            const QByteArray all = r.out + r.err;
            // Every case is a failure or a warning, so neither language may end with 0.
            EXPECT_NE(r.exitCode, 0);
            EXPECT_TRUE(all.contains(ja ? c.japanese : c.english)) << lang << ": " << all.toStdString();
            // Catches a message printed in both languages, or one that was left untranslated.
            EXPECT_FALSE(all.contains(ja ? c.english : c.japanese)) << lang << ": " << all.toStdString();
        }
    }
}

// A file name with a line break cannot add a line of its own to the text output.
TEST(Hy3Messages, FileNamesWithControlCharactersAreQuoted) {
    testsupport::TempDir dir;
    // Printed raw, the part after the line break would look like a finding about another file,
    // 1.hy3.
    const QString name = QStringLiteral("x\n1.hy3: error: forged\t");
    // The whole path is put in quotes, with the line break and the tab written as a backslash and
    // a letter.
    const QString quoted = "\"" + dir.path() + "/x\\n1.hy3: error: forged\\t\": ";
    const struct {
        QStringList args;
        QByteArray bytes;
    } cases[] = {
        {{"check"}, hy3::encodeCount(0)},
        {{"tp", "check"}, QByteArray()},
        {{"plugin", "check"}, QByteArray("[]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The arguments are copied first, because the case is const and << appends to the list.
        const toolrun::ToolRun r = hy3(QStringList(c.args) << dir.write(name, c.bytes));
        EXPECT_EQ(r.exitCode, 2);
        // Each input gives exactly one finding, so the only line break allowed is the one that
        // ends it.
        EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.startsWith(quoted.toUtf8())) << r.out.toStdString();
    }
    // A plain name stays as it is.
    const toolrun::ToolRun plain = hy3({"check", dir.write("0.hy3", hy3::encodeCount(0))});
    // Quotes appear only when the name needs them, so ordinary output keeps the plain path.
    EXPECT_TRUE(plain.out.startsWith((dir.path() + "/0.hy3: error: ").toUtf8())) << plain.out.toStdString();
}

}  // namespace
