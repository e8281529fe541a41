// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/MidiRenderer.h"

#include <fluidsynth.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "announce/MidiScan.h"

namespace announce {
namespace {

constexpr int kBlockFrames = 512;
// A sample at or below this level is silence (FluidSynth dithers its 16-bit output).
constexpr int kSilenceLevel = 8;
// Sound kept after the last audible sample, so that a decay is not clipped hard.
constexpr int kTailMs = 20;
// After the last note the reverb may ring on; it is rendered for at most this long.
constexpr int kReverbTailMs = 1500;

// Index one past the last audible frame of the interleaved stereo block, 0 when silent.
int audibleEnd(const int16_t* block, int frames) {
    for (int f = frames - 1; f >= 0; --f) {
        if (std::abs(block[2 * f]) > kSilenceLevel || std::abs(block[2 * f + 1]) > kSilenceLevel) return f + 1;
    }
    return 0;
}

void silenceFluidLog() {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

MidiRenderer::~MidiRenderer() { release(); }

void MidiRenderer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    releaseLocked();
}

void MidiRenderer::releaseLocked() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
    rate_ = 0;
}

bool MidiRenderer::ensureSynth(int rate) {
    if (synth_ && rate_ == rate) return true;
    if (soundFontFailed_) return false;
    releaseLocked();
    silenceFluidLog();
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", rate);
    fluid_settings_setnum(settings_, "synth.gain", 0.8);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, kSoundFont, 1) == FLUID_FAILED) {
        // Without the soundfont no MIDI file can sound; do not retry at every open.
        soundFontFailed_ = true;
        releaseLocked();
        return false;
    }
    rate_ = rate;
    return true;
}

std::vector<int16_t> MidiRenderer::render(const QString& path, const std::atomic<bool>* cancel, DecodeWork* work) {
    std::vector<int16_t> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return out;
    const QByteArray data = file.read(kMaxFileBytes + 1);  // bounded even if the file grows meanwhile
    file.close();
    if (data.size() > kMaxFileBytes) return out;
    if (work) work->bytesRead = data.size();
    const std::optional<double> seconds = midiPlaySeconds(data);
    if (!seconds || *seconds > kMaxSoundSeconds) return out;

    const int rate = kMixRate;
    const int64_t maxFrames =
        std::min<int64_t>(kMaxSoundFrames, static_cast<int64_t>(std::ceil((*seconds + kRingOutMs / 1000.0) * rate)));
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ensureSynth(rate)) return out;
    // Reserved whole, so that growing never holds two copies.
    out.reserve(static_cast<size_t>(2 * (maxFrames + kBlockFrames)));
    if (work) work->bytesAllocated = static_cast<int64_t>(out.capacity() * sizeof(int16_t) + data.size());

    fluid_synth_system_reset(synth_);
    fluid_player_t* player = new_fluid_player(synth_);
    if (!player) return out;
    if (fluid_player_add_mem(player, data.constData(), static_cast<size_t>(data.size())) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return out;
    }

    const int64_t reverbTailFrames = static_cast<int64_t>(rate) * kReverbTailMs / 1000;
    int16_t block[2 * kBlockFrames];
    int64_t rendered = 0;
    int64_t pendingSilence = 0;  // silent frames not yet stored: stored only if sound follows
    int64_t endedAt = -1;        // frame at which the last note had died away
    while (rendered < maxFrames) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            rendered = -1;
            break;
        }
        if (fluid_synth_write_s16(synth_, kBlockFrames, block, 0, 2, block, 1, 2) != FLUID_OK) break;
        rendered += kBlockFrames;
        const int end = audibleEnd(block, kBlockFrames);
        if (end > 0) {
            out.insert(out.end(), static_cast<size_t>(2 * pendingSilence), int16_t{0});
            out.insert(out.end(), block, block + 2 * end);
            pendingSilence = kBlockFrames - end;
        } else {
            pendingSilence += kBlockFrames;
        }
        if (endedAt < 0) {
            const bool voicesDone = fluid_synth_get_active_voice_count(synth_) == 0;
            const int total = fluid_player_get_total_ticks(player);
            const bool eventsDone = fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
                                    (total > 0 && fluid_player_get_current_tick(player) >= total);
            if (voicesDone && eventsDone) endedAt = rendered;
        } else if (end == 0 || rendered - endedAt >= reverbTailFrames) {
            break;
        }
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth_);
    if (rendered < 0) return {};
    if (work) work->framesOut = rendered;

    if (!out.empty()) {
        const int64_t tail = std::min<int64_t>(pendingSilence, static_cast<int64_t>(rate) * kTailMs / 1000);
        out.insert(out.end(), static_cast<size_t>(2 * tail), int16_t{0});
    }
    // A long silence cut off the end leaves most of the reservation unused: give it back.
    if (out.capacity() - out.size() > out.size() / 4 + 4096) out.shrink_to_fit();
    return out;
}

}  // namespace announce
