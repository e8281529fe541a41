#include "announce/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "announce/MidiRenderer.h"

namespace announce {
namespace {

// The rate of most wave files, which then load without resampling (SDL's resampler costs
// milliseconds per second of sound).
constexpr int kRequestedRate = 44100;
// Frames per mix buffer (11.6 ms; SDL rounds a size up to a power of two). A new sound
// starts at the next buffer, so shorter buffers start it sooner, but they wake the audio
// thread more often: 256 frames took 1.4 % of a core when idle, 512 frames 0.7 %.
constexpr int kMixFrames = 512;
// The mixer channel of the speech output, after the four sound channels.
constexpr int kSpeechChannel = AudioBackend::kChannels;

struct ChannelState {
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> samples;  // rendered MIDI behind chunk; lives as long as the chunk
    int lengthMs = 0;
};

// A waiting play on the user-interface thread.
struct Waiter {
    int channel;
    uint64_t generation;
    QEventLoop* loop;
};

bool isRiffWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && (head.startsWith("RIFF") || head.startsWith("RF64")) && head.mid(8, 4) == "WAVE";
}

bool onUiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

struct AudioBackend::Impl {
    bool deviceOpen = false;
    bool deviceFailed = false;
    bool subsystemUp = false;
    ChannelState channels[kChannels];
    Mix_Chunk* speech = nullptr;
    int speechVolume = MIX_MAX_VOLUME;
    MidiRenderer midi;
    MixTap tap;  // read on the audio thread under the device lock

    // Play generations per channel: started is counted up by each play,
    // finished takes the started value when the channel ends, is halted or replaced.
    std::atomic<uint64_t> started[kChannels] = {};
    std::atomic<uint64_t> finished[kChannels] = {};
    std::mutex mutex;
    std::condition_variable cv;

    QObject* notifier = nullptr;  // context on the user-interface thread for finish notices
    std::vector<Waiter*> waiters;  // touched on the user-interface thread only

    bool ended(int c, uint64_t generation) const { return finished[c].load() >= generation; }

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
    if (!d || c < 0 || c >= AudioBackend::kChannels) return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->finished[c].store(d->started[c].load());
    }
    d->cv.notify_all();
    // Runs on SDL's audio thread or inside a halt: hand the notice to the UI thread.
    if (QObject* n = d->notifier) QMetaObject::invokeMethod(n, [d, c] { d->deliver(c); }, Qt::QueuedConnection);
}

void SDLCALL onPostMix(void* udata, Uint8* stream, int len) {
    auto* d = static_cast<AudioBackend::Impl*>(udata);
    if (d->tap) d->tap(reinterpret_cast<const int16_t*>(stream), len / 2);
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
    if (d->deviceOpen) return true;
    if (d->deviceFailed) return false;
    auto attempt = [this](const char* driver) {
        if (driver)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, 2, kMixFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    // No usable device (no sound card, no server): the dummy driver keeps real timing.
    const bool ok = attempt(preferredDriver_.isEmpty() ? nullptr : preferredDriver_.constData()) || attempt("dummy");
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
    Mix_AllocateChannels(kChannels + 1);
    Mix_Volume(kSpeechChannel, d->speechVolume);
    Mix_ChannelFinished(onChannelFinished);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        d->notifier = new QObject;
        d->notifier->moveToThread(app->thread());
    }
    d->deviceOpen = true;
    return true;
}

QByteArray AudioBackend::driverName() const {
    if (!d->deviceOpen) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? QByteArray(name) : QByteArray();
}

void AudioBackend::shutdown() {
    if (d->deviceOpen) {
        for (int c = 0; c < kChannels; ++c) close(c);
        stopSpeech();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d->tap = nullptr;
        delete d->notifier;
        d->notifier = nullptr;
    }
    d->midi.release();
    d->deviceOpen = false;
    d->deviceFailed = false;
    rate_ = 0;
    outChannels_ = 0;
}

void AudioBackend::setMixTap(MixTap tap) {
    if (!ensureDevice()) return;
    // Removing the hook takes the device lock, so no mix callback reads the tap while it changes.
    Mix_SetPostMix(nullptr, nullptr);
    d->tap = std::move(tap);
    if (d->tap) Mix_SetPostMix(onPostMix, d);
}

bool AudioBackend::open(int c, const QString& path, SoundKind kind) {
    if (c < 0 || c >= kChannels) return false;
    close(c);
    if (!ensureDevice()) return false;
    ChannelState& ch = d->channels[c];
    if (kind == SoundKind::Wave) {
        // Only RIFF wave data, as the wave audio device takes; other formats stay silent.
        if (!isRiffWave(path)) return false;
        SDL_RWops* rw = SDL_RWFromFile(QFile::encodeName(path).constData(), "rb");
        if (!rw) return false;
        ch.chunk = Mix_LoadWAV_RW(rw, 1);
    } else {
        ch.samples = d->midi.render(path, rate_);
        if (ch.samples.empty()) return false;
        if (outChannels_ != 2) {  // the synthesiser renders stereo; the device was opened in stereo
            ch.samples.clear();
            return false;
        }
        ch.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(ch.samples.data()),
                                     static_cast<Uint32>(ch.samples.size() * sizeof(int16_t)));
    }
    if (!ch.chunk) {
        ch.samples = {};
        return false;
    }
    const int64_t frames = ch.chunk->alen / (2 * std::max(1, outChannels_));
    ch.lengthMs = static_cast<int>(frames * 1000 / std::max(1, rate_));
    return true;
}

void AudioBackend::close(int c) {
    if (c < 0 || c >= kChannels || !d->deviceOpen) return;
    ChannelState& ch = d->channels[c];
    Mix_HaltChannel(c);
    if (ch.chunk) Mix_FreeChunk(ch.chunk);  // after the halt: the mixer no longer reads the samples
    ch.chunk = nullptr;
    ch.samples = {};
    ch.lengthMs = 0;
}

void AudioBackend::stop(int c) {
    if (c < 0 || c >= kChannels || !d->deviceOpen) return;
    Mix_HaltChannel(c);
}

void AudioBackend::play(int c) {
    if (!isOpen(c)) return;
    Mix_HaltChannel(c);
    const uint64_t generation = ++d->started[c];
    if (Mix_PlayChannel(c, d->channels[c].chunk, 0) < 0) d->finished[c].store(generation);
}

void AudioBackend::playAndWait(int c) {
    if (!isOpen(c)) return;
    // The halt waits for the device lock, so once it returns no finish notice of
    // the sound before is under way; every later notice belongs to this play.
    Mix_HaltChannel(c);
    const uint64_t generation = ++d->started[c];
    if (Mix_PlayChannel(c, d->channels[c].chunk, 0) < 0) {
        d->finished[c].store(generation);
        return;
    }

    const int limitMs = d->channels[c].lengthMs + kWaitMarginMs;
    if (onUiThread() && d->notifier) {
        QEventLoop loop;
        Waiter waiter{c, generation, &loop};
        d->waiters.push_back(&waiter);
        QTimer limit;
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(limitMs);
        if (!d->ended(c, generation)) loop.exec(QEventLoop::ExcludeUserInputEvents);
        d->waiters.erase(std::find(d->waiters.begin(), d->waiters.end(), &waiter));
    } else {
        std::unique_lock<std::mutex> lock(d->mutex);
        d->cv.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return d->ended(c, generation); });
    }
    // Overran its length (a stalled device): stop it rather than wait on.
    if (!d->ended(c, generation)) Mix_HaltChannel(c);
}

bool AudioBackend::isOpen(int c) const {
    return c >= 0 && c < kChannels && d->deviceOpen && d->channels[c].chunk != nullptr;
}

bool AudioBackend::isPlaying(int c) const {
    return isOpen(c) && Mix_Playing(c) != 0;
}

int AudioBackend::lengthMs(int c) const {
    return isOpen(c) ? d->channels[c].lengthMs : 0;
}

bool AudioBackend::playSpeech(const QByteArray& wavBytes) {
    stopSpeech();
    if (!ensureDevice() || wavBytes.size() < 12 || !wavBytes.startsWith("RIFF") || wavBytes.mid(8, 4) != "WAVE")
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.constData(), static_cast<int>(wavBytes.size()));
    if (!rw) return false;
    d->speech = Mix_LoadWAV_RW(rw, 1);
    if (!d->speech) return false;
    Mix_Volume(kSpeechChannel, d->speechVolume);
    if (Mix_PlayChannel(kSpeechChannel, d->speech, 0) < 0) {
        stopSpeech();
        return false;
    }
    return true;
}

void AudioBackend::stopSpeech() {
    if (!d->deviceOpen) return;
    Mix_HaltChannel(kSpeechChannel);
    if (d->speech) Mix_FreeChunk(d->speech);  // after the halt: the mixer no longer reads it
    d->speech = nullptr;
}

bool AudioBackend::speechPlaying() const { return d->deviceOpen && d->speech && Mix_Playing(kSpeechChannel) != 0; }

void AudioBackend::setSpeechVolume(int percent) {
    d->speechVolume = std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
    if (d->deviceOpen) Mix_Volume(kSpeechChannel, d->speechVolume);
}

}  // namespace announce
