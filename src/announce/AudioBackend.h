// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio back end of the sound channels: one SDL2_mixer device with four
// mixer channels (S1..S4) and a fifth for speech; wave files decoded by
// WaveDecoder, MIDI files rendered by FluidSynth, both to the device's format.
// Each channel holds at most one open sound, as a channel of the platform's
// audio command interface does: open, close, stop, play from the start, and
// play from the start waiting until the end.
//
// The device runs only while something plays: kIdleStopMs after the last
// sound has ended it is closed, so that an idle program costs no processor
// time, and the next play opens it again (the format never changes, so the
// decoded sounds stay valid). Use it from the user-interface thread.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "announce/SoundModule.h"
#include "announce/WaveDecoder.h"

namespace announce {

class AudioBackend final : public SoundChannels {
public:
    // A waiting play that has not ended this long after the sound's own length is stopped.
    static constexpr int kWaitMarginMs = 1000;
    // Frames per mix buffer (5.8 ms). A new sound starts at the next buffer, so a short
    // one starts it sooner; the device runs only while sounds play, so the wake-ups it
    // costs end when the sounds do. A power of two, or SDL buffers once more between the
    // mixer and the device.
    static constexpr int kMixFrames = 256;
    // The device is closed when nothing has played for this long.
    static constexpr int kIdleStopMs = 1000;

    static AudioBackend& instance();

    // Loads the file on the channel (0..3), closing what was open there first.
    // Opens the device at the first sound. False when the file cannot be decoded,
    // would last longer than kMaxSoundSeconds, or no device works; the channel is
    // then closed. Decoding runs on a worker thread; a long one keeps the windows
    // painted meanwhile, holding user input, as a waiting play does. If the
    // channel is opened or closed again meanwhile, this open yields to that and
    // returns false.
    bool open(int channel, const QString& path, SoundKind kind) override;
    // Stops the channel and drops its sound.
    void close(int channel) override;
    // Stops the channel; its sound stays open.
    void stop(int channel) override;
    // Plays the open sound from its start and returns at once.
    void play(int channel) override;
    // Plays the open sound from its start and returns when it has ended, was
    // stopped or replaced, or its length plus kWaitMarginMs has passed (then it
    // is stopped). On the user-interface thread the windows stay painted and
    // user input is held meanwhile.
    void playAndWait(int channel) override;

    bool isOpen(int channel) const;
    bool isPlaying(int channel) const;
    // Length of the channel's open sound in milliseconds, 0 when none.
    int lengthMs(int channel) const;

    // Speech output: a mixer channel of its own beside S1..S4, so that speech
    // and the channel sounds overlap and neither cuts off the other.
    // Plays a RIFF wave held in memory (PCM, any rate), replacing the speech
    // still playing, and returns at once; false when it cannot be played.
    bool playSpeech(const QByteArray& wavBytes) override;
    // Silences the speech at once and drops it.
    void stopSpeech() override;
    bool speechPlaying() const override;
    // Volume of the speech, 0..100 percent (clamped); kept across plays.
    void setSpeechVolume(int percent) override;

    // Opens the device now if it has not been opened yet; false when no device
    // works at all (not even SDL's dummy driver).
    bool ensureDevice();
    // Sample rate and channel count of the device (the mix is 16-bit); 0 before it was opened.
    int deviceRate() const { return rate_; }
    int deviceChannels() const { return outChannels_; }
    // Name of the SDL driver in use, empty before the device was opened.
    QByteArray driverName() const;
    // Whether the device runs now (false while closed for idleness).
    bool deviceRunning() const;

    // Closes every channel, the device and the MIDI synthesiser. The next sound
    // opens the device again.
    void shutdown();

    // Test and benchmark seams.
    // Driver to try first at the next device open (e.g. "disk", "dummy"), in
    // place of SDL's own choice; empty for SDL's choice.
    void setPreferredDriver(const QByteArray& driver) { preferredDriver_ = driver; }
    // Called on the audio thread with every final mix buffer (interleaved
    // 16-bit samples, count = frames * deviceChannels()). Opens the device and
    // keeps it running while set.
    using MixTap = std::function<void(const int16_t* samples, int count)>;
    void setMixTap(MixTap tap);
    // What the last open did (bytes read and allocated, frames decoded).
    DecodeWork lastLoadWork() const;
    // Closes the device now if nothing plays, as the idle timer does.
    void stopDeviceIfIdle();

    ~AudioBackend();

    struct Impl;  // opaque; public only so that SDL's C callbacks can reach it

private:
    AudioBackend();
    bool ensureRunning();
    void scheduleIdleStop();
    Impl* d;
    QByteArray preferredDriver_;
    int rate_ = 0;
    int outChannels_ = 0;
};

}  // namespace announce
