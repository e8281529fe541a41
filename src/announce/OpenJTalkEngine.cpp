#include "announce/OpenJTalkEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/appinfo.h"

namespace announce {

QStringList speechDataFolders(const QString& exeFolder) {
    if (exeFolder.isEmpty()) return {};
    const QString installed = platform::installedDataFolder(exeFolder);
    if (!installed.isEmpty()) return {installed};
    QStringList candidates{exeFolder + QStringLiteral("/data"), exeFolder + QStringLiteral("/../data"),
                           exeFolder + QStringLiteral("/../share/k72")};
#if defined(K72_SOURCE_DATA_DIR) && defined(K72_BUILD_DIR)
    const QString exe = QFileInfo(exeFolder).canonicalFilePath();
    const QString build = QFileInfo(QStringLiteral(K72_BUILD_DIR)).canonicalFilePath();
    if (!build.isEmpty() && (exe == build || exe.startsWith(build + u'/')))
        candidates << QStringLiteral(K72_SOURCE_DATA_DIR);
#endif
    candidates << QStringLiteral("/usr/local/share/k72") << QStringLiteral("/usr/share/k72");
    QStringList found;
    for (const QString& c : candidates) {
        const QString path = QDir::cleanPath(c);
        if (QFileInfo(path).isDir() && !found.contains(path)) found << path;
    }
    return found;
}

QStringList speechDataFolders() {
    return speechDataFolders(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

OpenJTalkEngine::OpenJTalkEngine(QString program, QString dictionary, QStringList voiceFolders)
    : program_(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("open_jtalk")) : std::move(program)),
      dictionary_(std::move(dictionary)) {
    if (program_.isEmpty() || !QFileInfo(program_).isExecutable()) return;
    if (!QFileInfo(dictionary_ + QStringLiteral("/sys.dic")).isFile()) return;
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
        files.sort();
        for (const QString& f : files) {
            const QString name = QFileInfo(f).completeBaseName();
            if (voiceNames_.contains(name)) continue;
            voiceNames_ << name;
            voicePaths_ << f;
        }
    }
    // The NIT ATR503 M001 voice first: it is the default.
    const qsizetype m001 = voiceNames_.indexOf(QStringLiteral("nitech_jp_atr503_m001"));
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
    if (!p.waitForStarted(kTimeoutMs)) return false;
    // One line of input: the program reads its first line only.
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    p.write(line.toUtf8() + '\n');
    p.closeWriteChannel();
    // The wave is read as it comes: QProcess drains both pipes while it waits.
    QElapsedTimer clock;
    clock.start();
    while (!p.waitForFinished(kPollMs)) {
        if (p.state() == QProcess::NotRunning) break;
        if ((cancelled && cancelled()) || clock.elapsed() > kTimeoutMs) {
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
    }
    const QByteArray o = p.readAllStandardOutput();
    const QByteArray e = p.readAllStandardError();
    if (out) *out = o;
    if (err) *err = e;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray OpenJTalkEngine::synthesize(const QString& text, const SpeechSettings& settings,
                                       const Cancelled& cancelled) const {
    const SpeechSettings s = settings.clamped();
    const QString voice = voicePath(s.voice.isEmpty() || voicePath(s.voice).isEmpty() ? voiceNames_.value(0) : s.voice);
    if (voice.isEmpty() || text.trimmed().isEmpty()) return {};
    const QStringList args = {QStringLiteral("-x"),  dictionary_,
                              QStringLiteral("-m"),  voice,
                              QStringLiteral("-r"),  QString::number(s.speed / 100.0, 'f', 2),
                              QStringLiteral("-fm"), QString::number(s.pitch),
                              QStringLiteral("-ow"), QStringLiteral("/dev/stdout")};
    QByteArray wav;
    if (!run(args, text, &wav, nullptr, cancelled)) return {};
    WavData check;
    return parseWav(wav, check) ? wav : QByteArray();
}

QString OpenJTalkEngine::reading(const QString& text) const {
    const QString voice = voicePaths_.value(0);
    if (voice.isEmpty()) return {};
    const QStringList args = {
        QStringLiteral("-x"),          dictionary_,           QStringLiteral("-m"),       voice, QStringLiteral("-ot"),
        QStringLiteral("/dev/stderr"), QStringLiteral("-ow"), QStringLiteral("/dev/null")};
    QByteArray trace;
    if (!run(args, text, nullptr, &trace)) return {};
    // The text analysis lists one word per line: surface, part of speech, ..., reading, pronunciation.
    QString result;
    bool inAnalysis = false;
    for (const QString& line : QString::fromUtf8(trace).split(u'\n')) {
        if (line.startsWith(u'[')) {
            inAnalysis = line.startsWith(QStringLiteral("[Text analysis result]"));
            continue;
        }
        if (!inAnalysis || line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(u',');
        if (f.size() < 10 || f.at(1) == QStringLiteral("記号")) continue;
        result += QString(f.at(9)).remove(u'’');
    }
    return result;
}

}  // namespace announce
