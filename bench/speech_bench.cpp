// SPDX-License-Identifier: GPL-3.0-or-later
// Time from a press of "送り" to the first sound of its speech in the final
// mix, for a twenty-character announcement, with each engine: on a back end
// that has spoken before, and on the first press after the back end was made;
// and with Open JTalk for texts without a pause (a sentence of twenty-one
// characters, two thousand characters, forty digits, a route announcement of 268
// characters); and the time Open JTalk takes over each phrase of that announcement.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "announce/AnnounceControl.h"
#include "announce/AudioBackend.h"
#include "announce/MecabEspeakEngine.h"
#include "announce/OpenJTalkEngine.h"
#include "announce/SoundModule.h"
#include "announce/SpeechAudioOutput.h"
#include "announce/mdlR_Tape.h"
#include "bench_support.h"
#include "platform/cp932.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace announce;

// The handshake between the measuring thread and the mix tap: pressAndTime sets g_armed, and the
// tap clears it at the first loud sample. g_heardAt holds raw steady_clock ticks and is meaningful
// only once the tap has cleared g_armed.
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_heardAt{0};

void installTap() {
    AudioBackend::instance().setMixTap([](const int16_t* samples, int count) {
        if (!g_armed.load(std::memory_order_acquire)) return;
        for (int i = 0; i < count; ++i) {
            if (std::abs(int(samples[i])) > 200) {
                // The time is stored before the release store that disarms, so a thread that reads
                // false with acquire also sees this time. In the other order it could read the
                // time of an earlier press.
                g_heardAt.store(Clock::now().time_since_epoch().count());
                g_armed.store(false, std::memory_order_release);
                return;
            }
        }
    });
}

// Twenty characters, with a first phrase of three; and twenty-one without a pause.
const QString kAnnouncement = QStringLiteral("次は、中央病院前です。お降りの方はどうぞ。");
const QString kUnbroken = QStringLiteral("お降りの方はお近くのボタンでお知らせ下さい");
// Two thousand characters without a comma, a stop or a particle to cut after, and forty digits.
const QString kLong = QStringLiteral("中央病院前経由市役所前行き").repeated(160).left(2000);
const QString kDigits = QStringLiteral("1234567890").repeated(4);
// A route bus announcement of 268 characters without a single pause.
const QString kNoPause = QStringLiteral(
    "毎度ご乗車ありがとうございます次は市役所前です市役所前でお降りの方はお近くの降車ボタンでお知らせくださ"
    "いバスが完全に停車してから席をお立ちくださいこのバスは中央病院前経由駅前行きです優先席付近では携帯電話の"
    "電源をお切りくださいお年寄りや体の不自由な方に席をお譲りくださいお忘れ物のないようご注意くださいまた走行"
    "中は危険ですので車内を移動なさらないようお願いいたします運賃は後払いです整理券をお取りくださいICカードを"
    "ご利用のお客様は乗車時と降車時にカードをカードリーダーにタッチしてください千円札の両替ができますのでどう"
    "ぞご利用ください");

// Writes the same text in all 1000 rows, so whichever of them a press reads, the announcement is
// the same. The directory is static and stays until the program exits.
void loadTape(const QString& text) {
    static QTemporaryDir dir;
    QFile f(dir.filePath("1tp.csv"));
    if (f.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < 1000; ++i) f.write(platform::toCp932(text + ",0,0\r\n"));
    }
    f.close();
    mdlR_Tape::LoadTapeData(dir.path(), "1");
}

// Hands the back end a single engine, so a run measures the one that was asked for. The output and
// the settings directory are static because each back end made in the fresh runs uses them again,
// and the output is passed by reference.
std::unique_ptr<SpeechComponent> makeSpeech(bool openJTalk) {
    static SpeechAudioOutput output;
    static QTemporaryDir config;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    if (openJTalk)
        engines.push_back(std::make_unique<OpenJTalkEngine>());
    else
        engines.push_back(std::make_unique<MecabEspeakEngine>());
    return SpeechBackend::create(output, std::move(engines), config.filePath("speech.ini"));
}

// One press, timed to the first sound; false when nothing was heard in 5 s.
bool pressAndTime(AnnounceControl& control, benchmark::State& state) {
    // Speech left from the press before must be stopped, and the mix silent, before the tap is
    // armed; otherwise its tail would be taken for the new sound and give too short a time.
    if (auto* b = dynamic_cast<SpeechBackend*>(control.component())) b->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the mix fall silent
    g_armed.store(true, std::memory_order_release);
    const auto start = Clock::now();
    control.cmdTapeNext_Click();
    // The wait keeps the Qt event loop turning, so queued events and timers still run between the
    // click and the sound. The polling step does not coarsen the result, since the tap itself
    // stamps the time.
    while (g_armed.load(std::memory_order_acquire) && Clock::now() - start < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Still armed means the wait ran out. The exchange disarms in the same step, so a late sound
    // cannot be recorded, while one caught just after the last poll still counts.
    if (g_armed.exchange(false)) return false;
    state.SetIterationTime(
        std::chrono::duration<double>(Clock::time_point(Clock::duration(g_heardAt.load())) - start).count());
    return true;
}

void speechStart(benchmark::State& state, bool openJTalk, bool fresh, const QString& text = kAnnouncement) {
    AudioBackend::instance().ensureDevice();
    installTap();
    loadTape(text);
    AnnounceControl control({}, [openJTalk] { return makeSpeech(openJTalk); });
    control.InitSpeech();
    if (!control.component()) {
        state.SkipWithError("engine not available");
        return;
    }
    for (auto _ : state) {
        // Remaking the speech back end here costs the result nothing: the clock starts inside
        // pressAndTime, and only the time it sets is reported.
        if (fresh) {
            control.ReleaseSpeech();
            control.InitSpeech();
        }
        if (!pressAndTime(control, state)) {
            state.SkipWithError("no speech heard");
            break;
        }
    }
    control.cmdTapeStop_Click();
    AudioBackend::instance().setMixTap(nullptr);
}

void BM_SpeechStartOpenJTalk(benchmark::State& s) { speechStart(s, true, false); }
void BM_SpeechStartOpenJTalkFirstPress(benchmark::State& s) { speechStart(s, true, true); }
void BM_SpeechStartOpenJTalkUnbroken(benchmark::State& s) { speechStart(s, true, false, kUnbroken); }
void BM_SpeechStartOpenJTalkLong(benchmark::State& s) { speechStart(s, true, false, kLong); }
void BM_SpeechStartOpenJTalkDigits(benchmark::State& s) { speechStart(s, true, false, kDigits); }
void BM_SpeechStartOpenJTalkNoPause(benchmark::State& s) { speechStart(s, true, false, kNoPause); }
void BM_SpeechStartMecabEspeak(benchmark::State& s) { speechStart(s, false, false); }

// Every phrase of the 268 characters without a pause made by Open JTalk one after another, cut
// as the back end cuts them (MeCab in the sound module): the time of the whole and, as a counter,
// of the slowest phrase, which the engine's timeout must never reach.
void BM_OpenJTalkPhrasesOfNoPause(benchmark::State& state) {
    const OpenJTalkEngine engine;
    SoundModule* module = soundModule();
    if (!engine.available() || !module) {
        state.SkipWithError("Open JTalk or the sound module not available");
        return;
    }
    const QStringList phrases = splitPhrases(prepareForSpeech(kNoPause, ReadingTable()), 12,
                                             [module](const QString& t) { return module->wordEnds(t); });
    double slowest = 0;
    for (auto _ : state) {
        for (const QString& p : phrases) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(engine.synthesize(p, {}));
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["phrases"] = double(phrases.size());
    state.counters["slowest_phrase_ms"] = slowest;
}
void BM_SpeechStartMecabEspeakFirstPress(benchmark::State& s) { speechStart(s, false, true); }
BENCHMARK(BM_SpeechStartOpenJTalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SpeechStartOpenJTalkFirstPress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpeechStartOpenJTalkUnbroken)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpeechStartOpenJTalkLong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpeechStartOpenJTalkDigits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpeechStartOpenJTalkNoPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenJTalkPhrasesOfNoPause)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpeechStartMecabEspeak)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SpeechStartMecabEspeakFirstPress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

K72_BENCHMARK_MAIN();
