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
// reads digits better than kana put in their place.
QString readDigits(const QString& text, bool katakana = false);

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
    // reading). A phrase already present takes the later reading.
    bool load(const QString& path);
    void add(const QString& phrase, const QString& reading);
    // The text with each phrase replaced by its reading; when asked, in katakana as an
    // engine is to read it (long vowels as ー, ノ as の).
    QString apply(const QString& text, bool katakana = false) const;
    int size() const { return int(readings_.size()); }
    // Whether some phrase of the table holds the character: where none does, no phrase
    // found in a text stands across it.
    bool inPhrase(QChar c) const;

private:
    void addAll(const QList<QPair<QString, QString>>& entries);
    QHash<QString, QPair<QString, QString>> readings_;  // by phrase: as written, and for an engine
    std::map<qsizetype, int, std::greater<>> lengths_;  // how many phrases of each length, longest first
    std::bitset<0x10000> units_;                        // the UTF-16 units the phrases hold
};

// The table, then the numbers the dictionary misreads (NumberMends.h). The
// readings put in are in katakana, so that the engines' dictionaries take each
// as one word and do not cut a particle after it into the word ("かたは" would
// read は as ハ).
QString prepareForSpeech(const QString& text, const ReadingTable& table);

// Where the words of a text end (character positions, ascending), as a
// morphological analyser tells them; empty when it cannot.
using WordEnds = std::function<QList<qsizetype>(const QString& text)>;

// The text cut after each "、", "。", "！", "？" and line end; pieces without
// anything to speak are dropped, blanks at either end trimmed. A first piece
// longer than firstMax characters is cut once more after its first particle
// (は, が, を, で, に, へ following a kanji or katakana word), so that the
// first sound comes soon also for a long sentence without a comma. A first
// piece still longer than kFirstPhraseMax is cut at the last end of a word
// within that length (by wordEnds; without one, or without a word end there,
// at that length). Pieces longer than kMaxPhrase characters are cut into
// pieces of that length (an engine reads one line of a bounded length at a
// time). No cut falls inside a surrogate pair or before a combining mark.
// Open JTalk makes the wave of a phrase whole before it is heard: twenty
// characters of kanji take it about 0.2 s, so that the first sound comes
// within 0.3 s of the press whatever the text (bench/speech_bench).
constexpr int kMaxPhrase = 120;
constexpr int kFirstPhraseMax = 20;
QStringList splitPhrases(const QString& text, int firstMax = 12, const WordEnds& wordEnds = {});
// The two halves of splitPhrases: the cut after the pauses and the line ends, with
// overlong pieces cut to kMaxPhrase; and the first phrase shortened.
QStringList cutPhrases(const QString& text);
void shortenFirstPhrase(QStringList& phrases, int firstMax = 12, const WordEnds& wordEnds = {});

// The phrases of one announcement, prepared (prepareForSpeech) and cut (splitPhrases) a
// piece of the text at a time, so that each step's work and what it yields stay bounded
// whatever the length of the text: a piece is at most kPieceLength characters. It ends
// after the last "、", "。", "！", "？", "!", "?" or line end within that length that no
// phrase of the reading table holds; the readings, the numbers and the phrases then come
// out as those of the whole text. Where the text has no such place within that length,
// the piece ends at the length itself, and only there may the phrases differ from the
// whole text's.
class PhraseSource {
public:
    static constexpr qsizetype kPieceLength = 1024;

    PhraseSource() = default;
    PhraseSource(QString text, ReadingTable table, int firstMax = 12, WordEnds wordEnds = {});
    // The phrases of the next piece; none when it holds nothing to speak, or at the end.
    QStringList next();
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
