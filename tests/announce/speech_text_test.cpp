// SPDX-License-Identifier: GPL-3.0-or-later
// The reading pre-pass: numbers read aloud, the phrase table, phrase cutting.
#include <gtest/gtest.h>

#include "announce/SpeechText.h"
#include "testsupport.h"

using namespace announce;

namespace {

// A written text and how it is to be read.
struct Reading {
    // Plain UTF-16 literals keep the tables short; written() and read() turn them into QString
    // where they are compared.
    const char16_t* text;
    const char16_t* reading;
    QString written() const { return QString::fromUtf16(text); }
    QString read() const { return QString::fromUtf16(reading); }
};

TEST(SpeechText, NumbersReadWithTheirSoundChanges) {
    // The sounds shift where digit and unit meet: 300 is さんびゃく and not さんひゃく, 8000 is はっせん. A one
    // is spoken before まん, おく and ちょう but dropped before ひゃく and じゅう, as in 100 and 10.
    const Reading cases[] = {
        {u"0", u"ぜろ"},
        {u"7", u"なな"},
        {u"10", u"じゅう"},
        {u"15", u"じゅうご"},
        {u"100", u"ひゃく"},
        {u"230", u"にひゃくさんじゅう"},
        {u"300", u"さんびゃく"},
        {u"600", u"ろっぴゃく"},
        {u"800", u"はっぴゃく"},
        {u"1000", u"せん"},
        {u"3000", u"さんぜん"},
        {u"8000", u"はっせん"},
        {u"10000", u"いちまん"},
        {u"10000000", u"いっせんまん"},
        {u"12345", u"いちまんにせんさんびゃくよんじゅうご"},
        {u"100000000", u"いちおく"},
        {u"1000000000000", u"いっちょう"},
        {u"03", u"ぜろさん"},    // a leading zero: digit by digit
        {u"１２", u"じゅうに"},  // full width
    };
    for (const Reading& c : cases) EXPECT_EQ(readNumber(c.written()), c.read()) << c.written().toStdString();
    // Seventeen digits. Four groups of four, up to 兆, hold sixteen, so a longer number has no unit
    // left for its top digit.
    EXPECT_EQ(readNumber(u"12345678901234567"),
              QString::fromUtf16(u"いちにさんよんごろくななはちきゅうぜろいちにさんよんごろくなな"))
        << "beyond sixteen digits the number is read digit by digit";
}

TEST(SpeechText, DigitsInTextWithCountersSeparatorsAndPoints) {
    const Reading cases[] = {
        {u"運賃は230円です。", u"運賃はにひゃくさんじゅうえんです。"},
        {u"1,000円", u"せんえん"},
        {u"1,2番", u"いち,に番"},  // not a thousands group
        {u"2.5km", u"にてんごkm"},
        {u"10時30分発", u"じゅうじさんじゅっぷん発"},
        {u"1分", u"いっぷん"},
        {u"3分", u"さんぷん"},
        {u"5分", u"ごふん"},
        {u"4時", u"よじ"},
        {u"9時", u"くじ"},
        {u"30時", u"さんじゅう時"},  // no hour: left to the dictionary
        {u"8丁目", u"はっちょうめ"},
        {u"3丁目", u"さんちょうめ"},
        {u"3本", u"さんぼん"},
        {u"6回", u"ろっかい"},
        {u"4月", u"しがつ"},
        {u"数字なし", u"数字なし"},
    };
    for (const Reading& c : cases) EXPECT_EQ(readDigits(c.written()), c.read()) << c.written().toStdString();
    EXPECT_EQ(readDigits(u"3丁目"_qs, true), QString::fromUtf16(u"サンチョウメ"));
}

// Phrases of bus announcements with a number before a counter or in a date or
// time, and how a native speaker reads them. A counter the reading does not
// change is left to the dictionary, in place.
TEST(SpeechText, CountersDatesTimesAndPricesReadAsSpoken) {
    const Reading cases[] = {
        {u"大人1人230円です", u"大人ヒトリニヒャクサンジュウエンです"},
        {u"2人掛けの席", u"フタリ掛けの席"},
        {u"3人まで", u"サンニンまで"},
        {u"4人", u"ヨニン"},
        {u"14人", u"ジュウヨニン"},
        {u"1日乗車券", u"イチニチ乗車券"},
        {u"4月1日から", u"シガツツイタチから"},
        {u"4月9日", u"シガツココノカ"},
        {u"5月20日", u"ゴガツハツカ"},
        {u"1月2日", u"イチガツフツカ"},
        {u"7月7日", u"シチガツナノカ"},
        {u"9月8日", u"クガツヨウカ"},
        {u"10月10日", u"ジュウガツトオカ"},
        {u"11月19日", u"ジュウイチガツジュウクニチ"},
        {u"12月24日", u"ジュウニガツニジュウヨッカ"},
        {u"6月17日", u"ロクガツジュウシチニチ"},
        {u"3日間", u"ミッカカン"},
        {u"運賃は1,200円です", u"運賃はセンニヒャクエンです"},
        {u"10,000円札", u"イチマンエン札"},
        {u"140円", u"ヒャクヨンジュウエン"},
        {u"4円", u"ヨエン"},
        {u"1番のりば", u"イチ番のりば"},
        {u"国道4号", u"国道ヨン号"},
        {u"1分", u"イップン"},
        {u"6分遅れ", u"ロップン遅れ"},
        {u"10分間隔", u"ジュップン間隔"},
        {u"午前7時15分発", u"午前シチジジュウゴフン発"},
        {u"9時30分", u"クジサンジュップン"},
        {u"午後4時10分", u"午後ヨジジュップン"},
        {u"12時", u"ジュウニジ"},
        {u"0時", u"レイジ"},
        {u"4時間", u"ヨジカン"},
        {u"3丁目", u"サンチョウメ"},
        {u"1丁目", u"イッチョウメ"},
        {u"1系統", u"イッケイトウ"},
        {u"10系統", u"ジュッケイトウ"},
        {u"6系統", u"ロッケイトウ"},
        {u"回数券は11枚つづり", u"回数券はジュウイチ枚つづり"},
        {u"6ヶ月定期", u"ロッカゲツ定期"},
        {u"3つ目の停留所", u"ミッツ目の停留所"},
        {u"3階", u"サンガイ"},
        {u"8本", u"ハッポン"},
        {u"13月", u"ジュウサン月"},  // no month: left to the dictionary
    };
    for (const Reading& c : cases) EXPECT_EQ(readDigits(c.written(), true), c.read()) << c.written().toStdString();
}

TEST(SpeechText, TableFileLongestPhraseFirstLaterEntryWins) {
    testsupport::TempDir dir;
    const QString shipped = dir.write("a.txt", QString::fromUtf16(u"# comment\n\nお降りの方\tおおりのかた\n"
                                                                  u"降り,ふり\n"
                                                                  u"no separator line\n"
                                                                  u"整理券\tせいりけん\r\n")
                                                   .toUtf8());
    const QString own = dir.write("b.txt", QString::fromUtf16(u"整理券,せーりけん\n").toUtf8());
    ReadingTable table;
    ASSERT_TRUE(table.load(shipped));
    ASSERT_TRUE(table.load(own));
    EXPECT_FALSE(table.load(dir.path() + "/missing.txt"));
    // A damaged table (not text at all) is read for what it holds and spoils none of the entries before it.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) & 0xFF));
    EXPECT_TRUE(table.load(dir.write("garbage.txt", garbage)));
    EXPECT_GE(table.size(), 3);
    EXPECT_EQ(table.apply(u"お降りの方は整理券を。降りる"_qs),
              QString::fromUtf16(u"おおりのかたはせーりけんを。ふりる"));
    EXPECT_EQ(table.apply(u"お降りの方"_qs, true), QString::fromUtf16(u"オオリのカタ"));
}

TEST(SpeechText, PreparedTextPutsReadingsInKatakana) {
    ReadingTable table;
    table.add(u"お降りの方"_qs, u"おおりのかた"_qs);
    EXPECT_EQ(prepareForSpeech(u"お降りの方は3番へ"_qs, table), QString::fromUtf16(u"オオリのカタは3番へ"));
}

TEST(SpeechText, PhrasesCutAfterPunctuationAndLineEnds) {
    EXPECT_EQ(splitPhrases(u"次は、市役所前です。お降りの方は\r\nお知らせください！ "_qs),
              (QStringList{u"次は、"_qs, u"市役所前です。"_qs, u"お降りの方は"_qs, u"お知らせください！"_qs}));
    EXPECT_TRUE(splitPhrases(u"。、 \r\n"_qs).isEmpty()) << "punctuation alone is nothing to speak";
    // A long first sentence without a comma is cut after its first particle; later ones are not.
    EXPECT_EQ(splitPhrases(u"オオリノカタはお近くのボタンでお知らせ下さい。お近くのボタンでお知らせ下さい。"_qs),
              (QStringList{u"オオリノカタは"_qs, u"お近くのボタンでお知らせ下さい。"_qs,
                           u"お近くのボタンでお知らせ下さい。"_qs}));
    EXPECT_EQ(splitPhrases(u"はじめてのかたはこちらへどうぞ"_qs), QStringList{u"はじめてのかたはこちらへどうぞ"_qs})
        << "no particle after a word in kanji or katakana: not cut";
    EXPECT_TRUE(splitPhrases(QString()).isEmpty());
    // Runs of blanks longer than a phrase: a piece of blank space only is no phrase.
    for (const QString& blank : {u"\f"_qs, u"\t"_qs, u" "_qs, u"\u3000"_qs}) {
        const QString text =
            blank + u"ア"_qs + blank.repeated(3 * kMaxPhrase) + u"イ"_qs + blank.repeated(3 * kMaxPhrase);
        EXPECT_EQ(splitPhrases(text), (QStringList{u"ア"_qs, u"イ"_qs}));
    }
    const QStringList longOne = splitPhrases(QString(300, QChar(u'あ')));
    ASSERT_EQ(longOne.size(), 1 + (300 - kFirstPhraseMax + kMaxPhrase - 1) / kMaxPhrase)
        << "an overlong piece is cut to lengths an engine reads in time";
    EXPECT_EQ(longOne[0].size(), kFirstPhraseMax) << "the first one short, to be heard soon";
    for (const QString& p : longOne.mid(1, longOne.size() - 2)) EXPECT_EQ(p.size(), kMaxPhrase);
    EXPECT_EQ(longOne.join(QString()).size(), 300);
    // Blanks inside an overlong piece: no phrase of them alone.
    const QString blanks = u"あ"_qs.repeated(19) + QString(150, u'\f') + u"い"_qs;
    EXPECT_EQ(splitPhrases(blanks), (QStringList{u"あ"_qs.repeated(19), u"い"_qs}));
    const QString marks = QString(130, u'|') + QString(150, u'\t') + u"う"_qs;
    EXPECT_EQ(splitPhrases(marks), QStringList{u"う"_qs}) << "no phrase of marks, none starting with blanks";
}

// A text of any length without a pause is cut at the last word end within kFirstPhraseMax
// characters, so that its first sound comes soon, and then at the last word end within
// kMaxPhrase characters, again and again.
TEST(SpeechText, LongPhrasesCutAtTheLastWordEndWithinTheLimit) {
    const QString word = u"ノリアイバス"_qs;  // six characters a word, no particle to cut after
    QString text;
    for (int i = 0; i < 350; ++i) text += word;  // 2100 characters
    QList<qsizetype> asked;
    // Each word ends with its ス, wherever the text shown begins.
    const WordEnds everyWord = [&](const QString& t) {
        asked << t.size();
        QList<qsizetype> ends;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == word.back()) ends << i + 1;
        return ends;
    };
    const QStringList phrases = splitPhrases(text, 12, everyWord);
    ASSERT_GE(phrases.size(), 2);
    EXPECT_EQ(phrases[0].size(), kFirstPhraseMax / word.size() * word.size()) << "the last word end within the limit";
    EXPECT_EQ(phrases.join(QString()), text);
    for (const QString& p : phrases) {
        EXPECT_LE(p.size(), kMaxPhrase);
        EXPECT_EQ(p.size() % word.size(), 0) << "cut at word ends only";
    }
    EXPECT_EQ(phrases.size(), 1 + (text.size() - phrases[0].size() + kMaxPhrase - 1) / kMaxPhrase)
        << "at the last one within the limit";
    ASSERT_FALSE(asked.isEmpty());
    for (qsizetype n : asked) EXPECT_LE(n, 2 * kMaxPhrase + 1) << "the analyser is not given the whole text";
    // Read a piece at a time, also where a piece ends without a pause.
    PhraseSource source(text, ReadingTable(), 12, everyWord);
    QStringList pieces;
    while (!source.atEnd()) pieces += source.next();
    EXPECT_EQ(pieces.join(QString()), text);
    for (const QString& p : pieces) EXPECT_EQ(p.size() % word.size(), 0) << "cut at word ends only";

    // Without an analyser, or without a word end within the limit, at the limit itself.
    const QString digits = readDigits(QString(40, u'7'), true);
    EXPECT_EQ(splitPhrases(digits, 12).value(0).size(), kFirstPhraseMax);
    EXPECT_EQ(
        splitPhrases(digits, 12, [](const QString&) { return QList<qsizetype>{kFirstPhraseMax + 1}; }).value(0).size(),
        kFirstPhraseMax);
    // A short first phrase is not asked about.
    asked.clear();
    EXPECT_EQ(splitPhrases(u"次は、市役所前です。"_qs, 12, everyWord).size(), 2);
    EXPECT_TRUE(asked.isEmpty());
}

TEST(SpeechText, NoCutFallsInsideASurrogatePairOrBeforeACombiningMark) {
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");  // 𠮷, outside the basic plane
    const QString ga = u"カ\u3099"_qs;                       // カ and a combining voiced mark
    const QString texts[] = {QString(yoshi).repeated(301), QString(u'ア') + yoshi.repeated(300), ga.repeated(301),
                             QString(u'ア') + ga.repeated(300)};
    // An analyser that (wrongly) names every position a word end.
    const WordEnds everywhere = [](const QString& t) {
        QList<qsizetype> ends;
        for (qsizetype e = 1; e <= t.size(); ++e) ends << e;
        return ends;
    };
    for (const QString& text : texts) {
        for (const WordEnds& words : {WordEnds(), everywhere}) {
            const QStringList phrases = splitPhrases(text, 12, words);
            ASSERT_GE(phrases.size(), 3);
            EXPECT_EQ(phrases.join(QString()), text);
            for (const QString& p : phrases) {
                EXPECT_FALSE(p.front().isLowSurrogate() || p.back().isHighSurrogate() || p.front().isMark());
                EXPECT_LE(p.size(), kMaxPhrase);
            }
            EXPECT_LE(phrases[0].size(), kFirstPhraseMax);
        }
    }
}

// Every phrase of a source, piece by piece, and checks that each piece reads a bounded part of the text.
QStringList allPhrases(PhraseSource& source) {
    QStringList phrases;
    while (!source.atEnd()) {
        const qsizetype before = source.position();
        phrases += source.next();
        EXPECT_GT(source.position(), before);
        EXPECT_LE(source.position() - before, PhraseSource::kPieceLength);
    }
    EXPECT_TRUE(source.next().isEmpty());
    return phrases;
}

// Read a piece at a time, a text with pauses gives the phrases of the whole text prepared at
// once: also where the last pause within a piece's length stands inside a phrase of the
// reading table or inside a number, and where the first piece holds nothing to speak.
TEST(SpeechText, PhrasesReadAPieceAtATimeAreThoseOfTheWholeText) {
    ReadingTable table;
    table.add(u"お降りの方"_qs, u"おおりのかた"_qs);
    table.add(u"前、中"_qs, u"まえ、なか"_qs);
    QString ordinary;
    for (int i = 0; ordinary.size() < 5 * PhraseSource::kPieceLength; ++i)
        ordinary += u"次は、%1番、市役所前です。お降りの方は1,000円を\r\nお支払いください！"_qs.arg(i * 7);
    const QString filled = u"ああああ。"_qs.repeated(int(PhraseSource::kPieceLength - 4) / 5);
    const QString texts[] = {
        ordinary,
        filled + u"前、中央病院、"_qs + ordinary,  // a "、" inside a table phrase just before the piece's end
        filled + u"1，000円、"_qs + ordinary,      // a separator of a number there
        QString(1500, u'、') + u"はじめてのかたはこちらのぼたんでおしらせください。"_qs + ordinary,
        u"はじめてのかたはこちらのぼたんでおしらせください。"_qs.repeated(200),  // each piece begins with a long one
    };
    QList<qsizetype> asked;
    const WordEnds wordEnds = [&](const QString& t) {
        asked << t.size();
        return QList<qsizetype>{3, 7};
    };
    for (const QString& text : texts) {
        const QStringList whole = splitPhrases(prepareForSpeech(text, table), 12, wordEnds);
        PhraseSource source(text, table, 12, wordEnds);
        const QStringList pieces = allPhrases(source);
        ASSERT_EQ(pieces.size(), whole.size()) << text.left(40).toStdString();
        for (qsizetype i = 0; i < whole.size(); ++i) ASSERT_EQ(pieces[i], whole[i]) << i;
    }
    EXPECT_FALSE(asked.isEmpty()) << "a long first phrase is shortened in pieces as in the whole";
}

// A text without a pause is cut at the piece length, never inside a surrogate pair; nothing of
// it is lost, and the phrases stay within what an engine reads at once.
TEST(SpeechText, PhrasesOfATextWithoutPausesAreReadAPieceAtATime) {
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    for (const QString& text : {yoshi.repeated(1500), QString(u'ア') + yoshi.repeated(1500),
                                u"中央病院前経由市役所前行き"_qs.repeated(400)}) {
        PhraseSource source(text, ReadingTable());
        const QStringList phrases = allPhrases(source);
        EXPECT_EQ(phrases.join(QString()), text);
        for (const QString& p : phrases) {
            EXPECT_TRUE(p.isValidUtf16());
            EXPECT_LE(p.size(), kMaxPhrase);
        }
    }
}

}  // namespace
