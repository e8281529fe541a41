// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape_file.h"

#include "csv.h"
#include "language.h"
#include "output.h"
#include "platform/cp932.h"
#include "tape.h"

namespace hy3::tape {
namespace {

using output::text;

// The first character of line without a code page 932 form, with its 1-based column.
Refusal noForm(const QString& line, int lineNo) {
    // k walks UTF-16 units while column counts characters, so the two part after a surrogate pair:
    // in a line starting with one, the next character has k = 2 but is reported as column 2.
    qsizetype column = 0;
    for (qsizetype k = 0; k < line.size(); ++k) {
        // A high surrogate is taken together with the unit after it, because half a pair cannot be
        // converted alone. One at the very end of the line stands by itself.
        const qsizetype length = line[k].isHighSurrogate() && k + 1 < line.size() ? 2 : 1;
        bool one = true;
        (void)platform::toCp932(line.mid(k, length), &one);
        ++column;
        if (!one) return {Refusal::Kind::NoCp932Form, lineNo, int(column), line.mid(k, length), 0, {}};
        // The loop's own ++k adds the remaining one, so a pair advances k by two in all.
        k += length - 1;
    }
    // Reached when each character converts by itself although the caller found the whole line does
    // not. Column 0 then means that no place could be named.
    return {Refusal::Kind::NoCp932Form, lineNo, 0, {}, 0, {}};
}

// Whether K72 read the entry as it was given: its text as code page 932 gives it back, a
// character with two Unicode forms (a wave dash) in the one K72 reads.
bool sameEntry(const mdlR_Tape::TapeEntry& read, const mdlR_Tape::TapeEntry& given) {
    // The given text goes through code page 932 and back before the comparison, since the read
    // text has made the same trip. Comparing it raw would refuse a wave dash that merely came back
    // in its other Unicode form.
    return read.Text == platform::fromCp932(platform::toCp932(given.Text)) && read.StepMark == given.StepMark &&
           read.SoundFlag == given.SoundFlag;
}

}  // namespace

QString describe(const QString& file, const Refusal& r) {
    const QString name = output::fileName(file);
    switch (r.kind) {
        case Refusal::Kind::NoCp932Form:
            // The code point is padded to at least four hex digits, so "A" would show as U+0041,
            // while longer ones keep their five or six. value(0) gives U+0000 when character is
            // empty.
            return text("%1 line %2, column %3: \"%4\" (U+%5) has no code page 932 (Shift-JIS) form",
                        "%1 の %2 行目 %3 文字目: 「%4」(U+%5) は CP932（シフト JIS）にない文字です")
                .arg(name)
                .arg(r.line)
                .arg(r.column)
                .arg(output::escapeControls(r.character))
                .arg(QStringLiteral("%1").arg(r.character.toUcs4().value(0), 4, 16, QChar(u'0')).toUpper());
        case Refusal::Kind::LineBreak:
            return text("%1 line %2: the text holds a line break, which K72 reads as two lines",
                        "%1 の %2 行目: 文に改行があり、K72 は二つの行として読みます")
                .arg(name)
                .arg(r.line);
        case Refusal::Kind::TooLarge:
            return text("%1 makes %2 bytes of code page 932, more than the %3 K72 reads",
                        "%1 は CP932 で %2 バイトになり、K72 が読む %3 バイトを超えます")
                .arg(name)
                .arg(r.bytes)
                .arg(mdlR_Tape::kMaxTapeFileBytes);
        case Refusal::Kind::NotRead:
            return located(file, r.problem);
        case Refusal::Kind::ReadsOtherwise:
            return text("%1 line %2: K72 would read the entry otherwise than it is written",
                        "%1 の %2 行目: K72 はこの放送を書いたとおりには読みません")
                .arg(name)
                .arg(r.line);
    }
    return {};
}

QString entryLine(const mdlR_Tape::TapeEntry& e) {
    return csv::quote(e.Text) + u',' + QString::number(e.StepMark) + u',' + QString::number(e.SoundFlag);
}

namespace {

// Both public encoders pass through here. table and lenient are handed on at the parsing step, so
// a refusal before it leaves them as they were.
std::variant<QByteArray, Refusal> encodeInto(const QStringList& lines, QList<mdlR_Tape::TapeProblem>* lenient,
                                             mdlR_Tape::TapeTable* table) {
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        // Looked for before encoding, because a break inside a line would make two rows and shift
        // the number of each later one.
        if (lines[i].contains(u'\r') || lines[i].contains(u'\n'))
            return Refusal{Refusal::Kind::LineBreak, lineNo, 0, {}, 0, {}};
        bool ok = true;
        const QByteArray encoded = platform::toCp932(lines[i], &ok);
        if (!ok) return noForm(lines[i], lineNo);
        out += encoded;
        out += "\r\n";
    }
    // Measured on the encoded bytes with the line ends counted: "あ,0,0" takes 2 + 4 + 2 = 8 bytes,
    // though it is five characters long.
    if (out.size() > mdlR_Tape::kMaxTapeFileBytes) return Refusal{Refusal::Kind::TooLarge, 0, 0, {}, out.size(), {}};
    mdlR_Tape::TapeProblem problem;
    if (!mdlR_Tape::ParseTapeFile(out, *table, &problem, lenient))
        return Refusal{Refusal::Kind::NotRead, problem.line, problem.field, {}, 0, problem};
    return out;
}

}  // namespace

std::variant<QByteArray, Refusal> encodeLines(const QStringList& lines, QList<mdlR_Tape::TapeProblem>* lenient) {
    mdlR_Tape::TapeTable table;
    return encodeInto(lines, lenient, &table);
}

std::variant<QByteArray, Refusal> encode(const mdlR_Tape::TapeTable& entries) {
    QStringList lines;
    lines.reserve(entries.size());
    for (const mdlR_Tape::TapeEntry& e : entries) lines << entryLine(e);
    mdlR_Tape::TapeTable read;
    auto encoded = encodeInto(lines, nullptr, &read);
    if (std::holds_alternative<QByteArray>(encoded))
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (i >= read.size() || !sameEntry(read[i], entries[i]))
                return Refusal{Refusal::Kind::ReadsOtherwise, int(i) + 1, 0, {}, 0, {}};
    return encoded;
}

}  // namespace hy3::tape
