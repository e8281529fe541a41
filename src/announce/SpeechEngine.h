// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A speech engine turns Japanese text into a RIFF wave held in memory. The
// engines are used one phrase at a time from worker threads; each keeps
// what it shares between calls safe for that.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace announce {

// The voice settings of the speech back end (its own, not the system's).
struct SpeechSettings {
    static constexpr int kMinSpeed = 50, kMaxSpeed = 200;   // percent of normal speed
    static constexpr int kMinPitch = -12, kMaxPitch = 12;   // half-tones
    static constexpr int kMinVolume = 0, kMaxVolume = 100;  // percent

    QString engine;  // engine id; empty for the first available one
    QString voice;   // voice name within the engine; empty for its first
    int speed = 100;
    int pitch = 0;
    int volume = 100;

    // Values brought into their ranges.
    SpeechSettings clamped() const;
    bool operator==(const SpeechSettings&) const = default;
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Stable id kept in the settings, and the name shown to the operator.
    virtual QString id() const = 0;
    virtual QString title() const = 0;
    // The voices this engine can speak with; empty when it cannot speak.
    virtual QStringList voices() const = 0;
    bool available() const { return !voices().isEmpty(); }
    // Asked now and then while a phrase is being made: true gives up the phrase.
    using Cancelled = std::function<bool()>;
    // The wave of one phrase (already through the reading pre-pass); empty on
    // failure or when cancelled.
    virtual QByteArray synthesize(const QString& text, const SpeechSettings& settings,
                                  const Cancelled& cancelled) const = 0;
    QByteArray synthesize(const QString& text, const SpeechSettings& settings) const {
        return synthesize(text, settings, {});
    }
    // How the engine reads the text, in katakana (for checking readings).
    virtual QString reading(const QString& text) const = 0;
};

// Mono 16-bit PCM samples as a RIFF wave.
QByteArray makeWav(const int16_t* samples, size_t count, int rate);

// The PCM data of a 16-bit RIFF wave (the first channel); false when the
// bytes are not one.
struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // first channel only
};
bool parseWav(const QByteArray& bytes, WavData& out);

// The wave with its silence before the first sound cut to at most leadMs and
// after the last sound to at most tailMs (mono 16-bit waves only; anything
// else, or a wave without any sound, is returned as it is). The engines put
// a few hundred milliseconds of silence at either end of every phrase.
QByteArray trimSilence(const QByteArray& wav, int leadMs, int tailMs);

// Katakana to hiragana, other characters unchanged.
QString toHiragana(const QString& text);
// Hiragana to katakana, other characters unchanged.
QString toKatakana(const QString& text);

}  // namespace announce
