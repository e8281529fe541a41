// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape_say.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "announce/MecabWords.h"
#include "announce/OpenJTalkEngine.h"
#include "announce/SpeechBackend.h"
#include "arguments.h"
#include "output.h"
#include "tape.h"

namespace hy3::tape {
namespace {

using announce::ReadingSource;
using output::text;

// The number K72 asks for the phrases of a long first phrase, as the speech back end does.
constexpr int kFirstMax = 12;

QString sourceName(ReadingSource source) {
    switch (source) {
        case ReadingSource::Program:
            return text("program table", "K72 の読み表");
        case ReadingSource::Route:
            return text("route readings", "路線の読み");
        case ReadingSource::Operator:
            return text("operator readings", "利用者の読み");
        case ReadingSource::Number:
            return text("number rule", "数の読み方");
    }
    return {};
}

// Each piece is escaped before joining, so the separators are added to text that is already fit to
// show.
QString joined(const QStringList& pieces) {
    QStringList shown;
    for (const QString& p : pieces) shown << output::escapeControls(p);
    return shown.join(QStringLiteral(" | "));
}

QString describe(const Spoken& s) {
    QString out = text("line %1: %2\n", "%1 行目: %2\n").arg(s.line).arg(output::escapeControls(s.text));
    if (s.phrases.isEmpty()) return out + text("  (nothing to speak)\n", "  （話すことがありません）\n");
    out += text("  phrases: %1\n", "  区切り: %1\n").arg(joined(s.phrases));
    // Without an engine kana stays empty and this line is left out, while the phrases are still
    // shown.
    if (!s.kana.isEmpty()) out += text("  spoken:  %1\n", "  読み:   %1\n").arg(joined(s.kana));
    // Replacements are listed in the order they were met and repeats are dropped: A, B, A prints A
    // and B. s.replaced itself keeps them all.
    announce::Replacements shown;  // each once, where it first stands
    for (const announce::Replacement& r : s.replaced) {
        if (shown.contains(r)) continue;
        shown << r;
        // A replacement that names no file shows its source alone; otherwise the file's name
        // follows after a comma.
        const QString from = r.file.isEmpty()
                                 ? sourceName(r.source)
                                 : QStringLiteral("%1, %2").arg(sourceName(r.source), output::fileName(r.file));
        out += QStringLiteral("  %1 → %2 (%3)\n")
                   .arg(output::escapeControls(r.written), output::escapeControls(r.reading), from);
    }
    return out;
}

// The announcement files of a folder, by name: those ending in "tp.csv" in any case.
QStringList tapeFiles(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    // QDir::Files keeps out a subfolder whose name happens to end in "tp.csv".
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String("tp.csv"), Qt::CaseInsensitive)) files << dir.filePath(name);
    }
    return files;
}

}  // namespace

// The parameter text hides output::text inside this function. line is left at 0 for the caller to
// set, as the entry's place in the file is not known here.
Spoken spokenEntry(const QString& text, const announce::ReadingTable& readings, const announce::WordEnds& wordEnds,
                   const announce::SpeechEngine* engine) {
    Spoken s;
    s.text = text;
    // A piece at a time, as the back end reads an announcement.
    announce::PhraseSource source(text, readings, kFirstMax, wordEnds);
    while (!source.atEnd()) s.phrases += source.next(&s.replaced);
    // One reading is added per phrase, in the same order, so kana[i] belongs to phrases[i].
    if (engine) {
        for (const QString& p : s.phrases) s.kana << engine->reading(p);
    }
    return s;
}

int say(const QStringList& args) {
    const QString usageText = output::usage(usageLines());
    const arguments::Arguments a(args, {arguments::valued("route")});
    // An answer here ends the command with that exit status, before the count of files is looked
    // at.
    if (const auto answer = a.answered(usageText)) return *answer;
    if (a.files().size() != 1) return arguments::usageError({}, usageText);
    const bool routeGiven = a.isSet("route");
    const QString route = a.value("route");
    const QFileInfo given(a.files()[0]);
    QString folder;
    QStringList files;
    if (given.isDir()) {
        folder = given.filePath();
        if (routeGiven) {
            // The route number as K72 writes it into the file name: leading zeros dropped.
            bool ok = false;
            // Going through a number drops the zeros: "0012" becomes 12 and the search is for
            // route "12". An empty or non-numeric value fails the conversion and is refused with
            // status 2, as is a negative one.
            const qint64 number = route.toLongLong(&ok);
            if (!ok || number < 0) {
                output::print(
                    stderr,
                    text("hy3: --route takes a route number\n", "hy3: --route には路線番号を指定します\n") + usageText);
                return 2;
            }
            const QString file = mdlR_Tape::FindTapeFile(folder, QString::number(number));
            if (file.isEmpty())
                return output::fail(text("%1 holds no announcement file of route %2 (%2tp.csv)",
                                         "%1 に路線 %2 の放送データ（%2tp.csv）がありません")
                                        .arg(output::fileName(folder))
                                        .arg(number));
            files << file;
        } else {
            files = tapeFiles(folder);
            if (files.isEmpty())
                return output::fail(
                    text("%1 holds no announcement file (NOtp.csv)", "%1 に放送データ（番号tp.csv）がありません")
                        .arg(output::fileName(folder)));
        }
    } else {
        // A path that is not a folder lands here, even one that does not exist; that shows up
        // later, when reading it fails.
        if (routeGiven) {
            output::print(
                stderr,
                text("hy3: --route goes with a folder\n", "hy3: --route はフォルダーと共に指定します\n") + usageText);
            return 2;
        }
        // The file's own folder is kept so that the readings.txt lying beside it is used, just as
        // when the folder itself is given.
        folder = given.absolutePath();
        files << given.filePath();
    }

    // The program's data folders (its reading table, the voices) are found from where it
    // lies, as K72 finds its own: the application knows its place.
    static int argc = 1;
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static. name is a writable array because argv holds pointers to non-const char.
    static char name[] = "hy3";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    // An application that already exists is used as it is, since Qt allows one at a time. One made
    // here ends when say returns.
    if (!QCoreApplication::instance()) application.emplace(argc, argv);

    // The tables K72 reads for a route in this folder.
    const QFileInfo routeTable(QDir(folder).filePath(QStringLiteral("readings.txt")));
    // Loaded once, as all the files come from the same folder. An empty path is passed when the
    // folder has no readings.txt.
    const announce::ReadingTable readings =
        announce::SpeechBackend::loadReadings(routeTable.isFile() ? routeTable.absoluteFilePath() : QString());
    const announce::MecabWords words;
    announce::WordEnds wordEnds;
    // The lambda holds words by reference, so words must outlive wordEnds; declaring it first
    // ensures that. When words is not ready, wordEnds stays as default-made.
    if (words.ready()) wordEnds = [&words](const QString& t) { return words.wordEnds(t); };
    const announce::OpenJTalkEngine openJTalk;
    // A null engine is how spokenEntry learns to skip the readings. The pointer leads to the local
    // openJTalk, so it must not be kept beyond this function.
    const announce::SpeechEngine* engine = openJTalk.available() ? &openJTalk : nullptr;
    // The notice goes to stderr, apart from the listing on stdout, and does not change the exit
    // status.
    if (!engine)
        output::print(stderr, text("hy3: Open JTalk is not installed: the phrases are shown without their reading\n",
                                   "hy3: Open JTalk がないため、読みなしで区切りだけを示します\n"));

    // A file that cannot be read sets the status and the loop goes on. Later files that read well
    // do not set it back to 0.
    int status = 0;
    for (const QString& file : files) {
        mdlR_Tape::TapeTable table;
        mdlR_Tape::TapeProblem refusal;
        if (!mdlR_Tape::ReadTapeFile(file, table, &refusal)) {
            status = output::fail(located(file, refusal));
            continue;
        }
        // Entry by entry as each is read, so that a long file shows how far it has come.
        output::print(stdout, output::fileName(file) + u'\n');
        for (qsizetype i = 0; i < table.size(); ++i) {
            Spoken s = spokenEntry(table[i].Text, readings, wordEnds, engine);
            s.line = int(i) + 1;
            output::print(stdout, describe(s));
            // stdout may be fully buffered when it is piped, which would hold back finished
            // entries while later ones are still being worked on.
            std::fflush(stdout);
        }
    }
    return status;
}

}  // namespace hy3::tape
