#include "announce/mdlR_Tape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/QRB4Res.h"
#include "platform/cp932.h"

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
// blanks trimmed. pos ends after the field's comma, or at the end of the line.
QString readTextField(QStringView line, qsizetype& pos) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    QString text;
    if (pos < line.size() && line[pos] == u'"') {
        ++pos;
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
            break;
        }
        while (pos < line.size() && line[pos] != u',') ++pos;
    } else {
        const qsizetype start = pos;
        while (pos < line.size() && line[pos] != u',') ++pos;
        text = trimBlanks(line.mid(start, pos - start)).toString();
    }
    if (pos < line.size()) ++pos;  // the comma
    return text;
}

// Reads a number field: blanks and enclosing quotes ignored, empty or missing
// reads 0. False when it is not a decimal integer in -32768..32767.
bool readNumberField(QStringView line, qsizetype& pos, int16_t& value) {
    const qsizetype start = pos;
    while (pos < line.size() && line[pos] != u',') ++pos;
    QStringView field = trimBlanks(line.mid(start, pos - start));
    if (pos < line.size()) ++pos;
    if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"') field = trimBlanks(field.mid(1, field.size() - 2));
    if (field.isEmpty()) {
        value = 0;
        return true;
    }
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-') && field.size() > 1;
        if (!sign && (c < u'0' || c > u'9')) return false;
    }
    bool ok = false;
    const qlonglong n = field.toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767) return false;
    value = static_cast<int16_t>(n);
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

bool ParseTapeFile(const QByteArray& bytes, TapeTable& table) {
    const QString text = platform::fromCp932(bytes);
    const QList<QStringView> lines = splitLines(text);
    if (lines.isEmpty()) return false;
    TapeTable parsed;
    parsed.reserve(lines.size());
    for (QStringView line : lines) {
        // A blank line keeps its place as an empty entry, so entry n stays line n.
        TapeEntry entry;
        qsizetype pos = 0;
        entry.Text = readTextField(line, pos);
        if (!readNumberField(line, pos, entry.StepMark) || !readNumberField(line, pos, entry.SoundFlag)) return false;
        parsed.append(std::move(entry));  // fields after the third are ignored
    }
    table = std::move(parsed);
    return true;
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
    // Only a regular file of a believable size is read: a pipe would block the
    // route setting, and a huge file would hold the windows while it is parsed.
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxTapeFileBytes || !file.open(QIODevice::ReadOnly)) {
        reportGroup(false);
        return;
    }
    const QByteArray bytes = file.read(kMaxTapeFileBytes + 1);
    const bool readOk = file.error() == QFileDevice::NoError && bytes.size() <= kMaxTapeFileBytes;
    file.close();
    // The table is replaced only by a file read completely; otherwise it stays whole.
    TapeTable table;
    if (!readOk || !ParseTapeFile(bytes, table)) {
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
