// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "announce/MidiRenderer.h"
#include "announce/OffThread.h"
#include "platform/devlog.h"

namespace announce {
namespace {

// Wave sounds up to 5 s long, from up to 4 MB of samples, are decoded on the calling thread
// (a few milliseconds at most); longer ones on a worker.
bool decodesInline(const WaveLayout& l) { return l.mixFrames() <= int64_t{5} * kMixRate && l.fileBytes <= 4 << 20; }
// The mixer channel of the speech output, after the four sound channels.
constexpr int kSpeechChannel = AudioBackend::kChannels;

// A decoded sound in the device's format and the mixer's view of it.
struct Sound {
    std::vector<int16_t> samples;
    Mix_Chunk chunk{};
    bool loaded = false;

    void take(std::vector<int16_t>&& s) {
        samples = std::move(s);
        chunk.allocated = 0;  // the samples are ours: the mixer never frees them
        chunk.abuf = reinterpret_cast<Uint8*>(samples.data());
        chunk.alen = static_cast<Uint32>(samples.size() * sizeof(int16_t));
        chunk.volume = MIX_MAX_VOLUME;
        loaded = !samples.empty();
    }
    void drop() {
        samples = {};
        chunk = {};
        loaded = false;
    }
    int lengthMs() const { return static_cast<int>(samples.size() / kMixChannels * 1000 / kMixRate); }
};

struct ChannelState {
    Sound sound;
    uint64_t opens = 0;                         // counted up by every open and close
    std::shared_ptr<std::atomic<bool>> cancel;  // of the load under way, if any
};

// A waiting play on the user-interface thread.
struct Waiter {
    int channel;
    uint64_t generation;
    QEventLoop* loop;
};

bool onUiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

struct AudioBackend::Impl {
    bool ready = false;    // the device was opened once: the driver works
    bool running = false;  // the device is open now
    bool deviceFailed = false;
    ChannelState channels[kChannels];
    Sound speech;
    uint64_t speechPlays = 0;                         // counted up by every play and stop of the speech
    std::shared_ptr<std::atomic<bool>> speechCancel;  // of the speech decode under way, if any
    int speechVolume = MIX_MAX_VOLUME;
    MidiRenderer midi;
    MixTap tap;  // read on the audio thread under the device lock
    DecodeWork lastWork;

    // Play generations per channel: started is counted up by each play,
    // finished takes the started value when the channel ends, is halted or replaced.
    std::atomic<uint64_t> started[kChannels] = {};
    std::atomic<uint64_t> finished[kChannels] = {};
    std::mutex mutex;
    std::condition_variable cv;

    QObject* notifier = nullptr;   // context on the user-interface thread for finish notices
    QTimer* idleTimer = nullptr;   // child of notifier
    std::vector<Waiter*> waiters;  // touched on the user-interface thread only

    // The play generation last cut short by a halt (a stop, close or new play) per channel.
    std::atomic<uint64_t> halted[kChannels] = {};

    bool ended(int c, uint64_t generation) const { return finished[c].load() >= generation; }

    // Halts channel c on purpose; a waiting play of it returns at once.
    void halt(int c) {
        {
            std::lock_guard<std::mutex> lock(mutex);  // a waiter off the UI thread sees it before the notify
            halted[c].store(started[c].load());
        }
        if (running) Mix_HaltChannel(c);
        cv.notify_all();
        deliver(c);
    }

    void deliver(int c) {
        for (Waiter* w : waiters) {
            if (w->channel == c && ended(c, w->generation)) w->loop->quit();
        }
    }
};

namespace {
std::atomic<AudioBackend::Impl*> g_impl{nullptr};

void SDLCALL onChannelFinished(int c) {
    AudioBackend::Impl* d = g_impl.load();
    if (!d || c < 0 || c > kSpeechChannel) return;
    if (c < AudioBackend::kChannels) {
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->finished[c].store(d->started[c].load());
        }
        d->cv.notify_all();
    }
    // Runs on SDL's audio thread or inside a halt: hand the notice to the UI thread.
    if (QObject* n = d->notifier) {
        QMetaObject::invokeMethod(
            n,
            [d, c] {
                if (c < AudioBackend::kChannels) d->deliver(c);
                if (d->idleTimer) d->idleTimer->start();
            },
            Qt::QueuedConnection);
    }
}

void SDLCALL onPostMix(void* udata, Uint8* stream, int len) {
    auto* d = static_cast<AudioBackend::Impl*>(udata);
    if (d->tap) d->tap(reinterpret_cast<const int16_t*>(stream), len / 2);
}

// Opens the SDL device in the one format every sound is decoded to; SDL converts
// to the hardware's own format where that differs.
bool openMixer(AudioBackend::Impl* d) {
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, AudioBackend::kMixFrames, nullptr, 0) != 0)
        return false;
    Mix_AllocateChannels(AudioBackend::kChannels + 1);
    Mix_Volume(kSpeechChannel, d->speechVolume);
    Mix_ChannelFinished(onChannelFinished);
    if (d->tap) Mix_SetPostMix(onPostMix, d);
    d->running = true;
    return true;
}

}  // namespace

AudioBackend& AudioBackend::instance() {
    static AudioBackend backend;
    return backend;
}

AudioBackend::AudioBackend() : d(new Impl) {
    g_impl.store(d);
    // Close the device while the application object still exists, before static teardown.
    if (QCoreApplication::instance()) qAddPostRoutine([] { AudioBackend::instance().shutdown(); });
}

AudioBackend::~AudioBackend() {
    shutdown();
    g_impl.store(nullptr);
    delete d;
}

bool AudioBackend::ensureDevice() {
    if (d->ready) return true;
    if (d->deviceFailed) return false;
    auto attempt = [this](const char* driver) {
        if (driver)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        // SDL would otherwise catch SIGINT and SIGTERM for an event loop we never
        // read, and K72 could no longer be ended by a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const char* name = driver ? driver : "of SDL's choice";
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            qCDebug(platform::logSound) << "audio driver" << name << "did not start:" << SDL_GetError();
            return false;
        }
        if (!openMixer(d)) {
            qCDebug(platform::logSound) << "audio device of driver" << SDL_GetCurrentAudioDriver()
                                        << "did not open:" << Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    // No usable device (no sound card, no server): the dummy driver keeps real timing.
    bool ok = attempt(preferredDriver_.isEmpty() ? nullptr : preferredDriver_.constData());
    if (!ok) {
        ok = attempt("dummy");
        if (ok) qCDebug(platform::logSound) << "playing on SDL's dummy driver: nothing is heard";
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
        d->deviceFailed = true;
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    rate_ = rate;
    outChannels_ = channels;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        d->notifier = new QObject;
        d->idleTimer = new QTimer(d->notifier);
        d->idleTimer->setSingleShot(true);
        d->idleTimer->setInterval(kIdleStopMs);
        QObject::connect(d->idleTimer, &QTimer::timeout, [this] { stopDeviceIfIdle(); });
        d->notifier->moveToThread(app->thread());
    }
    d->ready = true;
    scheduleIdleStop();
    return true;
}

bool AudioBackend::ensureRunning() {
    if (!ensureDevice()) return false;
    return d->running || openMixer(d);
}

void AudioBackend::scheduleIdleStop() {
    if (!d->notifier) return;
    QMetaObject::invokeMethod(d->notifier, [d = d] {
        if (d->idleTimer) d->idleTimer->start();
    });
}

void AudioBackend::stopDeviceIfIdle() {
    if (!d->running || d->tap) return;
    for (int c = 0; c <= kSpeechChannel; ++c) {
        if (Mix_Playing(c)) return;
    }
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    d->running = false;
}

bool AudioBackend::deviceRunning() const { return d->running; }

QByteArray AudioBackend::driverName() const {
    if (!d->ready) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? QByteArray(name) : QByteArray();
}

void AudioBackend::shutdown() {
    if (d->ready) {
        for (int c = 0; c < kChannels; ++c) close(c);
        stopSpeech();
        d->tap = nullptr;
        stopDeviceIfIdle();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete d->notifier;  // and its idle timer
        d->notifier = nullptr;
        d->idleTimer = nullptr;
    }
    d->midi.release();
    d->ready = false;
    d->running = false;
    d->deviceFailed = false;
    rate_ = 0;
    outChannels_ = 0;
}

void AudioBackend::setMixTap(MixTap tap) {
    if (!ensureRunning()) return;
    // Removing the hook takes the device lock, so no mix callback reads the tap while it changes.
    Mix_SetPostMix(nullptr, nullptr);
    d->tap = std::move(tap);
    if (d->tap)
        Mix_SetPostMix(onPostMix, d);
    else
        scheduleIdleStop();
}

DecodeWork AudioBackend::lastLoadWork() const { return d->lastWork; }

bool AudioBackend::open(int c, const QString& path, SoundKind kind) {
    if (c < 0 || c >= kChannels) return false;
    close(c);
    if (!ensureDevice()) return false;
    ChannelState& ch = d->channels[c];
    const uint64_t myOpen = ++ch.opens;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    ch.cancel = cancel;

    std::vector<int16_t> samples;
    DecodeWork work;
    if (kind == SoundKind::Wave) {
        QFile file(path);
        WaveLayout layout;
        if (!file.open(QIODevice::ReadOnly) || !readWaveLayout(file, layout)) {
            d->lastWork = {};
            return false;
        }
        // A short sound decodes in a few milliseconds: on this thread, without a worker to start.
        if (decodesInline(layout)) {
            samples = decodeWave(file, nullptr, &work);
        } else {
            file.close();
            runOffThread([&samples, &work, cancel, path] {
                QFile source(path);
                if (source.open(QIODevice::ReadOnly)) samples = decodeWave(source, cancel.get(), &work);
            });
        }
    } else {
        MidiRenderer& midi = d->midi;
        runOffThread([&samples, &work, &midi, cancel, path] { samples = midi.render(path, cancel.get(), &work); });
    }
    d->lastWork = work;
    // Opened or closed again while this one decoded (in the windows' events, or a shutdown).
    if (ch.opens != myOpen || !d->ready) return false;
    ch.cancel.reset();
    ch.sound.take(std::move(samples));
    return ch.sound.loaded;
}

void AudioBackend::close(int c) {
    if (c < 0 || c >= kChannels) return;
    ChannelState& ch = d->channels[c];
    ++ch.opens;
    if (ch.cancel) ch.cancel->store(true);
    ch.cancel.reset();
    d->halt(c);
    ch.sound.drop();  // after the halt: the mixer no longer reads the samples
    scheduleIdleStop();
}

void AudioBackend::stop(int c) {
    if (c < 0 || c >= kChannels || !d->running) return;
    d->halt(c);
    scheduleIdleStop();
}

void AudioBackend::play(int c) {
    if (!isOpen(c) || !ensureRunning()) return;
    d->halt(c);
    const uint64_t generation = ++d->started[c];
    if (Mix_PlayChannel(c, &d->channels[c].sound.chunk, 0) < 0) d->finished[c].store(generation);
}

void AudioBackend::playAndWait(int c) {
    if (!isOpen(c) || !ensureRunning()) return;
    // The halt waits for the device lock, so once it returns no finish notice of
    // the sound before is under way; every later notice belongs to this play.
    d->halt(c);
    const uint64_t generation = ++d->started[c];
    if (Mix_PlayChannel(c, &d->channels[c].sound.chunk, 0) < 0) {
        d->finished[c].store(generation);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const int lengthMs = d->channels[c].sound.lengthMs();
    const auto cutShort = [&] { return d->halted[c].load() >= generation || d->started[c].load() > generation; };
    // Waits until done() or ms have passed; handlers run meanwhile on the user-interface thread.
    const auto waitFor = [&](int ms, const std::function<bool()>& done) {
        if (ms <= 0 || done()) return;
        if (onUiThread() && d->notifier) {
            QEventLoop loop;
            Waiter waiter{c, generation, &loop};
            d->waiters.push_back(&waiter);
            QTimer limit;
            limit.setSingleShot(true);
            limit.setTimerType(Qt::PreciseTimer);
            QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            limit.start(ms);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            d->waiters.erase(std::find(d->waiters.begin(), d->waiters.end(), &waiter));
        } else {
            std::unique_lock<std::mutex> lock(d->mutex);
            d->cv.wait_for(lock, std::chrono::milliseconds(ms), done);
        }
    };
    waitFor(lengthMs + kWaitMarginMs, [&] { return d->ended(c, generation); });
    if (!d->ended(c, generation)) {
        // Overran its length (a stalled device): stop it rather than wait on.
        if (d->running) Mix_HaltChannel(c);
        return;
    }
    // A device whose clock runs fast (SDL's dummy driver waits whole milliseconds) ends the
    // sound early: a sound that ended by itself is waited for its whole length.
    if (!cutShort()) waitFor(lengthMs - static_cast<int>(clock.elapsed()), cutShort);
}

bool AudioBackend::isOpen(int c) const { return c >= 0 && c < kChannels && d->ready && d->channels[c].sound.loaded; }

bool AudioBackend::isPlaying(int c) const { return isOpen(c) && d->running && Mix_Playing(c) != 0; }

int AudioBackend::lengthMs(int c) const { return isOpen(c) ? d->channels[c].sound.lengthMs() : 0; }

bool AudioBackend::playSpeech(const QByteArray& wavBytes) {
    stopSpeech();
    if (!ensureDevice()) return false;
    const uint64_t myPlay = ++d->speechPlays;
    QBuffer source;
    source.setData(wavBytes);
    WaveLayout layout;
    if (!source.open(QIODevice::ReadOnly) || !readWaveLayout(source, layout)) return false;
    std::vector<int16_t> samples;
    if (decodesInline(layout)) {
        samples = decodeWave(source);
    } else {
        // Stopped or replaced meanwhile: the decode is no longer wanted.
        const auto cancel = std::make_shared<std::atomic<bool>>(false);
        d->speechCancel = cancel;
        runOffThread([&samples, &wavBytes, cancel] { samples = decodeWave(wavBytes, cancel.get()); });
        if (d->speechPlays != myPlay) return false;
        d->speechCancel.reset();
    }
    d->speech.take(std::move(samples));
    if (!d->speech.loaded || !ensureRunning()) return false;
    Mix_Volume(kSpeechChannel, d->speechVolume);
    if (Mix_PlayChannel(kSpeechChannel, &d->speech.chunk, 0) < 0) {
        stopSpeech();
        return false;
    }
    return true;
}

void AudioBackend::stopSpeech() {
    ++d->speechPlays;
    if (d->speechCancel) d->speechCancel->store(true);
    d->speechCancel.reset();
    if (d->running) Mix_HaltChannel(kSpeechChannel);
    d->speech.drop();  // after the halt: the mixer no longer reads it
    scheduleIdleStop();
}

bool AudioBackend::speechPlaying() const { return d->running && d->speech.loaded && Mix_Playing(kSpeechChannel) != 0; }

void AudioBackend::setSpeechVolume(int percent) {
    d->speechVolume = std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
    if (d->running) Mix_Volume(kSpeechChannel, d->speechVolume);
}

}  // namespace announce
