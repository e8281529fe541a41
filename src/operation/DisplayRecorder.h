// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the display window to an animated GIF at the display's own frame
// changes (the scroll of the stop name included), at the size the display
// has when the recording starts. A frame is taken at most every 20 ms; the
// file is written as it goes, under a temporary name, and put in place when
// the recording stops. Limits on frames and bytes end a forgotten recording.
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSaveFile>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/GifWriter.h"

namespace k72 {

class DisplayToolsHost;
class FrameWatcher;

class DisplayRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinFrameMs = 20;  // players treat shorter GIF delays as 100 ms

    explicit DisplayRecorder(DisplayToolsHost& display, platform::GifLimits limits = {});
    ~DisplayRecorder() override;

    // Starts recording into path; false when the file cannot be created.
    bool start(const QString& path);
    // Stops and saves the file; false when it could not be written (nothing is left behind).
    bool stop();
    bool recording() const { return writer_ != nullptr; }
    int framesWritten() const { return writer_ ? writer_->framesWritten() : lastFrames_; }
    QString errorText() const { return error_; }

    // Test seam: the recording's clock in milliseconds.
    void setClock(std::function<int64_t()> clockMs) { clock_ = std::move(clockMs); }
    // Takes the frame that is due now, without waiting for the timer.
    void captureNow() { capture(); }

signals:
    // The recording reached a limit and was saved as it stood.
    void stoppedAtLimit();
    // The recording ended by itself because writing failed (a full disk): nothing of it
    // is kept; errorText() says why.
    void failed();

private:
    void painted(const QRegion& region);
    void capture();
    void surfaceMoved();
    int64_t now() const { return clock_ ? clock_() : elapsed_.elapsed(); }
    bool endFile(bool ok);

    DisplayToolsHost& display_;
    platform::GifLimits limits_;
    QSaveFile file_;
    std::unique_ptr<platform::GifWriter> writer_;
    std::unique_ptr<FrameWatcher> watcher_;
    QImage canvas_;
    QRegion dirty_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    std::function<int64_t()> clock_;
    int64_t startMs_ = 0;
    int64_t lastCaptureMs_ = 0;
    int lastFrames_ = 0;
    QString error_;
};

}  // namespace k72
