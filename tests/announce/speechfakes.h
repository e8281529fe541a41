// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the speech tests: an engine that makes tones, an output that
// records what it is given, and a wait that keeps the event loop running.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <mutex>

#include "announce/SpeechBackend.h"
#include "soundfixtures.h"

namespace speechtest {

// Processes events until cond holds or ms have passed.
inline bool waitFor(const std::function<bool()>& cond, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Each phrase becomes a 1 kHz tone of 100 ms per character, made after a
// delay; a phrase containing "×" cannot be made.
class ToneEngine : public announce::SpeechEngine {
public:
    explicit ToneEngine(QString id, int delayMs = 0) : id_(std::move(id)), delayMs_(delayMs) {}
    QString id() const override { return id_; }
    QString title() const override { return id_; }
    QStringList voices() const override { return canSpeak ? QStringList{"v1", "v2"} : QStringList{}; }
    using SpeechEngine::synthesize;
    QByteArray synthesize(const QString& text, const announce::SpeechSettings& s,
                          const Cancelled& cancelled) const override {
        if (delayMs_ > 0) QThread::msleep(delayMs_);
        if (cancelled && cancelled()) return {};
        std::lock_guard lock(m);
        made << text;
        used = s;
        return text.contains(u'×') ? QByteArray() : soundtest::toneWav(1000, 100 * int(text.size()));
    }
    QString reading(const QString& text) const override { return text; }
    bool canSpeak = true;
    mutable std::mutex m;
    mutable QStringList made;
    mutable announce::SpeechSettings used;

private:
    QString id_;
    int delayMs_;
};

// Records what is played; a phrase plays until the test ends it.
class FakeOutput : public announce::SpeechOutput {
public:
    bool ready() override { return hasDevice; }
    bool play(const QByteArray& wav) override {
        played << wav;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (duringPlay) duringPlay();
        --depth;
        isPlaying = true;
        return true;
    }
    void stop() override {
        ++stops;
        isPlaying = false;
    }
    bool playing() const override { return isPlaying; }
    void setVolume(int percent) override { volume = percent; }
    bool hasDevice = true;
    bool isPlaying = false;
    QList<QByteArray> played;
    int stops = 0;
    int volume = -1;
    // Runs inside play, as a long wave's decoding runs the event loop.
    std::function<void()> duringPlay;
    int depth = 0;
    int maxDepth = 0;
};

}  // namespace speechtest
