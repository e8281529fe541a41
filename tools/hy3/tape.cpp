// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include "announce/mdlR_Tape.h"
#include "arguments.h"
#include "encoding.h"
#include "outfiles.h"
#include "output.h"
#include "platform/cp932.h"
#include "platform/safeopen.h"
#include "tape_file.h"
#include "tape_say.h"

namespace hy3::tape {
namespace {

using check::Finding;
using check::Severity;
using mdlR_Tape::TapeProblem;
using output::excerpt;
using output::fail;
using output::text;
using Kind = TapeProblem::Kind;

// A text in an editor's encoding may take up to three bytes of UTF-8 for each byte it
// takes in code page 932 (a half-width katakana).
constexpr qint64 kMaxTextBytes = 3 * mdlR_Tape::kMaxTapeFileBytes;

// Packs, dumps and checks announcement files for the "hy3 tp" commands, and passes "say" on to its
// own function. The verdict on a file comes from mdlR_Tape's reader, or from encodeLines when
// packing; the code here turns each TapeProblem into a code, a place and a sentence in the user's
// language. A refusal ends pack or dump with an error, while lenient problems become warnings and
// the file still counts as readable. Lines and fields count from 1, and 0 means that there is no
// such place.
QString fieldName(int field) {
    switch (field) {
        case 1:
            return text("the text", "文");
        case 2:
            return text("the step mark", "送りマーク");
        case 3:
            return text("the sound flag", "サウンドフラグ");
        default:
            return text("field %1", "%1 番目の欄").arg(field);
    }
}

// These codes stay the same in both languages, unlike the messages. A Kind without a case here and
// in message would give an empty code and an empty sentence.
const char* code(Kind kind) {
    switch (kind) {
        case Kind::NotReadable:
            return "not-readable";
        case Kind::TooLarge:
            return "too-large";
        case Kind::NoLines:
            return "no-lines";
        case Kind::NotANumber:
            return "not-a-number";
        case Kind::OutOfRange:
            return "out-of-range";
        case Kind::ExtraFields:
            return "extra-fields";
        case Kind::TextAfterQuote:
            return "text-after-quote";
        case Kind::QuoteNotClosed:
            return "quote-not-closed";
        case Kind::BlankLine:
            return "blank-line";
        case Kind::NotCp932:
            return "not-cp932";
    }
    return "";
}

bool hasFullWidthDigit(const QString& s) {
    for (const QChar c : s)
        if (c >= u'０' && c <= u'９') return true;
    return false;
}

// What the problem means for the file, in the user's language, without its place.
QString message(const TapeProblem& p) {
    // Both hints bring their own leading space or brackets, so they can be put straight after the
    // sentence, or left out, without any other change to it.
    const QString quoteHint = text(" (a comma in the text? put the text in double quotes)",
                                   "（文に「,」があるなら、文を「\"」で囲んでください）");
    const QString digitHint = text(" (write the digits half-width)", "（数字は半角で書いてください）");
    switch (p.kind) {
        case Kind::NotReadable:
            return text("cannot read: %1", "読めません: %1").arg(output::reason(p.detail));
        case Kind::TooLarge:
            return text("the file is larger than %1 bytes, and K72 does not read it",
                        "ファイルが %1 バイトを超えているため、K72 は読みません")
                .arg(mdlR_Tape::kMaxTapeFileBytes);
        case Kind::NoLines:
            return text("the file holds no line, and K72 does not read it",
                        "ファイルに行が一つもないため、K72 は読みません");
        // The digit hint comes first: a full-width "１" is called a digit problem even in field 2.
        // Otherwise field 2 gets the quote hint, because an unquoted comma pushes text into it: in
        // "a,b,1,0" field 2 is "b". Field 3 gets no such hint. All three values go in with one arg
        // call, so a "%3" inside the quoted text is not taken for a placeholder.
        case Kind::NotANumber:
            return text("%1 \"%2\" is not a whole number, and K72 does not read the file%3",
                        "%1「%2」が整数でないため、K72 はこのファイルを読みません%3")
                .arg(fieldName(p.field), excerpt(p.detail),
                     hasFullWidthDigit(p.detail) ? digitHint
                     : p.field == 2              ? quoteHint
                                                 : QString());
        case Kind::OutOfRange:
            return text("%1 %2 is outside -32768..32767, and K72 does not read the file",
                        "%1 %2 が -32768～32767 の範囲外のため、K72 はこのファイルを読みません")
                .arg(fieldName(p.field), excerpt(p.detail));
        case Kind::ExtraFields:
            return text(
                       "the fields after the third (\"%1\"…) are ignored: a comma in the text? put the text in double "
                       "quotes",
                       "3 番目より後の欄（「%1」…）は読まれません: 文に「,」があるなら、文を「\"」で囲んでください")
                .arg(excerpt(p.detail));
        case Kind::TextAfterQuote:
            return text("\"%1\" after the closing quote is dropped", "閉じの「\"」の後の「%1」は読まれません")
                .arg(excerpt(p.detail));
        case Kind::QuoteNotClosed:
            return text("the quote is not closed: the rest of the line is text, and both numbers read 0",
                        "「\"」が閉じていません: 行の残りがすべて文になり、二つの数は 0 になります");
        case Kind::BlankLine:
            return text("an empty line: an announcement that says nothing", "空の行です: 何も話さない放送になります");
        case Kind::NotCp932:
            return text("bytes that are no code page 932 character, which are spoken wrongly",
                        "CP932 の文字でないバイトがあり、正しく読み上げられません");
    }
    return {};
}

QString where(int line, int field) {
    if (line <= 0) return {};
    return field > 0 ? text("line %1, field %2", "%1 行目 %2 欄").arg(line).arg(field)
                     : text("line %1", "%1 行目").arg(line);
}

QString tapeJson(const Finding& f) {
    QJsonObject o{
        {"file", f.file}, {"severity", check::severityName(f.severity)}, {"code", f.code}, {"message", f.message}};
    // A missing place is written as null rather than left out, so both keys are present in every
    // object. The finding's row and column carry the problem's line and field.
    o.insert("line", f.row > 0 ? QJsonValue(f.row) : QJsonValue());
    o.insert("field", f.column > 0 ? QJsonValue(f.column) : QJsonValue());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The lines of a text's bytes as K72 splits them: at CR LF, a lone CR or a lone LF; a
// line end at the very end adds no line. Neither byte is ever part of a character of
// UTF-8 or code page 932, so every line decodes on its own.
QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.append(bytes.mid(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise each such pair would add an empty line.
        // "a\r\n\r\nb" gives "a", "" and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Takes a last line that has no line end. After "a\n" start equals the size, so nothing is
    // added, and empty input gives an empty list.
    if (start < bytes.size()) lines.append(bytes.mid(start));
    return lines;
}

// The text's lines, decoded; false with *error naming the line that does not decode.
bool decodeLines(const QString& in, const QByteArray& bytes, encoding::Encoding enc, QStringList* out, QString* error) {
    // The three bytes are the UTF-8 byte order mark, dropped before splitting so that it does not
    // become part of the first line's text.
    const bool bom = enc == encoding::Encoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    const QList<QByteArray> lines = splitLines(bom ? bytes.sliced(3) : bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        QString line;
        if (enc == encoding::Encoding::Utf8) {
            // A new decoder for each line ties an error to that line's number. Stateless makes a
            // sequence cut off at the line's end an error at once, instead of a wait for more
            // bytes. The conversion runs when its result is assigned, so hasError must be asked
            // after that.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            line = decoder(lines[i]);
            if (decoder.hasError()) {
                *error = text("%1 line %2: the text is not valid UTF-8",
                              "%1 の %2 行目: UTF-8 として正しくない文字があります")
                             .arg(output::fileName(in))
                             .arg(lineNo);
                return false;
            }
        } else {
            line = platform::fromCp932(lines[i]);
            // fromCp932 returns only the text, so a replacement character in it is taken as the
            // mark of bytes that did not decode.
            if (line.contains(QChar::ReplacementCharacter)) {
                *error = text("%1 line %2: the text is not valid code page 932 (Shift-JIS)",
                              "%1 の %2 行目: 文字コード CP932（シフト JIS）の文字でないバイトがあります")
                             .arg(output::fileName(in))
                             .arg(lineNo);
                return false;
            }
        }
        // After a failure *out still holds the lines before the bad one; pack returns without
        // using them.
        out->append(line);
    }
    return true;
}

// Goes to standard error, so that the lines dump prints on standard output stay free of warnings.
// An empty list prints nothing.
void warn(const QString& file, const QList<TapeProblem>& problems) {
    QString out;
    for (const TapeProblem& p : problems) out += QStringLiteral("hy3: %1\n").arg(located(file, p));
    output::print(stderr, out);
}

// Reads, decodes and encodes the whole text before anything is written, so a failure in any of
// these steps leaves the output path untouched. A bad encoding option returns 2, and a failure
// reported through fail returns 1. The lenient problems are shown only once the file has been
// written.
int pack(const QStringList& args) {
    const arguments::Arguments a(args, {arguments::valued("encoding")});
    const QString usage = output::usage(usageLines());
    if (const auto answer = a.answered(usage)) return *answer;
    std::optional<encoding::Encoding> forced;
    if (!arguments::encodingOption(a, &forced, usage)) return 2;
    if (a.files().size() != 2) return arguments::usageError({}, usage);
    QString error;
    const QString& in = a.files()[0];
    const QString& out = a.files()[1];
    QFile src;
    auto cannotRead = [&](const QString& why) {
        return fail(text("cannot read %1: %2", "%1 を読めません: %2").arg(output::fileName(in), output::reason(why)));
    };
    if (!platform::openRegularFile(in, &src, &error)) return cannotRead(error);
    if (src.size() > kMaxTextBytes)
        return fail(text("%1 is larger than %2 bytes, more than any announcement file can be",
                         "%1 が %2 バイトを超えています。放送データがこれほど大きくなることはありません")
                        .arg(output::fileName(in))
                        .arg(kMaxTextBytes));
    // Asks for one byte more than the limit: the size was checked above, but the file may have
    // grown since, and a result of kMaxTextBytes + 1 bytes shows it.
    const QByteArray bytes = src.read(kMaxTextBytes + 1);
    // Must come before the bytes are used, because a failed read also returns an array, which
    // could be packed as if it were the whole text.
    if (src.error() != QFileDevice::NoError) return cannotRead(src.errorString());
    if (bytes.size() > kMaxTextBytes)
        return cannotRead(text("the file grows while it is read", "読む間にファイルが大きくなりました"));

    QStringList lines;
    // An encoding given on the command line wins over the detected one.
    if (!decodeLines(in, bytes, forced.value_or(encoding::detect(bytes)), &lines, &error)) return fail(error);
    // The file is written only when K72's own reader takes it.
    QList<TapeProblem> lenient;
    // The result holds either a Refusal or the bytes; std::get below relies on the refusal having
    // returned first.
    const auto file = encodeLines(lines, &lenient);
    if (const Refusal* refusal = std::get_if<Refusal>(&file)) return fail(describe(in, *refusal));
    if (!output::writeFiles({{out, std::get<QByteArray>(file)}}, &error)) return fail(error);
    warn(in, lenient);
    return 0;
}

int dump(const QStringList& args) {
    const arguments::Arguments a(args, {});
    const QString usage = output::usage(usageLines());
    if (const auto answer = a.answered(usage)) return *answer;
    if (a.files().size() != 1) return arguments::usageError({}, usage);
    const QString& in = a.files()[0];
    mdlR_Tape::TapeTable table;
    TapeProblem refusal;
    QList<TapeProblem> lenient;
    // The whole file is read into the table before the first line is printed, so a refused file
    // puts nothing on standard output.
    if (!mdlR_Tape::ReadTapeFile(in, table, &refusal, &lenient)) return fail(located(in, refusal));
    QString out;
    for (const mdlR_Tape::TapeEntry& e : table) out += entryLine(e) + u'\n';
    output::print(stdout, out);
    warn(in, lenient);
    return 0;
}

int runCheck(const QStringList& args) {
    const arguments::Arguments a(args, {arguments::flag("json")});
    const QString usage = output::usage(usageLines());
    if (const auto answer = a.answered(usage)) return *answer;
    if (a.files().isEmpty()) return arguments::usageError({}, usage);
    const bool json = a.isSet("json");
    const QStringList& files = a.files();
    int status = 0;
    for (const QString& file : files) {
        const QList<Finding> findings = checkFile(file);
        QString out;
        for (const Finding& f : findings)
            out += (json ? tapeJson(f) : check::formatText(f, where(f.row, f.column))) + u'\n';
        output::print(stdout, out);
        // Keeps the highest status of all files, so a later file without findings cannot hide an
        // earlier error. Each file's findings are printed before the next file is opened.
        status = std::max(status, check::exitStatus(findings));
    }
    return status;
}

}  // namespace

QStringList usageLines() {
    return {text("hy3 tp pack [--encoding=utf-8|cp932] IN.csv OUTtp.csv",
                 "hy3 tp pack [--encoding=utf-8|cp932] 入力.csv 出力tp.csv"),
            text("hy3 tp dump INtp.csv", "hy3 tp dump 入力tp.csv"),
            text("hy3 tp check [--json] [--] FILEtp.csv...", "hy3 tp check [--json] [--] ファイルtp.csv..."),
            text("hy3 tp say FOLDER|FILEtp.csv [--route NO]", "hy3 tp say フォルダー|ファイルtp.csv [--route 番号]")};
}

// Looks at the file twice: once here, to recognise UTF-8 and recover its readable fields, and once
// through ReadTapeFile, which gives the verdict. A failure to open it in the first pass is not
// reported there; utf8 stays false and the second pass judges the file. The UTF-8 warning comes
// first in the list, followed by either one refusal or the lenient problems.
QList<Finding> checkFile(const QString& path) {
    QList<Finding> findings;
    auto add = [&](Severity s, const TapeProblem& p, const char* c, const QString& m) {
        findings.append({path, p.line, p.field, s, QString::fromLatin1(c), m});
    };
    // K72 reads code page 932 only: a file saved in UTF-8 reads, but garbled.
    QFile file;
    QString error;
    bool utf8 = false;
    QByteArray bytes;
    if (platform::openRegularFile(path, &file, &error)) {
        // The cap keeps memory bounded for an oversized file, whose refusal is left to
        // ReadTapeFile below.
        bytes = file.read(mdlR_Tape::kMaxTapeFileBytes + 1);
        bool ascii = true;
        for (const char b : bytes) ascii = ascii && static_cast<unsigned char>(b) < 0x80;
        // Pure ASCII has the same bytes in both encodings, so it must not draw the UTF-8 warning,
        // whatever detect answers.
        utf8 = !ascii && encoding::detect(bytes) == encoding::Encoding::Utf8;
    }
    // A UTF-8 file's fields are shown as its author wrote them, not as K72 garbles them:
    // taken from the same file in code page 932. Lines, fields, quotes and commas are the
    // same in both, so the problem at a line and field is the same problem.
    QList<TapeProblem> asWritten;
    if (utf8) {
        // Only the problems matter in this parse; the table and the return value are dropped. The
        // refusal joins the lenient problems so that written can find the details of both.
        mdlR_Tape::TapeTable ignored;
        TapeProblem refused;
        mdlR_Tape::ParseTapeFile(platform::toCp932(QString::fromUtf8(bytes)), ignored, &refused, &asWritten);
        asWritten << refused;
    }
    // Swaps in the readable detail only when kind, line and field all agree; otherwise the detail
    // from K72's reading stays. For a file that is not UTF-8 the list is empty and the problem
    // comes back unchanged.
    auto written = [&](TapeProblem p) {
        for (const TapeProblem& w : asWritten)
            if (w.kind == p.kind && w.line == p.line && w.field == p.field) p.detail = w.detail;
        return p;
    };
    if (utf8)
        add(Severity::Warning, {}, "utf-8-text",
            text("the file is UTF-8 text, but K72 reads code page 932 (Shift-JIS) and speaks it garbled: convert it "
                 "with hy3 tp pack",
                 "ファイルは UTF-8 ですが、K72 は CP932（シフト JIS）として読むため文字化けします: hy3 tp pack "
                 "で変換してください"));
    // The verdict is the reader's own, on the file as K72 opens it.
    mdlR_Tape::TapeTable table;
    TapeProblem refusal;
    QList<TapeProblem> lenient;
    // On a refusal the lenient problems are left out and the refusal is the last finding. Its code
    // and place come from K72's own reading; only the quoted detail may come from the UTF-8 text.
    if (!mdlR_Tape::ReadTapeFile(path, table, &refusal, &lenient)) {
        add(Severity::Error, refusal, code(refusal.kind), message(written(refusal)));
        return findings;
    }
    // In a UTF-8 file the NotCp932 problems are passed over, because the warning above already
    // names their cause.
    for (const TapeProblem& p : lenient)
        if (!(utf8 && p.kind == Kind::NotCp932)) add(Severity::Warning, p, code(p.kind), message(written(p)));
    return findings;
}

// Words refusals and warnings alike for pack and dump. Name, place and message are filled in by
// one arg call, so a "%2" in a file name is not replaced by the next value.
QString located(const QString& file, const TapeProblem& p) {
    const QString place = where(p.line, p.field);
    return place.isEmpty() ? QStringLiteral("%1: %2").arg(output::fileName(file), message(p))
                           : text("%1 %2: %3", "%1 の %2: %3").arg(output::fileName(file), place, message(p));
}

int run(const QStringList& args) {
    const arguments::Arguments a(args, {}, arguments::Arguments::kCommandWord);
    const QString usage = output::usage(usageLines());
    if (const auto answer = a.answered(usage)) return *answer;
    const QString command = a.files().value(0);
    // What follows the command word goes on as it is, and pack, dump and runCheck each parse it
    // again with their own options. Without a command word, command is empty, matches nothing and
    // ends in the usage error.
    const QStringList rest = a.files().mid(1);
    if (command == QLatin1String("pack")) return pack(rest);
    if (command == QLatin1String("dump")) return dump(rest);
    if (command == QLatin1String("check")) return runCheck(rest);
    if (command == QLatin1String("say")) return say(rest);
    return arguments::usageError({}, usage);
}

}  // namespace hy3::tape
