// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test sounds made in the test (a sine tone as a wave file, a few MIDI notes
// written as bytes) and a recorder of the final mix.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <mutex>
#include <vector>

namespace soundtest {

// A 16-bit PCM wave file holding a sine tone.
QByteArray toneWav(double freqHz, int ms, int rate = 22050, int channels = 1, int amplitude = 12000);

struct MidiNote {
    int key;
    int ticks;  // length at 480 ticks per quarter note, 120 beats per minute: 480 ticks = 500 ms
};
// A format 0 MIDI file playing the notes one after another on a piano.
QByteArray midiNotes(const QList<MidiNote>& notes, int leadTicks = 0, int tempoUsPerQuarter = 500000);

// A wave file of any format holding data; declaredDataBytes, when not negative, is
// written as the data chunk's size in place of the true one.
QByteArray waveFile(int formatTag, int channels, int rate, int bits, const QByteArray& data,
                    int64_t declaredDataBytes = -1);
// A MIDI variable-length quantity.
QByteArray varLen(uint32_t v);
// A MIDI file holding the tracks' event bytes as given (each gets an end of track
// only if it has none), at division ticks per quarter note.
QByteArray midiFile(const QList<QByteArray>& tracks, int division = 480, int format = 1);
// A tempo meta event at delta 0.
QByteArray tempoEvent(int usPerQuarter);

// Records the final mix (the left channel) through the back end's tap; the
// recorded frame count is the time axis, at the device's rate.
class MixRecorder {
public:
    MixRecorder();
    ~MixRecorder();
    int rate() const { return rate_; }
    int64_t frames() const;
    int64_t msToFrames(int ms) const { return static_cast<int64_t>(ms) * rate_ / 1000; }
    // Waits until the mix has run past frame, at most timeoutMs.
    bool waitUntil(int64_t frame, int timeoutMs = 5000) const;
    // Amplitude of the tone at freqHz between frames from and to (Goertzel).
    double toneLevel(double freqHz, int64_t from, int64_t to) const;
    // Largest absolute sample between frames from and to.
    int peak(int64_t from, int64_t to) const;
    // First frame at or after from whose sample exceeds level; -1 if none.
    int64_t firstAbove(int64_t from, int level) const;

private:
    mutable std::mutex mutex_;
    std::vector<int16_t> left_;
    int rate_ = 0;
    int channels_ = 0;
};

// The same analysis on a recorded 16-bit buffer (e.g. the disk driver's file).
double toneLevel(const int16_t* samples, int64_t count, int stride, int rate, double freqHz);

}  // namespace soundtest
