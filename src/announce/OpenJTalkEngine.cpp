// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/OpenJTalkEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "platform/devlog.h"

#include "platform/appinfo.h"

namespace announce {
namespace {

// The voice's frame period in samples, from the GLOBAL section at the head of
// its file; 0 when it does not say.
int framePeriodOf(const QString& voicePath) {
    QFile f(voicePath);
    // An unreadable file counts as one without a period, so synthesize falls back to the speed
    // rate.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The section is a few hundred bytes of text before the model data.
    const QByteArray head = f.read(4096);
    // The leading newline ties the key to the start of a line, so the tail of a longer key does
    // not match.
    const QByteArray key = "\nFRAME_PERIOD:";
    const qsizetype at = head.indexOf(key);
    if (at < 0) return 0;
    const qsizetype from = at + key.size();
    // At most six digits are taken, which keeps toInt clear of overflow: "FRAME_PERIOD:240" gives
    // 240. With no digit after the colon the slice is empty, ok becomes false and the result is 0.
    qsizetype to = from;
    while (to < head.size() && to - from < 6 && head[to] >= '0' && head[to] <= '9') ++to;
    bool ok = false;
    const int period = head.mid(from, to - from).toInt(&ok);
    return ok && period > 0 ? period : 0;
}

}  // namespace

QStringList speechDataFolders(const QString& exeFolder) {
    if (exeFolder.isEmpty()) return {};
    const QString installed = platform::installedDataFolder(exeFolder);
    if (!installed.isEmpty()) return {installed};
    QStringList candidates{exeFolder + QStringLiteral("/data"), exeFolder + QStringLiteral("/../data"),
                           exeFolder + QStringLiteral("/../share/k72")};
#if defined(K72_SOURCE_DATA_DIR) && defined(K72_BUILD_DIR)
    const QString exe = QFileInfo(exeFolder).canonicalFilePath();
    const QString build = QFileInfo(QStringLiteral(K72_BUILD_DIR)).canonicalFilePath();
    // An empty build path has to be ruled out first, since build + '/' would then be "/" and match
    // every absolute path. The added slash also keeps a sibling such as /src/build2 from passing
    // for a folder inside /src/build.
    if (!build.isEmpty() && (exe == build || exe.startsWith(build + u'/')))
        candidates << QStringLiteral(K72_SOURCE_DATA_DIR);
#endif
    candidates << QStringLiteral("/usr/local/share/k72") << QStringLiteral("/usr/share/k72");
    QStringList found;
    for (const QString& c : candidates) {
        // Cleaning lets the duplicate test see through "..": for /usr/local/bin the candidate
        // "../share/k72" becomes /usr/local/share/k72, the same as a later fixed one, and is
        // listed once, at its earlier place.
        const QString path = QDir::cleanPath(c);
        if (QFileInfo(path).isDir() && !found.contains(path)) found << path;
    }
    return found;
}

QStringList speechDataFolders() {
    return speechDataFolders(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

// The early returns leave the voice lists empty, and that is how an unusable engine shows:
// voices() is empty, and synthesize and reading return nothing without starting a process.
OpenJTalkEngine::OpenJTalkEngine(QString program, QString dictionary, QStringList voiceFolders)
    : program_(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("open_jtalk")) : std::move(program)),
      dictionary_(std::move(dictionary)) {
    if (program_.isEmpty() || !QFileInfo(program_).isExecutable()) {
        qCDebug(platform::logSpeech).noquote()
            << "Open JTalk:"
            << (program_.isEmpty() ? QStringLiteral("open_jtalk not found on the path")
                                   : program_ + QStringLiteral(" is no program"));
        return;
    }
    if (!QFileInfo(dictionary_ + QStringLiteral("/sys.dic")).isFile()) {
        qCDebug(platform::logSpeech).noquote() << "Open JTalk: no dictionary in" << dictionary_;
        return;
    }
    if (voiceFolders.isEmpty()) {
        for (const QString& d : speechDataFolders()) voiceFolders << d + QStringLiteral("/voices");
        voiceFolders << QStringLiteral("/usr/share/hts-voice");
    }
    for (const QString& folder : voiceFolders) {
        QStringList files;
        // Matched by suffix here rather than by a name filter, which would compile a pattern.
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QLatin1String(".htsvoice"), Qt::CaseInsensitive)) files << f;
        }
        // Sorting makes the choice independent of the order in which the file system lists
        // entries. When two files share a base name, the first in this order, from the earliest
        // folder, wins.
        files.sort();
        for (const QString& f : files) {
            const QString name = QFileInfo(f).completeBaseName();
            if (voiceNames_.contains(name)) continue;
            // voiceNames_ and voicePaths_ run in parallel: voicePath looks up an index in one and
            // reads the other, so every append or move must be made to both.
            voiceNames_ << name;
            voicePaths_ << f;
        }
    }
    if (voiceNames_.isEmpty()) qCDebug(platform::logSpeech) << "Open JTalk: no .htsvoice file in" << voiceFolders;
    // The NIT ATR503 M001 voice first: it is the default.
    const qsizetype m001 = voiceNames_.indexOf(QStringLiteral("nitech_jp_atr503_m001"));
    // An index of -1 means the voice is absent and 0 that it already leads; neither needs a move.
    if (m001 > 0) {
        voiceNames_.move(m001, 0);
        voicePaths_.move(m001, 0);
    }
}

QString OpenJTalkEngine::voicePath(const QString& name) const {
    const qsizetype i = voiceNames_.indexOf(name);
    return i < 0 ? QString() : voicePaths_.at(i);
}

bool OpenJTalkEngine::run(const QStringList& args, const QString& text, QByteArray* out, QByteArray* err,
                          const Cancelled& cancelled) const {
    QProcess p;
    p.setProgram(program_);
    p.setArguments(args);
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(timeoutMs_)) return false;
    // One line of input: the program reads its first line only.
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    p.write(line.toUtf8() + '\n');
    // Closing the channel gives the program end of input once the pending line is written.
    p.closeWriteChannel();
    // The wave is read as it comes: QProcess drains both pipes while it waits.
    QElapsedTimer clock;
    clock.start();
    while (!p.waitForFinished(kPollMs)) {
        // waitForFinished also returns false for a process that has already ended. Without this
        // test such a run would keep looping until the time limit and be reported as late.
        if (p.state() == QProcess::NotRunning) break;
        const bool late = clock.elapsed() > timeoutMs_;
        if ((cancelled && cancelled()) || late) {
            p.kill();
            // The short wait lets the killed process be collected before p goes out of scope.
            p.waitForFinished(1000);
            if (late)
                qCDebug(platform::logSpeech).noquote()
                    << "Open JTalk gave no result within" << timeoutMs_ << "ms and was stopped; passed over:" << line;
            return false;
        }
    }
    const QByteArray o = p.readAllStandardOutput();
    const QByteArray e = p.readAllStandardError();
    // Both buffers are filled even when the program failed, so callers must look at the return
    // value before using them.
    if (out) *out = o;
    if (err) *err = e;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray OpenJTalkEngine::synthesize(const QString& text, const SpeechSettings& settings,
                                       const Cancelled& cancelled) const {
    const SpeechSettings s = settings.clamped();
    // An empty or unknown voice name falls back to the first voice; with no voices at all the path
    // stays empty and the next line returns.
    const QString voice = voicePath(s.voice.isEmpty() || voicePath(s.voice).isEmpty() ? voiceNames_.value(0) : s.voice);
    if (voice.isEmpty() || text.trimmed().isEmpty()) return {};
    // The wave goes to /dev/stdout, where run collects it. For the speed below, adding half the
    // divisor rounds to the nearest period: 240 at speed 130 gives (24000 + 65) / 130 = 185, where
    // plain division would give 184. Without a known period, 130 is passed as the rate 1.30.
    QStringList args = {
        QStringLiteral("-x"),     dictionary_,           QStringLiteral("-m"),         voice, QStringLiteral("-fm"),
        QString::number(s.pitch), QStringLiteral("-ow"), QStringLiteral("/dev/stdout")};
    // The speed as a shorter or longer frame period: every sound and pause
    // scales alike and the pitch stays. The speed rate (-r) would lengthen or
    // shorten mostly the silence around the phrase, which is trimmed away.
    if (const int period = framePeriodOf(voice); period > 0)
        args << QStringLiteral("-p") << QString::number(std::max(1, (period * 100 + s.speed / 2) / s.speed));
    else
        args << QStringLiteral("-r") << QString::number(s.speed / 100.0, 'f', 2);
    QByteArray wav;
    if (!run(args, text, &wav, nullptr, cancelled)) return {};
    WavData check;
    // The parse serves as a check: the caller gets the program's bytes unchanged, or an empty
    // array when they do not form a readable wave.
    return parseWav(wav, check) ? wav : QByteArray();
}

QString OpenJTalkEngine::reading(const QString& text) const {
    const QString voice = voicePaths_.value(0);
    if (voice.isEmpty()) return {};
    // Here the trace is the result and the wave is thrown away, so the trace takes standard error.
    // The first voice is passed whatever the settings say, as the reading comes from the text
    // analysis.
    const QStringList args = {
        QStringLiteral("-x"),          dictionary_,           QStringLiteral("-m"),       voice, QStringLiteral("-ot"),
        QStringLiteral("/dev/stderr"), QStringLiteral("-ow"), QStringLiteral("/dev/null")};
    QByteArray trace;
    if (!run(args, text, nullptr, &trace)) return {};
    // The text analysis lists one word per line: surface, part of speech, ..., reading, pronunciation.
    QString result;
    bool inAnalysis = false;
    for (const QString& line : QString::fromUtf8(trace).split(u'\n')) {
        // Each bracketed heading opens a new section, so the flag goes on at the text analysis and
        // off again at the next heading.
        if (line.startsWith(u'[')) {
            inAnalysis = line.startsWith(QStringLiteral("[Text analysis result]"));
            continue;
        }
        if (!inAnalysis || line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(u',');
        // Field 9 is read below, so a line with fewer than ten fields is skipped; entries classed
        // as 記号 (symbols) add nothing to the reading.
        if (f.size() < 10 || f.at(1) == QStringLiteral("記号")) continue;
        result += QString(f.at(9)).remove(u'’');
    }
    return result;
}

}  // namespace announce
