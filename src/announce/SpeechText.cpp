// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SpeechText.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>

#include "announce/NumberCounters.h"
#include "announce/NumberMends.h"
#include "announce/SpeechEngine.h"
#include "platform/devlog.h"
#include "platform/safeopen.h"

namespace announce {
namespace {

const std::array<QString, 10> kDigit = {u"ぜろ"_qs, u"いち"_qs, u"に"_qs,   u"さん"_qs, u"よん"_qs,
                                        u"ご"_qs,   u"ろく"_qs, u"なな"_qs, u"はち"_qs, u"きゅう"_qs};

// Takes half-width and full-width digits alike; -1 marks any other character.
int digitValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) return c.unicode() - 0xFF10;
    return -1;
}
bool isDigit(QChar c) { return digitValue(c) >= 0; }

// Each place of a four-digit group, by its digit.
const std::array<QString, 10> kThousands = {QString(),      u"せん"_qs,      u"にせん"_qs,   u"さんぜん"_qs,
                                            u"よんせん"_qs, u"ごせん"_qs,    u"ろくせん"_qs, u"ななせん"_qs,
                                            u"はっせん"_qs, u"きゅうせん"_qs};
const std::array<QString, 10> kHundreds = {QString(),        u"ひゃく"_qs,      u"にひゃく"_qs,   u"さんびゃく"_qs,
                                           u"よんひゃく"_qs, u"ごひゃく"_qs,    u"ろっぴゃく"_qs, u"ななひゃく"_qs,
                                           u"はっぴゃく"_qs, u"きゅうひゃく"_qs};
const std::array<QString, 10> kTens = {QString(),        u"じゅう"_qs,      u"にじゅう"_qs,   u"さんじゅう"_qs,
                                       u"よんじゅう"_qs, u"ごじゅう"_qs,    u"ろくじゅう"_qs, u"ななじゅう"_qs,
                                       u"はちじゅう"_qs, u"きゅうじゅう"_qs};

// Reads 1..9999; lead is true for a group that stands before 万, 億 or 兆,
// where a thousand is "いっせん".
QString readGroup(int v, bool lead) {
    // Splits the group into its places: 3605 gives 3, 6, 0 and 5. A zero place adds nothing, since
    // the place tables begin with an empty string.
    const int th = v / 1000, hu = v / 100 % 10, te = v / 10 % 10, on = v % 10;
    QString s = th == 1 && lead ? u"いっせん"_qs : kThousands[th];
    s += kHundreds[hu] + kTens[te];
    if (on > 0) s += kDigit[on];
    return s;
}

// Each character must be a digit: digitValue's -1 would index outside kDigit.
QString readDigitByDigit(QStringView digits) {
    QString s;
    for (QChar c : digits) s += kDigit[digitValue(c)];
    return s;
}

}  // namespace

QString readNumber(QStringView digits) {
    if (digits.isEmpty()) return {};
    for (QChar c : digits) {
        if (!isDigit(c)) return digits.toString();
    }
    // Four groups of four digits are the most the units below can name. A leading zero marks a
    // code rather than an amount, so 007 is read ぜろぜろなな.
    if (digits.size() > 16 || (digits.size() > 1 && digitValue(digits.front()) == 0)) return readDigitByDigit(digits);
    qint64 v = 0;
    for (QChar c : digits) v = v * 10 + digitValue(c);
    // Zero needs its own answer, as the loop below skips empty groups and would return nothing.
    if (v == 0) return kDigit[0];
    static const std::array<QString, 4> units = {QString(), u"まん"_qs, u"おく"_qs, u"ちょう"_qs};
    QString s;
    // Goes from the highest group of four digits to the lowest: 12050 splits into 1 and 2050 and
    // reads いちまん, then にせんごじゅう.
    for (int g = 3; g >= 0; --g) {
        qint64 scale = 1;
        for (int i = 0; i < g; ++i) scale *= 10000;
        const int part = int(v / scale % 10000);
        if (part == 0) continue;
        QString r = readGroup(part, g > 0);
        if (g == 3) {
            // 一兆 いっちょう, 八兆 はっちょう, 十兆 じゅっちょう
            if (r.endsWith(u"いち"_qs))
                r = r.chopped(2) + u"いっ"_qs;
            else if (r.endsWith(u"はち"_qs))
                r = r.chopped(2) + u"はっ"_qs;
            else if (r.endsWith(u"じゅう"_qs))
                r = r.chopped(3) + u"じゅっ"_qs;
        }
        s += r + units[g];
    }
    return s;
}

QString readDigits(const QString& text, bool katakana, Replacements* trace) {
    QString out;
    out.reserve(text.size() * 2);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        QString digits;
        qsizetype j = i;
        while (j < text.size() && isDigit(text[j])) digits += text[j++];
        // Thousands separators: groups of exactly three digits after a run of one to three.
        while (digits.size() <= 15 && j + 3 < text.size() && (text[j] == u',' || text[j] == u'，') &&
               isDigit(text[j + 1]) && isDigit(text[j + 2]) && isDigit(text[j + 3]) &&
               (j + 4 >= text.size() || !isDigit(text[j + 4]))) {
            digits += text.mid(j + 1, 3);
            j += 4;
        }
        if (j + 1 < text.size() && (text[j] == u'.' || text[j] == u'．') && isDigit(text[j + 1])) {
            QString fraction;
            qsizetype k = j + 1;
            while (k < text.size() && isDigit(text[k])) fraction += text[k++];
            const QString r = readNumber(digits) + u"てん"_qs + readDigitByDigit(fraction);
            out += katakana ? toKatakana(r) : r;
            if (trace) trace->append({text.mid(i, k - i), katakana ? toKatakana(r) : r, ReadingSource::Number, {}});
            i = k;
            continue;
        }
        QString r = readNumber(digits);
        const bool whole = digits.size() <= 16 && (digits.size() == 1 || digitValue(digits.front()) != 0);
        if (whole) {
            qint64 number = 0;
            for (QChar c : digits) number = number * 10 + digitValue(c);
            const bool afterMonth = i > 0 && text[i - 1] == u'月';
            const CountedReading counted = readWithCounter(r, number, QStringView(text).mid(j), afterMonth);
            r = counted.reading;
            j += counted.consumed;
        }
        out += katakana ? toKatakana(r) : r;
        if (trace) trace->append({text.mid(i, j - i), katakana ? toKatakana(r) : r, ReadingSource::Number, {}});
        i = j;
    }
    return out;
}

namespace {

// The character as a table phrase is looked up: full-width digits and letters as ASCII,
// half-width katakana as full width (NFKC, where it gives one character).
QChar lookupFolded(QChar c) {
    if (c.decompositionTag() == QChar::NoDecomposition) return c;
    const QString n = QString(c).normalized(QString::NormalizationForm_KC);
    return n.size() == 1 ? n[0] : c;
}

QString lookupFolded(const QString& text) {
    QString s = text;
    for (QChar& c : s) c = lookupFolded(c);
    return s;
}

bool endsInRow(QChar c, QStringView row) { return row.contains(c); }

// A reading as the engine is to take it: katakana, so that it stays one word; a long
// vowel written ー (トウ トー, ケイ ケー), as the dictionary writes it, since the engine
// speaks a katakana ウ or イ as a vowel of its own; and ノ as の, which the dictionary
// may otherwise take for a symbol and drop.
QString engineKana(const QString& reading) {
    static const QString oOrU = u"オコゴソゾトドノホボポモヨロョォウクグスズツヅヌフブプムユルュゥ"_qs;
    static const QString e = u"エケゲセゼテデネヘベペメレェ"_qs;
    QString k = toKatakana(reading);
    for (qsizetype i = 1; i < k.size(); ++i) {
        if ((k[i] == u'ウ' && endsInRow(k[i - 1], oOrU)) || (k[i] == u'イ' && endsInRow(k[i - 1], e))) k[i] = u'ー';
    }
    for (qsizetype i = 0; i < k.size(); ++i) {
        if (k[i] == u'ノ' && (i + 1 == k.size() || k[i + 1] != u'ー')) k[i] = u'の';
    }
    return k;
}

}  // namespace

bool ReadingTable::load(const QString& path, ReadingSource source) {
    QFile f;
    QString error;
    if (!platform::openRegularFile(path, &f, &error)) {
        if (QFile::exists(path)) qCDebug(platform::logSpeech) << "reading table not read:" << path << error;
        return false;
    }
    // A table is a few lines: anything beyond a megabyte is not one.
    const QString text = QString::fromUtf8(f.read(kMaxTableBytes));
    QList<QPair<QString, QString>> read;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        qsizetype sep = line.indexOf(u'\t');
        if (sep < 0) sep = line.indexOf(u',');
        if (sep <= 0) continue;
        const QStringView phrase = line.left(sep).trimmed();
        const QStringView reading = line.mid(sep + 1).trimmed();
        if (phrase.isEmpty() || phrase.size() > kMaxPhraseLength || reading.size() > kMaxReadingLength) continue;
        read.append({phrase.toString(), reading.toString()});
        if (read.size() == kMaxEntries) break;
    }
    addAll(read, {source, path});
    return true;
}

void ReadingTable::add(const QString& phrase, const QString& reading, ReadingSource source) {
    if (phrase.isEmpty()) return;
    addAll({{phrase, reading}}, {source, {}});
}

void ReadingTable::addAll(const QList<QPair<QString, QString>>& entries, const Origin& origin) {
    for (const auto& [written, reading] : entries) {
        if (written.isEmpty()) continue;
        const QString phrase = lookupFolded(written);
        const auto found = readings_.find(phrase);
        if (found != readings_.end()) {
            *found = {reading, engineKana(reading)};  // the later reading
            origins_[phrase] = origin;
        } else if (readings_.size() < kMaxEntries) {
            readings_.insert(phrase, {reading, engineKana(reading)});
            origins_.insert(phrase, origin);
            ++lengths_[phrase.size()];
            for (QChar c : phrase) units_.set(c.unicode());
        }
    }
}

QString ReadingTable::apply(const QString& text, bool katakana, Replacements* trace) const {
    if (readings_.isEmpty()) return text;
    // At each place the longest phrase that stands there: one look-up for each length
    // of phrase the table holds, whatever its size. At most one phrase of a length can
    // match at a place, so no order among phrases of one length matters.
    const QString folded = lookupFolded(text);
    // Whether a phrase of two or more characters starts at `at` and reaches past `end`.
    const auto longerFrom = [&](qsizetype at, qsizetype end) {
        for (const auto& [length, count] : lengths_) {
            if (length < 2 || at + length <= end || length > text.size() - at) continue;
            if (readings_.contains(folded.mid(at, length))) return true;
        }
        return false;
    };
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const auto& [length, count] : lengths_) {
            if (length > text.size() - i) continue;
            const auto found = readings_.constFind(folded.mid(i, length));
            if (found == readings_.constEnd()) continue;
            // A phrase whose last character begins a longer one (方 of 方向 after ご乗車の方)
            // gives way to it: that word goes on beyond the phrase.
            if (length > 1 && longerFrom(i + length - 1, i + length)) continue;
            const QString& reading = katakana ? found->second : found->first;
            out += reading;
            if (trace) {
                const Origin origin = origins_.value(found.key());
                trace->append({text.mid(i, length), reading, origin.source, origin.file});
            }
            i += length;
            matched = true;
            break;
        }
        if (!matched) out += text[i++];
    }
    return out;
}

bool ReadingTable::inPhrase(QChar c) const { return units_[lookupFolded(c).unicode()]; }

QString prepareForSpeech(const QString& text, const ReadingTable& table, Replacements* trace) {
    const QString read = table.apply(text, true, trace);
    const QList<TextChange> changes = numberChanges(read);
    if (trace)
        for (const TextChange& c : changes)
            trace->append({read.mid(c.start, c.length), c.replacement, ReadingSource::Number, {}});
    return applyChanges(read, changes);
}

namespace {

// Whether a phrase may end before text[at]: not inside a surrogate pair, not before a combining mark.
bool cutsCleanly(QStringView text, qsizetype at) {
    if (at <= 0 || at >= text.size()) return false;
    if (text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) return false;
    return !text[at].isMark();
}

// Whether a piece holds anything to speak: a letter or a digit, by code point (a kanji
// outside the basic plane is a letter too).
bool speakable(QStringView piece) {
    const QList<uint> points = piece.toUcs4();
    return std::any_of(points.begin(), points.end(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

// Appends a piece cut from a phrase, blanks at either end trimmed: one without anything to
// speak is no phrase.
void appendPiece(QStringList& phrases, QStringView piece) {
    piece = piece.trimmed();
    if (speakable(piece)) phrases.append(piece.toString());
}

// The word ends within a window of the text from position from: the analyser sees twice the
// length a cut may take, so that the last word within that length is whole, and never the
// whole text, which may be long. Positions are those of the text; empty without an analyser
// or where it cannot tell.
QList<qsizetype> wordEndsNear(const QString& text, qsizetype from, qsizetype limit, const WordEnds& wordEnds) {
    if (!wordEnds) return {};
    qsizetype look = std::min<qsizetype>(text.size() - from, 2 * limit);
    if (from + look < text.size() && text[from + look].isLowSurrogate()) ++look;
    QList<qsizetype> ends = wordEnds(text.mid(from, look));
    for (qsizetype& e : ends) e += from;
    return ends;
}

// Where a piece of text that goes on beyond from + limit is cut: the last word end within
// that length, else (no analyser, or one word longer than that) the last clean place.
qsizetype cutWithin(const QString& text, qsizetype from, qsizetype limit, const QList<qsizetype>& ends) {
    const qsizetype most = from + limit;
    qsizetype best = 0;
    for (qsizetype e : ends) {
        if (e > from && e <= most && e > best && cutsCleanly(text, e)) best = e;
    }
    if (best > 0) return best;
    qsizetype at = most;
    while (at > from + 1 && !cutsCleanly(text, at)) --at;
    return at;
}

// Where the first phrase of an announcement ends after its first particle: は, が, を, で,
// に, へ after a word in kanji or katakana, a word of its own by the analyser (in できます or
// につき the kana is no particle). Without word ends, after the first such kana. 0 for none
// within kFirstPhraseMax characters.
qsizetype particleCut(QStringView text, const QList<qsizetype>& ends) {
    static const QString particles = u"はがをでにへ"_qs;
    const auto isHiragana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; };
    for (qsizetype i = 3; i + 4 < text.size() && i < kFirstPhraseMax; ++i) {
        if (!particles.contains(text[i]) || isHiragana(text[i - 1]) || !text[i - 1].isLetter()) continue;
        if (ends.isEmpty() || (ends.contains(i) && ends.contains(i + 1))) return i + 1;
    }
    return 0;
}

// Appends the phrases of one piece between pauses (trimmed): the first phrase of an
// announcement short, every other at most kMaxPhrase characters, each cut at a word end.
void cutPiece(QStringList& phrases, const QString& piece, int firstMax, const WordEnds& wordEnds) {
    if (!speakable(piece)) return;
    qsizetype at = 0;
    if (phrases.isEmpty() && firstMax > 0 && piece.size() > firstMax) {
        const QList<qsizetype> ends = wordEndsNear(piece, 0, kFirstPhraseMax, wordEnds);
        qsizetype cut = particleCut(piece, ends);
        if (cut == 0 && piece.size() > kFirstPhraseMax) cut = cutWithin(piece, 0, kFirstPhraseMax, ends);
        if (cut > 0) {
            appendPiece(phrases, QStringView(piece).left(cut));
            at = cut;
        }
    }
    while (piece.size() - at > kMaxPhrase) {
        const qsizetype cut = cutWithin(piece, at, kMaxPhrase, wordEndsNear(piece, at, kMaxPhrase, wordEnds));
        appendPiece(phrases, QStringView(piece).mid(at, cut - at));
        at = cut;
    }
    appendPiece(phrases, QStringView(piece).mid(at));
}

}  // namespace

QStringList splitPhrases(const QString& text, int firstMax, const WordEnds& wordEnds) {
    static const QString ends = u"、。！？!?，．\r\n"_qs;
    QStringList phrases;
    QString current;
    auto flush = [&] {
        cutPiece(phrases, current.trimmed(), firstMax, wordEnds);
        current.clear();
    };
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            flush();
            continue;
        }
        current += c;
        if (ends.contains(c)) flush();
    }
    flush();
    return phrases;
}

PhraseSource::PhraseSource(QString text, ReadingTable table, int firstMax, WordEnds wordEnds)
    : text_(std::move(text)), table_(std::move(table)), firstMax_(firstMax), wordEnds_(std::move(wordEnds)) {}

qsizetype PhraseSource::pieceEnd() const {
    const qsizetype limit = at_ + kPieceLength;
    if (limit >= text_.size()) return text_.size();
    // A pause or a line end that no table phrase holds: no reading stands across it, and
    // it is no digit, separator or counter of a number (。 and 、, unlike ． and ，, never
    // stand inside one), so the text on either side is prepared as in the whole text; and
    // the phrase before it ends there in the whole text too.
    static const QString cuts = u"、。！？!?\r\n"_qs;
    for (qsizetype end = limit; end > at_; --end) {
        const QChar c = text_[end - 1];
        if (cuts.contains(c) && !table_.inPhrase(c)) return end;
    }
    // Else at the last word end before the length, as a phrase is cut.
    const qsizetype from = std::max(at_, limit - kMaxPhrase);
    return cutWithin(text_, from, limit - from, wordEndsNear(text_, from, limit - from, wordEnds_));
}

QStringList PhraseSource::next(Replacements* trace) {
    if (atEnd()) return {};
    const qsizetype end = pieceEnd();
    const QStringList phrases =
        splitPhrases(prepareForSpeech(text_.mid(at_, end - at_), table_, trace), first_ ? firstMax_ : 0, wordEnds_);
    at_ = end;
    if (!phrases.isEmpty()) first_ = false;
    return phrases;
}

}  // namespace announce
