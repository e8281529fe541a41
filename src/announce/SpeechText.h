// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading pre-pass in front of every speech engine: phrases the
// dictionaries misread replaced from a user table, numbers written in digits
// replaced by their Japanese reading, and the text cut into short phrases so
// that the first one can be heard while the rest is still being made.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <map>

namespace announce {

// What the pre-pass replaced in a text, and from where: the tables of readings (the
// program's own, the route folder's, the operator's) or the reading of a number. The
// tools that show a text's readings list them; speaking leaves them out.
enum class ReadingSource { Program, Route, Operator, Number };
struct Replacement {
    QString written;  // the phrase or the number (with its counter) as the text had it
    QString reading;  // what the engine is given in its place
    ReadingSource source = ReadingSource::Program;
    QString file;  // the table file of the reading; empty for a number
    bool operator==(const Replacement&) const = default;
};
using Replacements = QList<Replacement>;

// The reading of a whole number written in digits, in hiragana: "123" gives
// "ひゃくにじゅうさん", "3000" "さんぜん". Up to sixteen digits; longer runs and
// runs with a leading zero ("03") are read digit by digit.
QString readNumber(QStringView digits);

// Every run of digits (ASCII or full width, "1,000" with its separators, "2.5"
// with its point) replaced by its reading, read together with the counter
// after it where that changes the reading (see NumberCounters.h: "1分"
// いっぷん, "1人" ひとり, "20日" はつか, "9時" くじ).
// The readings are in hiragana, or in katakana when asked. For an engine
// whose dictionary gives digits no reading (MeCab with IPADIC); Open JTalk
// reads digits better than kana put in their place. Each number read is
// appended to trace when given.
QString readDigits(const QString& text, bool katakana = false, Replacements* trace = nullptr);

// Phrases and their readings, applied longest phrase first; a phrase whose last
// character begins another phrase of the table that reaches further is not
// taken ("ご乗車の方" in "ご乗車の方向" with "方向" in the table). A phrase is found
// whatever the width of its digits, letters and katakana ("3丁目" in "３丁目"),
// and the text outside it stays as written. A table file has
// one entry per line, "phrase<TAB>reading" or "phrase,reading", in UTF-8;
// blank lines and lines starting with '#' are skipped.
class ReadingTable {
public:
    // What a table may hold: its file is read up to kMaxTableBytes, a line whose
    // phrase or reading is longer than its bound is passed over, and the table takes
    // at most kMaxEntries phrases (the later of several files go over it).
    static constexpr qint64 kMaxTableBytes = 1 << 20;
    static constexpr int kMaxEntries = 20000;
    static constexpr int kMaxPhraseLength = 64;
    static constexpr int kMaxReadingLength = 128;

    // Adds the entries of a table file, in time linear in its size; false when it
    // cannot be read (missing, or no regular file: a FIFO is never opened for
    // reading). A phrase already present takes the later reading. source tells where the
    // file's readings come from, for the trace of apply.
    bool load(const QString& path, ReadingSource source = ReadingSource::Program);
    void add(const QString& phrase, const QString& reading, ReadingSource source = ReadingSource::Program);
    // The text with each phrase replaced by its reading; when asked, in katakana as an
    // engine is to read it (long vowels as ー, ノ as の); each replacement appended to
    // trace when given.
    QString apply(const QString& text, bool katakana = false, Replacements* trace = nullptr) const;
    int size() const { return int(readings_.size()); }
    // Whether some phrase of the table holds the character: where none does, no phrase
    // found in a text stands across it.
    bool inPhrase(QChar c) const;

private:
    struct Origin {
        ReadingSource source;
        QString file;
    };
    void addAll(const QList<QPair<QString, QString>>& entries, const Origin& origin);
    QHash<QString, QPair<QString, QString>> readings_;  // by phrase: as written, and for an engine
    QHash<QString, Origin> origins_;                    // by phrase: where its reading comes from
    std::map<qsizetype, int, std::greater<>> lengths_;  // how many phrases of each length, longest first
    std::bitset<0x10000> units_;                        // the UTF-16 units the phrases hold
};

// The table, then the numbers the dictionary misreads (NumberMends.h). The
// readings put in are in katakana, so that the engines' dictionaries take each
// as one word and do not cut a particle after it into the word ("かたは" would
// read は as ハ). What was replaced, and from where, is appended to trace when given.
QString prepareForSpeech(const QString& text, const ReadingTable& table, Replacements* trace = nullptr);

// Where the words of a text end (character positions, ascending), as a
// morphological analyser tells them; empty when it cannot.
using WordEnds = std::function<QList<qsizetype>(const QString& text)>;

// The text cut after each "、", "。", "！", "？" and line end; pieces without
// anything to speak are dropped, blanks at either end trimmed. Open JTalk keeps its
// timing only for a few tens of characters without a pause (past about 35 every sound
// drawls, and its time to make the wave grows faster than the text): a piece longer than
// kMaxPhrase characters is cut into phrases of at most that length, each at the last
// end of a word within it (by wordEnds), so that no cut falls inside a word. Only where
// there is no analyser, or one word is longer than that, is a piece cut at the length.
// The first phrase is shorter, so that the first sound comes soon: a first piece longer
// than firstMax characters ends after its first particle (は, が, を, で, に, へ following a
// word in kanji or katakana; by wordEnds, a word of its own) within kFirstPhraseMax characters, else,
// when longer than kFirstPhraseMax, at the last word end within that length. firstMax 0
// leaves the first phrase as the others. No cut falls inside a surrogate pair or before a
// combining mark. The analyser is asked about a window of twice the length a cut may take,
// never the whole text. Open JTalk makes the wave of a phrase whole before it is heard:
// twenty characters of kanji take it about 0.2 s, so that the first sound comes within
// 0.3 s of the press whatever the text (bench/speech_bench).
constexpr int kMaxPhrase = 30;
constexpr int kFirstPhraseMax = 20;
QStringList splitPhrases(const QString& text, int firstMax = 12, const WordEnds& wordEnds = {});

// The phrases of one announcement, prepared (prepareForSpeech) and cut (splitPhrases) a
// piece of the text at a time, so that each step's work and what it yields stay bounded
// whatever the length of the text: a piece is at most kPieceLength characters. It ends
// after the last "、", "。", "！", "？", "!", "?" or line end within that length that no
// phrase of the reading table holds; the readings, the numbers and the phrases then come
// out as those of the whole text. Where the text has no such place within that length,
// the piece ends at the last word end before the length (as a phrase is cut), and only
// there may the phrases differ from the whole text's.
class PhraseSource {
public:
    static constexpr qsizetype kPieceLength = 1024;

    PhraseSource() = default;
    PhraseSource(QString text, ReadingTable table, int firstMax = 12, WordEnds wordEnds = {});
    // The phrases of the next piece; none when it holds nothing to speak, or at the end.
    // What the pre-pass replaced in the piece is appended to trace when given.
    QStringList next(Replacements* trace = nullptr);
    bool atEnd() const { return at_ >= text_.size(); }
    // The characters of the text read so far.
    qsizetype position() const { return at_; }

private:
    qsizetype pieceEnd() const;

    QString text_;
    ReadingTable table_;
    int firstMax_ = 12;
    WordEnds wordEnds_;
    qsizetype at_ = 0;
    bool first_ = true;  // no phrase has come yet
};

}  // namespace announce
