// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 tp say: the readings of a route's announcements as K72 speaks them, with where each
// replaced phrase comes from, run as a data maker runs it on a route folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "platform/cp932.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

class TapeSay : public ::testing::Test {
protected:
    void SetUp() override {
        // The route folder: route 12's announcements and the folder's readings; the operator's
        // own readings in the configuration folder.
        const QString entries = QStringLiteral(
            "次は、椿坂です。お降りの方はお知らせください。,1,1\r\n"
            "次は、市役所前です。運賃は230円、5:05発です。,0,0\r\n"
            ",0,0\r\n"
            "毎度ご乗車ありがとうございます次は市役所前です市役所前でお降りの方はお近くの降車ボタンでお知らせ"
            "くださいバスが完全に停車してから席をお立ちください,0,0\r\n");
        route.write("12Tp.csv", platform::toCp932(entries));
        route.write("readings.txt", u"椿坂\tつばきざか\n市役所前\tしやくしょまえ\n"_qs.toUtf8());
        QDir(config.path()).mkpath("K72");
        config.write("K72/readings.txt", u"市役所前,しやくしょまい\n"_qs.toUtf8());
    }
    toolrun::ToolRun say(const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8")) {
        return toolrun::run(QStringLiteral("hy3"), QStringList{"tp", "say"} + args, lang,
                            [&](QProcessEnvironment& env) { env.insert("XDG_CONFIG_HOME", config.path()); });
    }
    testsupport::TempDir route, config;
};

TEST_F(TapeSay, EachEntryWithItsPhrasesAndWhereEachReadingComesFrom) {
    const toolrun::ToolRun r = say({route.path(), "--route", "0012"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    const QString routeFile = route.path() + "/readings.txt";
    const QString ownFile = config.path() + "/K72/readings.txt";
    const QStringList expected = {
        "line 1: 次は、椿坂です。お降りの方はお知らせください。",
        // ノ of a reading handed on as の, which the engine keeps.
        "  phrases: 次は、 | ツバキザカです。 | オオリのカタはお知らせください。",
        "  椿坂 → ツバキザカ (route readings, " + routeFile + ")",
        "  お降りの方 → オオリのカタ (program table, ",
        "line 2: 次は、市役所前です。運賃は230円、5:05発です。",
        // The operator's reading wins over the route folder's; digits the engine reads stay.
        "  phrases: 次は、 | シヤクショマイです。 | 運賃は230円、 | 5時5分発です。",
        "  市役所前 → シヤクショマイ (operator readings, " + ownFile + ")",
        "  5:05 → 5時5分 (number rule)",
        "line 3: \n  (nothing to speak)",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
    EXPECT_FALSE(out.contains("しやくしょまえ") || out.contains("シヤクショマエ"))
        << "the route's reading is overridden";
    EXPECT_EQ(out.count("市役所前 → "), 2) << "once for each entry that holds it";

    // The long entry without a pause in phrases of at most 30 characters, none cut inside a word.
    const qsizetype at = out.indexOf("line 4:");
    ASSERT_GE(at, 0);
    const QString phrases = out.mid(at).section(u'\n', 1, 1);
    ASSERT_TRUE(phrases.startsWith("  phrases: ")) << phrases.toStdString();
    const QStringList pieces = phrases.mid(11).split(" | ");
    EXPECT_GE(pieces.size(), 4);
    for (const QString& p : pieces) EXPECT_LE(p.size(), 30) << p.toStdString();
    EXPECT_FALSE(phrases.contains("お立ちく | ")) << phrases.toStdString();

    if (!QStandardPaths::findExecutable("open_jtalk").isEmpty() &&
        QFileInfo::exists("/var/lib/mecab/dic/open-jtalk/naist-jdic/sys.dic")) {
        // The kana Open JTalk reads, phrase by phrase (は read ワ).
        EXPECT_TRUE(out.contains("  spoken:  ツギワ | ツバキザカデス | ")) << r.out.toStdString();
    }

    // The folder without --route: every announcement file in it; the file itself: the same.
    const toolrun::ToolRun all = say({route.path()});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.out, r.out);
    EXPECT_EQ(say({route.path() + "/12Tp.csv"}).out, r.out);
}

TEST_F(TapeSay, WrongArgumentsAndMissingFiles) {
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"--route", "12"}, 2, "usage:"},
        {{"<route>/12Tp.csv", "--route", "12"}, 2, "--route goes with a folder"},
        {{"<route>", "--route", "twelve"}, 2, "--route takes a route number"},
        {{"<route>", "--route", "7"}, 1, "holds no announcement file of route 7 (7tp.csv)"},
        {{"<route>/missing.csv"}, 1, "cannot read"},
        {{"<config>"}, 1, "holds no announcement file"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args.replaceInStrings("<route>", route.path()).replaceInStrings("<config>", config.path());
        const toolrun::ToolRun r = say(args);
        EXPECT_EQ(r.exitCode, c.status) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

}  // namespace
