// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/mdlR_Tape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/QRB4Res.h"
#include "platform/cp932.h"
#include "platform/devlog.h"
#include "platform/safeopen.h"

namespace mdlR_Tape {
namespace {

struct State {
    TapeTable table;
    QString folder;
    int32_t position = 0;
    bool speechAvailable = false;
    std::function<void(bool)> groupEnabled;
    std::function<void()> enableButtons;
};

State& state() {
    static State s;
    return s;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    return s;
}

// Splits on CR LF, and leniently on a lone CR or LF. A last line without its
// line end counts; a line end at the very end adds no line.
QList<QStringView> splitLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

// Reads the text field from pos: quoted (commas kept, "" for a quote, anything
// between the closing quote and the comma dropped) or up to the next comma,
// blanks trimmed. pos ends after the field's comma, or at the end of the line;
// *comma tells which. *closed is false for a quote never closed, *dropped holds
// what followed the closing quote.
QString readTextField(QStringView line, qsizetype& pos, bool* comma, bool* closed, QStringView* dropped) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    QString text;
    *closed = true;
    if (pos < line.size() && line[pos] == u'"') {
        ++pos;
        *closed = false;
        // Copied a run at a time, from quote to quote.
        while (pos < line.size()) {
            qsizetype quote = line.indexOf(u'"', pos);
            if (quote < 0) quote = line.size();
            text += line.mid(pos, quote - pos);
            pos = quote;
            if (pos >= line.size()) break;
            if (pos + 1 < line.size() && line[pos + 1] == u'"') {
                text += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            *closed = true;
            break;
        }
        const qsizetype after = pos;
        while (pos < line.size() && line[pos] != u',') ++pos;
        *dropped = trimBlanks(line.mid(after, pos - after));
    } else {
        const qsizetype start = pos;
        while (pos < line.size() && line[pos] != u',') ++pos;
        text = trimBlanks(line.mid(start, pos - start)).toString();
    }
    *comma = pos < line.size();
    if (*comma) ++pos;
    return text;
}

// Reads a number field: blanks and enclosing quotes ignored, empty or missing
// reads 0. Otherwise NotANumber or OutOfRange when it is not a decimal integer in
// -32768..32767 (*field then holds it as written), Ok when it is.
enum class NumberRead { Ok, NotANumber, OutOfRange };
NumberRead readNumberField(QStringView line, qsizetype& pos, bool* comma, int16_t& value, QStringView* field) {
    const qsizetype start = pos;
    while (pos < line.size() && line[pos] != u',') ++pos;
    *field = trimBlanks(line.mid(start, pos - start));
    *comma = pos < line.size();
    if (*comma) ++pos;
    QStringView digits = *field;
    if (digits.size() >= 2 && digits.front() == u'"' && digits.back() == u'"')
        digits = trimBlanks(digits.mid(1, digits.size() - 2));
    if (digits.isEmpty()) {
        value = 0;
        return NumberRead::Ok;
    }
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-') && digits.size() > 1;
        if (!sign && (c < u'0' || c > u'9')) return NumberRead::NotANumber;
    }
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767) return NumberRead::OutOfRange;
    value = static_cast<int16_t>(n);
    return NumberRead::Ok;
}

// Reads one line into entry. False with *refusal set when K72 refuses it; what it
// reads leniently goes to *lenient when that is given.
bool readLine(QStringView line, int lineNo, TapeEntry& entry, TapeProblem* refusal, QList<TapeProblem>* lenient) {
    using K = TapeProblem::Kind;
    auto note = [&](K kind, int field, QStringView detail = {}) {
        if (lenient) lenient->append({kind, lineNo, field, detail.toString()});
    };
    if (lenient && line.isEmpty()) note(K::BlankLine, 0);
    if (lenient && line.contains(QChar::ReplacementCharacter)) note(K::NotCp932, 0);
    qsizetype pos = 0;
    bool comma = false, closed = true;
    QStringView dropped;
    entry.Text = readTextField(line, pos, &comma, &closed, &dropped);
    if (!closed) note(K::QuoteNotClosed, 1);
    if (!dropped.isEmpty()) note(K::TextAfterQuote, 1, dropped);
    int16_t* const numbers[] = {&entry.StepMark, &entry.SoundFlag};
    for (int i = 0; i < 2; ++i) {
        QStringView field;
        const NumberRead read = readNumberField(line, pos, &comma, *numbers[i], &field);
        if (read == NumberRead::Ok) continue;
        if (refusal)
            *refusal = {read == NumberRead::NotANumber ? K::NotANumber : K::OutOfRange, lineNo, i + 2,
                        field.toString()};
        return false;
    }
    // Fields after the third are ignored.
    if (comma && lenient) {
        const qsizetype end = line.indexOf(u',', pos);
        note(K::ExtraFields, 4, trimBlanks(line.mid(pos, (end < 0 ? line.size() : end) - pos)));
    }
    return true;
}

void reportGroup(bool enabled) {
    if (state().groupEnabled) state().groupEnabled(enabled);
}

}  // namespace

const TapeTable& GetTapeTable() { return state().table; }

TapeEntry GetTapeEntry(int32_t i) {
    if (i < 1 || i > GetTapeCount()) return {};
    return state().table.at(i - 1);
}

QString GetTapeFolder() { return state().folder; }

int32_t GetTapeCount() { return static_cast<int32_t>(state().table.size()); }
int32_t GetTapePosition() { return state().position; }
void setTapePosition(int32_t position) { state().position = position; }
int16_t GetStepMark(int32_t i) { return GetTapeEntry(i).StepMark; }
int16_t GetSoundFlag(int32_t i) { return GetTapeEntry(i).SoundFlag; }

bool SpeechAvailable() { return state().speechAvailable; }
void setSpeechAvailable(bool available) { state().speechAvailable = available; }

void setGroupSink(std::function<void(bool)> groupEnabled, std::function<void()> enableButtons) {
    state().groupEnabled = std::move(groupEnabled);
    state().enableButtons = std::move(enableButtons);
}

bool ParseTapeFile(const QByteArray& bytes, TapeTable& table, TapeProblem* refusal, QList<TapeProblem>* lenient) {
    const QString text = platform::fromCp932(bytes);
    const QList<QStringView> lines = splitLines(text);
    if (lines.isEmpty()) {
        if (refusal) *refusal = {TapeProblem::Kind::NoLines, 0, 0, {}};
        return false;
    }
    TapeTable parsed;
    parsed.reserve(lines.size());
    QList<TapeProblem> notes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line keeps its place as an empty entry, so entry n stays line n.
        TapeEntry entry;
        if (!readLine(lines[i], int(i + 1), entry, refusal, lenient ? &notes : nullptr)) return false;
        parsed.append(std::move(entry));
    }
    table = std::move(parsed);
    if (lenient) *lenient = std::move(notes);
    return true;
}

bool ReadTapeFile(const QString& path, TapeTable& table, TapeProblem* refusal, QList<TapeProblem>* lenient) {
    auto refuse = [&](TapeProblem::Kind kind, const QString& detail = {}) {
        if (refusal) *refusal = {kind, 0, 0, detail};
        return false;
    };
    // Only a regular file of a believable size is read: a pipe would block the
    // route setting, and a huge file would hold the windows while it is parsed.
    QFile file;
    QString error;
    if (!platform::openRegularFile(path, &file, &error)) return refuse(TapeProblem::Kind::NotReadable, error);
    if (file.size() > kMaxTapeFileBytes) return refuse(TapeProblem::Kind::TooLarge);
    const QByteArray bytes = file.read(kMaxTapeFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return refuse(TapeProblem::Kind::NotReadable, file.errorString());
    if (bytes.size() > kMaxTapeFileBytes) return refuse(TapeProblem::Kind::TooLarge);
    return ParseTapeFile(bytes, table, refusal, lenient);
}

QString describe(const TapeProblem& p) {
    using K = TapeProblem::Kind;
    QString where;
    if (p.line > 0) where = QStringLiteral("line %1").arg(p.line);
    if (p.field > 0) where += QStringLiteral(", field %1").arg(p.field);
    if (!where.isEmpty()) where += QStringLiteral(": ");
    switch (p.kind) {
        case K::NotReadable:
            return where + QStringLiteral("cannot read: ") + p.detail;
        case K::TooLarge:
            return where + QStringLiteral("larger than %1 bytes").arg(kMaxTapeFileBytes);
        case K::NoLines:
            return where + QStringLiteral("no line");
        case K::NotANumber:
            return where + QStringLiteral("\"%1\" is not a whole number").arg(p.detail);
        case K::OutOfRange:
            return where + QStringLiteral("%1 is outside -32768..32767").arg(p.detail);
        case K::ExtraFields:
            return where + QStringLiteral("fields after the third, ignored: \"%1\"").arg(p.detail);
        case K::TextAfterQuote:
            return where + QStringLiteral("text after the closing quote, dropped: \"%1\"").arg(p.detail);
        case K::QuoteNotClosed:
            return where + QStringLiteral("the quote is not closed");
        case K::BlankLine:
            return where + QStringLiteral("an empty line");
        case K::NotCp932:
            return where + QStringLiteral("bytes that are no code page 932 character");
    }
    return where;
}

QString FindTapeFile(const QString& folder, const QString& routeText) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString name = routeText + QStringLiteral("tp.csv");
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

void LoadTapeData(const QString& folder, const QString& routeText) {
    // On the one system where speech never works the file is not read at all.
    if (QRB4Res::GetOsInfo() == QLatin1String("Windows Vista")) return;
    const QString path = FindTapeFile(folder, routeText);
    // The table is replaced only by a file read completely; otherwise it stays whole.
    TapeTable table;
    TapeProblem refusal;
    if (path.isEmpty() || !ReadTapeFile(path, table, &refusal)) {
        qCDebug(platform::logFiles).noquote()
            << "announcement file of route" << routeText << "in" << folder << "refused:"
            << (path.isEmpty() ? QStringLiteral("not found") : path + QStringLiteral(": ") + describe(refusal));
        reportGroup(false);
        return;
    }
    state().table = std::move(table);
    state().folder = folder;
    state().position = 0;
    if (state().speechAvailable) {
        reportGroup(true);
        if (state().enableButtons) state().enableButtons();
    }
}

}  // namespace mdlR_Tape
