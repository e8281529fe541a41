// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DisplayRecorder.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "operation/DisplayToolsHost.h"
#include "operation/FrameWatcher.h"

namespace k72 {

// Turns repaints of the display into GIF frames written to a QSaveFile. The FrameWatcher reports
// painted regions, which gather in dirty_ until a single-shot timer runs capture; that renders
// them into canvas_ and hands the picture to the GifWriter. A recording is running exactly while
// writer_ is set, and endFile ends it, whether reached from stop, a write failure or a limit.
DisplayRecorder::DisplayRecorder(DisplayToolsHost& display, platform::GifLimits limits)
    : display_(display), limits_(limits) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { capture(); });
    display_.onScaleChanged(this, [this] { surfaceMoved(); });
    elapsed_.start();
}

// A recording still running is finished and saved, not dropped.
DisplayRecorder::~DisplayRecorder() {
    if (recording()) stop();
}

bool DisplayRecorder::start(const QString& path) {
    if (recording()) return false;
    error_.clear();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly)) {
        error_ = file_.errorString();
        return false;
    }
    const QSize base = display_.displaySize();
    writer_ =
        std::make_unique<platform::GifWriter>(file_, base.width(), base.height(), display_.displayScale(), limits_);
    canvas_ = QImage(base, QImage::Format_RGB32);
    canvas_.fill(Qt::black);
    watcher_ = std::make_unique<FrameWatcher>(display_.surface(), [this](const QRegion& r) { painted(r); });
    startMs_ = now();
    // All of the canvas starts dirty so that the first frame is a complete picture. That capture
    // can already end the recording, which is why start returns recording() and not true.
    dirty_ = QRegion(canvas_.rect());
    capture();  // the display as it is when the recording starts
    return recording();
}

void DisplayRecorder::surfaceMoved() {
    if (!recording()) return;
    watcher_->setWindow(display_.surface());
    painted(QRegion(canvas_.rect()));
}

void DisplayRecorder::painted(const QRegion& region) {
    dirty_ += region & canvas_.rect();
    if (dirty_.isEmpty() || timer_.isActive()) return;
    // Keeps frames at least kMinFrameMs apart: 5 ms after the last capture the wait is 15 ms,
    // after 30 ms it is 0. Regions painted while the timer runs join the same frame.
    const int64_t wait = std::max<int64_t>(0, kMinFrameMs - (now() - lastCaptureMs_));
    timer_.start(int(wait));
}

void DisplayRecorder::capture() {
    timer_.stop();
    if (!recording() || dirty_.isEmpty()) return;
    {
        FrameWatcher::Hold hold;
        if (display_.displayScale() == 1) {
            // Only what changed is rendered again.
            display_.displayWindow().render(&canvas_, dirty_.boundingRect().topLeft(), dirty_,
                                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        } else {
            QPainter p(&canvas_);
            const QImage frame = display_.displayFrame();
            for (const QRect& r : dirty_) p.drawImage(r.topLeft(), frame, r);
        }
    }
    dirty_ = QRegion();
    lastCaptureMs_ = now();
    // The stride is passed in pixels, and Format_RGB32 takes 4 bytes for each.
    const auto status = writer_->addFrame(reinterpret_cast<const uint32_t*>(canvas_.constBits()),
                                          canvas_.bytesPerLine() / 4, lastCaptureMs_ - startMs_);
    if (status == platform::GifWriter::Status::Failed) {
        error_ = file_.errorString();
        endFile(false);
        emit failed();
    } else if (status == platform::GifWriter::Status::LimitReached) {
        if (endFile(true)) emit stoppedAtLimit();
    }
}

bool DisplayRecorder::stop() {
    if (!recording()) return false;
    capture();
    // capture may have released writer_, so this test must come before finish. An empty error text
    // then means the file was saved at a limit.
    if (!recording()) return error_.isEmpty();  // ended by the last frame
    const bool ok = writer_->finish(now() - startMs_);
    if (!ok) error_ = file_.errorString();
    return endFile(ok);
}

bool DisplayRecorder::endFile(bool ok) {
    // The count is kept before the writer goes, because framesWritten falls back to lastFrames_
    // afterwards.
    lastFrames_ = writer_->framesWritten();
    writer_.reset();
    watcher_.reset();
    timer_.stop();
    dirty_ = QRegion();
    if (ok && file_.commit()) return true;
    // An error text set by the caller is kept, as it names the first failure.
    if (error_.isEmpty()) error_ = file_.errorString();
    file_.cancelWriting();
    return false;
}

}  // namespace k72
