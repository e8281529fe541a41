#pragma once
// The audio back end of the sound channels: one SDL2_mixer device with four
// mixer channels (S1..S4), wave files through SDL2_mixer, MIDI files rendered
// by FluidSynth. Each channel holds at most one open sound, as a channel of the
// platform's audio command interface does: open, close, stop, play from the
// start, and play from the start waiting until the end.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace announce {

enum class SoundKind { Wave, Midi };

class AudioBackend {
public:
    static constexpr int kChannels = 4;
    // A waiting play that has not ended this long after the sound's own length is stopped.
    static constexpr int kWaitMarginMs = 1000;

    static AudioBackend& instance();

    // Loads the file on the channel (0..3), closing what was open there first.
    // Opens the device at the first sound. False when the file cannot be decoded
    // or no device works; the channel is then closed.
    bool open(int channel, const QString& path, SoundKind kind);
    // Stops the channel and drops its sound.
    void close(int channel);
    // Stops the channel; its sound stays open.
    void stop(int channel);
    // Plays the open sound from its start and returns at once.
    void play(int channel);
    // Plays the open sound from its start and returns when it has ended, was
    // stopped or replaced, or its length plus kWaitMarginMs has passed (then it
    // is stopped). On the user-interface thread the windows stay painted and
    // user input is held meanwhile.
    void playAndWait(int channel);

    bool isOpen(int channel) const;
    bool isPlaying(int channel) const;
    // Length of the channel's open sound in milliseconds, 0 when none.
    int lengthMs(int channel) const;

    // Speech output: a mixer channel of its own beside S1..S4, so that speech
    // and the channel sounds overlap and neither cuts off the other.
    // Plays a RIFF wave held in memory (PCM, any rate), replacing the speech
    // still playing, and returns at once; false when it cannot be played.
    bool playSpeech(const QByteArray& wavBytes);
    // Silences the speech at once and drops it.
    void stopSpeech();
    bool speechPlaying() const;
    // Volume of the speech, 0..100 percent (clamped); kept across plays.
    void setSpeechVolume(int percent);

    // Opens the device now if it is not open yet; false when no device works
    // at all (not even SDL's dummy driver).
    bool ensureDevice();
    // Sample rate and channel count of the open device (the mix is 16-bit).
    int deviceRate() const { return rate_; }
    int deviceChannels() const { return outChannels_; }
    // Name of the SDL driver in use, empty while the device is closed.
    QByteArray driverName() const;

    // Closes every channel, the device and the MIDI synthesiser. The next sound
    // opens the device again.
    void shutdown();

    // Test and benchmark seams.
    // Driver to try first at the next device open (e.g. "disk", "dummy"), in
    // place of SDL's own choice; empty for SDL's choice.
    void setPreferredDriver(const QByteArray& driver) { preferredDriver_ = driver; }
    // Called on the audio thread with every final mix buffer (interleaved
    // 16-bit samples, count = frames * deviceChannels()). Opens the device.
    using MixTap = std::function<void(const int16_t* samples, int count)>;
    void setMixTap(MixTap tap);

    ~AudioBackend();

    struct Impl;  // opaque; public only so that SDL's C callbacks can reach it

private:
    AudioBackend();
    Impl* d;
    QByteArray preferredDriver_;
    int rate_ = 0;
    int outChannels_ = 0;
};

}  // namespace announce
