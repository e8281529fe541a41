// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two seams of speech: the component the announcement buttons send their
// requests to, and the output its waves are heard on.
#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;

namespace announce {

// Where the waves are heard: a channel of its own, apart from the sound channels.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Whether there is a device to play on.
    virtual bool ready() = 0;
    // Plays the wave, replacing whatever the output was playing.
    virtual bool play(const QByteArray& wav) = 0;
    // Silences the output at once.
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual void setVolume(int percent) = 0;
    // Called on a worker thread when an announcement begins, while its first
    // wave is being made: an output may get ready meanwhile.
    virtual void prepare() {}
};

// The requests the announcement control sends to the speech component.
class SpeechComponent {
public:
    virtual ~SpeechComponent() = default;
    virtual void stop() = 0;
    // Returns at once; the text is spoken in the background.
    virtual void speak(const QString& text) = 0;
    // Read after speak: 0 speaking, 1 nothing to speak, -1 the request could not be carried out.
    virtual int32_t status() const = 0;
    // The voice adjustment dialog, modal, owned by owner.
    virtual void showAdjustmentDialog(QWidget* owner, const QString& title) = 0;
    // The folder the route's announcements were read from: a reading table of the route
    // there ("readings.txt") is used as well.
    virtual void setRouteFolder(const QString& folder) { (void)folder; }
};

}  // namespace announce
