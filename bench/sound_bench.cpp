// SPDX-License-Identifier: GPL-3.0-or-later
// Time from PlaySoundFile to the sound starting in the final mix, for a wave
// and a short MIDI file, and the processor use of the open, idle device.
#include <sys/resource.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <thread>

#include "announce/AudioBackend.h"
#include "announce/mdlSndAPI.h"
#include "bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set by the mix tap at the first mix buffer holding a sample above the silence level.
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_heardAt{0};

void installTap() {
    announce::AudioBackend::instance().setMixTap([](const int16_t* samples, int count) {
        if (!g_armed.load(std::memory_order_acquire)) return;
        for (int i = 0; i < count; ++i) {
            if (std::abs(static_cast<int>(samples[i])) > 200) {
                g_heardAt.store(Clock::now().time_since_epoch().count());
                g_armed.store(false, std::memory_order_release);
                return;
            }
        }
    });
}

QByteArray toneWav(int ms) {
    const int rate = 44100, frames = rate * ms / 1000;
    QByteArray data;
    for (int f = 0; f < frames; ++f) {
        const auto s = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440.0 * f / rate));
        data.append(reinterpret_cast<const char*>(&s), 2);
    }
    auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
           u16(2) + u16(16) + "data" + u32(data.size()) + data;
}

// Plays path repeatedly and reports, per play, the time until the mix first holds it.
// The plays come at random moments of the mix cycle, as an operator's clicks do; a fixed
// pause between them would lock onto one phase of the cycle.
void measureStart(benchmark::State& state, const QString& path) {
    installTap();
    std::mt19937 random(72);
    std::uniform_int_distribution<int> phaseUs(0, 12000);
    for (auto _ : state) {
        mdlSndAPI::CloseAllSounds();
        // Let the mix fall silent, then wait a part of a mix cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(15) + std::chrono::microseconds(phaseUs(random)));
        g_armed.store(true, std::memory_order_release);
        const auto start = Clock::now();
        mdlSndAPI::PlaySoundFile(path, "S1", 0, 0);
        while (g_armed.load(std::memory_order_acquire) && Clock::now() - start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const auto heard = Clock::time_point(Clock::duration(g_heardAt.load()));
        state.SetIterationTime(std::chrono::duration<double>(heard - start).count());
    }
    mdlSndAPI::CloseAllSounds();
    announce::AudioBackend::instance().setMixTap(nullptr);
    state.SetLabel(announce::AudioBackend::instance().driverName().toStdString());
}

QString samplePath(const char* name) { return QStringLiteral(K72_SOURCE_DIR "/samples/sounds/") + name; }

void BM_WaveStart(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(toneWav(200));
    f.close();
    measureStart(state, path);
}
BENCHMARK(BM_WaveStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The call alone: check, close, decode and start (no waiting for the mix).
void BM_WavePlayCall(benchmark::State& state) {
    const QString path = samplePath("chime.wav");
    for (auto _ : state) mdlSndAPI::PlaySoundFile(path, "S1", 0, 0);
    mdlSndAPI::CloseAllSounds();
}
BENCHMARK(BM_WavePlayCall)->Unit(benchmark::kMicrosecond);

void BM_SampleWaveStart(benchmark::State& state) { measureStart(state, samplePath("chime.wav")); }
BENCHMARK(BM_SampleWaveStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SampleMidiStart(benchmark::State& state) {
    mdlSndAPI::PlaySoundFile(samplePath("melody.mid"), "S1", 0, 0);  // loads the soundfont once
    measureStart(state, samplePath("melody.mid"));
}
BENCHMARK(BM_SampleMidiStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The first MIDI sound of a run also loads the soundfont.
void BM_FirstMidiStartWithSoundFontLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        announce::AudioBackend::instance().shutdown();
        announce::AudioBackend::instance().ensureDevice();
        installTap();
        g_armed.store(true);
        state.ResumeTiming();
        const auto start = Clock::now();
        mdlSndAPI::PlaySoundFile(samplePath("melody.mid"), "S1", 0, 0);
        while (g_armed.load() && Clock::now() - start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        state.SetIterationTime(
            std::chrono::duration<double>(Clock::time_point(Clock::duration(g_heardAt.load())) - start).count());
    }
    mdlSndAPI::CloseAllSounds();
    announce::AudioBackend::instance().setMixTap(nullptr);
}
BENCHMARK(BM_FirstMidiStartWithSoundFontLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms, as the idle program does.
void idleFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The play call when the device was closed for idleness: it opens the device again.
void BM_WavePlayCallFromIdle(benchmark::State& state) {
    const QString path = samplePath("chime.wav");
    auto& backend = announce::AudioBackend::instance();
    for (auto _ : state) {
        state.PauseTiming();
        mdlSndAPI::CloseAllSounds();
        backend.stopDeviceIfIdle();
        state.ResumeTiming();
        mdlSndAPI::PlaySoundFile(path, "S1", 0, 0);
    }
    mdlSndAPI::CloseAllSounds();
}
BENCHMARK(BM_WavePlayCallFromIdle)->Unit(benchmark::kMicrosecond)->Iterations(50);

// Processor use of the whole process, idle in its event loop, after the device was opened
// once and the last sound has ended.
void BM_IdleDeviceCpu(benchmark::State& state) {
    auto& backend = announce::AudioBackend::instance();
    backend.ensureDevice();
    mdlSndAPI::PlaySoundFile(samplePath("chime.wav"), "S1", 1, 0);
    mdlSndAPI::CloseAllSounds();
    idleFor(announce::AudioBackend::kIdleStopMs + 200);
    double percent = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        idleFor(3000);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        percent = 100.0 * (cpuSeconds() - cpu0) / wall;
    }
    state.counters["cpu_percent"] = percent;
    state.counters["device_running"] = backend.deviceRunning() ? 1 : 0;
    state.SetLabel(backend.driverName().toStdString());
}
BENCHMARK(BM_IdleDeviceCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN()
