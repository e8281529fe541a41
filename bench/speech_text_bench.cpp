// SPDX-License-Identifier: GPL-3.0-or-later
// The speech of long announcements on the GUI thread: speak() and the events
// that follow it, for an announcement of 4 MB (with pauses, and without any),
// for 2 KB under a reading that expands each character to the longest reading a
// table takes, and for 4 MB under that reading (also with phrases of every length
// in the table). Each case runs in a child
// process of its own, which prints the time speak() took, the longest stretch of
// one round of events during the first seconds of speech, and the memory the
// speech took above what the process held before (its peak resident size).
// The engine and the output are stand-ins that take no time, so that the
// back end passes its phrases as fast as the pump hands them on.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "announce/SpeechBackend.h"
#include "bench_support.h"

namespace {

using namespace announce;

constexpr const char* kChildVar = "K72_SPEECH_TEXT_BENCH_CHILD";
constexpr int kWatchMs = 3000;

class QuickEngine : public SpeechEngine {
public:
    QString id() const override { return QStringLiteral("quick"); }
    QString title() const override { return id(); }
    QStringList voices() const override { return {QStringLiteral("v")}; }
    QByteArray synthesize(const QString&, const SpeechSettings&, const Cancelled&) const override {
        std::vector<int16_t> samples(64, 4000);
        return makeWav(samples.data(), samples.size(), 22050);
    }
    QString reading(const QString& text) const override { return text; }
};

// Takes each wave at once and is never busy playing it.
class QuickOutput : public SpeechOutput {
public:
    bool ready() override { return true; }
    bool play(const QByteArray&) override { return true; }
    void stop() override {}
    bool playing() const override { return false; }
    void setVolume(int) override {}
};

// Announcement texts of about the size the announcement file allows (4 MiB in code page 932).
QString fourMegabytes(const QString& unit) {
    const qsizetype characters = (4 << 20) / 2;  // two bytes a character in code page 932
    return unit.repeated(characters / unit.size() + 1).left(characters);
}

QString caseText(const QByteArray& name) {
    if (name == "long") return fourMegabytes(QStringLiteral("次は、市役所前です。お降りの方はお知らせください。"));
    if (name == "unbroken") return fourMegabytes(QStringLiteral("中央病院前経由市役所前行き"));
    if (name == "expand2k") return QString(2048, u'あ');
    if (name.startsWith("expand4m")) return fourMegabytes(QStringLiteral("あ"));
    return {};
}

long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child: one case, its figures on one line: speak() ms, longest round of events ms, peak MB.
void runCase(const QByteArray& name) {
    QTemporaryDir config;
    QuickOutput output;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::make_unique<QuickEngine>());
    auto speech = SpeechBackend::create(output, std::move(engines), config.filePath(QStringLiteral("speech.ini")));
    if (!speech) return;
    if (name.startsWith("expand"))
        speech->readings().add(QStringLiteral("あ"), QString(ReadingTable::kMaxReadingLength, u'い'));
    // Phrases of every length a table takes: each place of the text is looked up at each length.
    if (name.endsWith("AllLengths")) {
        for (int n = 2; n <= ReadingTable::kMaxPhraseLength; ++n)
            speech->readings().add(QString(n, u'x'), QStringLiteral("y"));
    }
    const QString text = caseText(name);
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    speech->speak(text);
    const double speakMs = double(clock.nsecsElapsed()) / 1e6;
    double longestMs = speakMs;
    QElapsedTimer watch;
    watch.start();
    while (speech->speaking() && watch.elapsed() < kWatchMs) {
        clock.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestMs = std::max(longestMs, double(clock.nsecsElapsed()) / 1e6);
    }
    const long peak = statusKb("VmHWM:");
    speech->stop();
    printf("%.3f %.3f %.3f\n", speakMs, longestMs, double(peak - before) / 1024.0);
    fflush(stdout);
}

void speechCase(benchmark::State& state, const char* name) {
    double speakMs = 0, longestMs = 0, peakMb = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVar), QString::fromLatin1(name));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError("the child did not end");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            state.SkipWithError("the child printed no figures");
            return;
        }
        speakMs = std::max(speakMs, figures[0].toDouble());
        longestMs = std::max(longestMs, figures[1].toDouble());
        peakMb = std::max(peakMb, figures[2].toDouble());
        state.SetIterationTime(figures[1].toDouble() / 1e3);
    }
    state.counters["speak_ms"] = speakMs;
    state.counters["longest_event_ms"] = longestMs;
    state.counters["peak_mb"] = peakMb;
    state.counters["goal_ms"] = 100;
    state.counters["goal_mb"] = 64;
}

// The longest round of events is the time shown; the counters hold the worst of the runs.
void BM_SpeakFourMegabytes(benchmark::State& s) { speechCase(s, "long"); }
void BM_SpeakFourMegabytesUnbroken(benchmark::State& s) { speechCase(s, "unbroken"); }
void BM_SpeakTwoKilobytesLongestReading(benchmark::State& s) { speechCase(s, "expand2k"); }
void BM_SpeakFourMegabytesLongestReading(benchmark::State& s) { speechCase(s, "expand4m"); }
void BM_SpeakFourMegabytesLongestReadingAllLengths(benchmark::State& s) { speechCase(s, "expand4mAllLengths"); }
BENCHMARK(BM_SpeakFourMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpeakFourMegabytesUnbroken)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpeakTwoKilobytesLongestReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpeakFourMegabytesLongestReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpeakFourMegabytesLongestReadingAllLengths)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

bool k72BenchChildMain(int argc, char** argv) {
    const QByteArray name = qgetenv(kChildVar);
    if (name.isEmpty()) return false;
    QCoreApplication app(argc, argv);
    runCase(name);
    return true;
}

K72_BENCHMARK_MAIN();
