// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ChimeiCtl_DX.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/color.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "platform/fonts.h"

namespace chimei {

void Surface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    if (!render) {
        p.fillRect(r, back);
        return;
    }
    // Qt clips a child's paint area to its parent, so on screen this is one piece of
    // at most the frame's size; a grab of the strip alone may ask for all of it, which
    // goes through the same small buffer piece by piece.
    if (buffer_.isNull()) buffer_ = QImage(kTileWidth, kTileHeight, QImage::Format_RGB32);
    for (int y = r.top(); y <= r.bottom(); y += kTileHeight)
        for (int x = r.left(); x <= r.right(); x += kTileWidth) {
            const QRect tile = QRect(x, y, kTileWidth, kTileHeight).intersected(r);
            QImage piece(buffer_.bits(), tile.width(), tile.height(), buffer_.bytesPerLine(), QImage::Format_RGB32);
            render(piece, tile);
            p.drawImage(tile.topLeft(), piece);
        }
}

}  // namespace chimei

namespace {

constexpr int kFrameMs = 16;  // the screen's pace: the strip moves at most once a frame
constexpr int64_t kMaxBacklogMs = 100;
constexpr int kFrameHeight = 58;

// Names and read defaults of the persisted set, in the order written.
constexpr uint32_t kReadBackColor = 0x808080;
constexpr uint32_t kReadForeColor = 0x00BEFF;
constexpr int kReadSpeed = 5;
constexpr int kReadStartWait = 1500;
constexpr int kReadMode = 0;
constexpr int kReadAppearance = 1;
constexpr int kReadFontMode = 0;
constexpr bool kReadFontBold = false;
constexpr int kReadTsugiwaMode = 0;
constexpr uint32_t kReadTsugiwaColor = 0x79B9FF;
constexpr int kReadTsugiwaFontMode = 0;
constexpr bool kReadTsugiwaBold = false;

const QString& familyOf(chimei::Face face) {
    return face == chimei::Face::Mincho ? platform::kMsMincho : platform::kMsGothic;
}

}  // namespace

ChimeiCtl_DX::ChimeiCtl_DX(QWidget* parent)
    : QWidget(parent),
      frame_(new chimei::Surface(this)),
      strip_(new chimei::Surface(frame_)),
      scratchFamily_(platform::kMsGothic),
      driver_(*this) {
    platform::installFonts();
    setFixedSize(kWidth, kHeight);
    frame_->setGeometry(0, 0, kWidth, kFrameHeight);
    strip_->setGeometry(0, -1, kWidth, kHeight);
    strip_->render = [this](QImage& target, const QRect& area) { content_.render(target, area, strip_->back, masks_); };
    // The frame takes the strip's background when the element is created.
    applyBackColor(backColor_);
    elapsed_.start();
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { onFrameTimer(); });
}

ChimeiCtl_DX::~ChimeiCtl_DX() = default;

void ChimeiCtl_DX::mousePressEvent(QMouseEvent* event) { event->accept(); }

// ---- properties -------------------------------------------------------------

void ChimeiCtl_DX::applyBackColor(uint32_t color) {
    backColor_ = color;
    strip_->back = frame_->back = platform::fromBgr(color);
    clearStrip();
    frame_->update();
}

void ChimeiCtl_DX::setBackColor(uint32_t color) {
    applyBackColor(color);
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setForeColor(uint32_t color) {
    foreColor_ = color;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setSpeed(int16_t speed) {
    speed_ = speed;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setScrollStartWait(int32_t ms) {
    scrollStartWait_ = ms;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setMode(int16_t mode) {
    mode_ = mode;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setAppearance(int16_t appearance) {
    // The frame has no border, so its flat and three-dimensional looks are the same.
    appearance_ = appearance;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setFontMode(int16_t mode) {
    fontMode_ = mode;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setFontBold(bool bold) {
    fontBold_ = bold;
    scratchBold_ = bold;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setTsugiwaMode(int16_t mode) {
    tsugiwaMode_ = (mode < 0 || mode > 2) ? 0 : mode;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setTsugiwaColor(uint32_t color) {
    tsugiwaColor_ = color;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setTsugiwaFontMode(int16_t mode) {
    tsugiwaFontMode_ = mode;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::setTsugiwaBold(bool bold) {
    tsugiwaBold_ = bold;
    propertiesChanged_ = true;
}

void ChimeiCtl_DX::readProperties(const platform::PropertyBag& bag) {
    // Stored values go in as they are, without the setters' checks and without drawing.
    applyBackColor(bag.read(QStringLiteral("BackColor"), kReadBackColor).toUInt());
    foreColor_ = bag.read(QStringLiteral("ForeColor"), kReadForeColor).toUInt();
    speed_ = int16_t(bag.read(QStringLiteral("Speed"), kReadSpeed).toInt());
    scrollStartWait_ = bag.read(QStringLiteral("ScrollStartWait"), kReadStartWait).toInt();
    mode_ = int16_t(bag.read(QStringLiteral("Mode"), kReadMode).toInt());
    appearance_ = int16_t(bag.read(QStringLiteral("Appearance"), kReadAppearance).toInt());
    fontMode_ = int16_t(bag.read(QStringLiteral("FontMode"), kReadFontMode).toInt());
    fontBold_ = bag.read(QStringLiteral("FontBold"), kReadFontBold).toBool();
    tsugiwaMode_ = int16_t(bag.read(QStringLiteral("TsugiwaMode"), kReadTsugiwaMode).toInt());
    tsugiwaColor_ = bag.read(QStringLiteral("TsugiwaColor"), kReadTsugiwaColor).toUInt();
    tsugiwaFontMode_ = int16_t(bag.read(QStringLiteral("TsugiwaFontMode"), kReadTsugiwaFontMode).toInt());
    tsugiwaBold_ = bag.read(QStringLiteral("TsugiwaBold"), kReadTsugiwaBold).toBool();
}

void ChimeiCtl_DX::writeProperties(platform::PropertyBag& bag) const {
    bag.write(QStringLiteral("BackColor"), backColor_, kReadBackColor);
    bag.write(QStringLiteral("ForeColor"), foreColor_, kReadForeColor);
    bag.write(QStringLiteral("Speed"), int(speed_), kReadSpeed);
    bag.write(QStringLiteral("ScrollStartWait"), int(scrollStartWait_), kReadStartWait);
    bag.write(QStringLiteral("Mode"), int(mode_), kReadMode);
    bag.write(QStringLiteral("Appearance"), int(appearance_), kReadAppearance);
    bag.write(QStringLiteral("FontMode"), int(fontMode_), kReadFontMode);
    bag.write(QStringLiteral("FontBold"), fontBold_, kReadFontBold);
    bag.write(QStringLiteral("TsugiwaMode"), int(tsugiwaMode_), kReadTsugiwaMode);
    bag.write(QStringLiteral("TsugiwaColor"), tsugiwaColor_, kReadTsugiwaColor);
    bag.write(QStringLiteral("TsugiwaFontMode"), int(tsugiwaFontMode_), kReadTsugiwaFontMode);
    bag.write(QStringLiteral("TsugiwaBold"), tsugiwaBold_, kReadTsugiwaBold);
}

// ---- drawing ----------------------------------------------------------------

void ChimeiCtl_DX::clearStrip() {
    content_.clear();
    strip_->update();
}

void ChimeiCtl_DX::Refresh() { strip_->repaint(); }

QImage ChimeiCtl_DX::stripImage() const { return stripImage(QRect(QPoint(0, 0), strip_->size())); }

QImage ChimeiCtl_DX::stripImage(const QRect& area) const {
    QImage img(area.size(), QImage::Format_RGB32);
    content_.render(img, area, strip_->back, masks_);
    return img;
}

qsizetype ChimeiCtl_DX::heldBytes() const {
    const qsizetype buffer = qsizetype(chimei::Surface::kTileWidth) * chimei::Surface::kTileHeight * 4;
    return content_.heldBytes() + masks_.heldBytes() + buffer;
}

void ChimeiCtl_DX::setScratchFace(chimei::Face face) { scratchFamily_ = familyOf(face); }

void ChimeiCtl_DX::copyGlyph(int x, int y, const QString& text, uint32_t color) {
    content_.add(chimei::GlyphCell{x, y, text, scratchStyle(), color});
    strip_->update(x, y, chimei::kCell, chimei::kCell);
}

void ChimeiCtl_DX::DrawDot54(int x, int y, const QString& text) {
    scratchY_ = 0;
    if (text.isEmpty()) return;
    const QString shown = chimei::replaceSlotText(text);
    setScratchFace(chimei::nameFace(fontMode_, chimei::firstCharCode(platform::toCp932(shown))));
    scratchBold_ = fontBold_;
    copyGlyph(x, y, shown, foreColor_);
}

void ChimeiCtl_DX::DrawTsugiwa() {
    scratchPt_ = 14;
    scratchY_ = 0;
    scratchBold_ = tsugiwaBold_;
    if (auto face = chimei::prefixFace(tsugiwaFontMode_, false)) setScratchFace(*face);
    copyGlyph(0, 0, QStringLiteral("次"), tsugiwaColor_);

    // Prefix mode 1 writes a smaller "は" that stands lower in its cell.
    scratchPt_ = tsugiwaMode_ == 1 ? 12 : 14;
    scratchY_ = tsugiwaMode_ == 1 ? 4 : 0;
    if (auto face = chimei::prefixFace(tsugiwaFontMode_, true)) setScratchFace(*face);
    scratchBold_ = tsugiwaBold_;
    copyGlyph(chimei::kCell, 0, QStringLiteral("は"), tsugiwaColor_);

    scratchPt_ = 14;
    scratchY_ = 0;
    scratchBold_ = false;
}

void ChimeiCtl_DX::drawName(const chimei::Layout& layout) {
    // DrawDot54 for every slot, kept as one run: each cell is rendered when it comes
    // into view, in the typeface, weight and colour that hold now.
    if (layout.slotCount == 0) return;
    chimei::NameRun run{layout.bytes, layout.slotEnds, layout.start, layout.step,
                        foreColor_,   fontMode_,       scratchPt_,   fontBold_};
    // The scratch is left as the last glyph leaves it.
    const QString last = run.slotText(run.count() - 1);
    scratchFamily_ = run.slotStyle(last).family;
    scratchBold_ = fontBold_;
    scratchY_ = 0;
    content_.add(std::move(run));
    strip_->update();
}

void ChimeiCtl_DX::SetNotice(const QString& text) {
    notice_ = true;
    SetChimei(text);
}

void ChimeiCtl_DX::SetChimei(const QString& name) {
    // A handler run inside the event processing below may set another name or
    // even delete the element; the latest name wins and a deleted element is left alone.
    const uint64_t call = ++setChimeiCalls_;
    const bool notice = std::exchange(notice_, false);
    QPointer<ChimeiCtl_DX> self(this);
    platform::doEvents();
    if (!self || call != setChimeiCalls_) return;

    clearStrip();
    frame_->update();
    if (name.isEmpty()) {
        setAccessibleName(QString());
        return;  // a running scroll goes on moving the empty strip
    }

    // This name ends any scroll: stop it before drawing so that no step moves the new strip.
    StopScroll_ = true;
    driver_.cancel();
    frameTimer_.stop();

    const chimei::Layout layout = chimei::measureName(name, tsugiwaMode_);
    // Read as a passenger reads it: the display's picture prints "次は" beside the strip,
    // whether or not the strip draws the prefix itself.
    setAccessibleName(notice ? name : QStringLiteral("次は ") + name);
    if (strip_->width() != layout.stripWidth) strip_->resize(layout.stripWidth, kHeight);
    placeStrip(layout.stripX, true);
    if (layout.prefix) DrawTsugiwa();
    drawName(layout);

    platform::doEvents();
    if (!self || call != setChimeiCalls_) return;

    StopScroll_ = true;
    if (layout.scrolls) {
        StopScroll_ = false;
        startScroll();
    }
}

// ---- scrolling --------------------------------------------------------------

void ChimeiCtl_DX::startScroll() {
    strip_->update();
    frame_->update();
    nextStepMs_ = now() + driver_.start();
    if (timersEnabled_) frameTimer_.start(kFrameMs);
}

void ChimeiCtl_DX::runDueSteps(int64_t t) {
    // Steps are 1 ms apart on the clock; a frame runs the steps that have fallen due
    // since the last one. After the thread was held up the scroll goes on from where
    // it stood instead of rushing to catch up.
    if (nextStepMs_ < t - kMaxBacklogMs) nextStepMs_ = t - kMaxBacklogMs;
    while (driver_.running() && nextStepMs_ <= t) {
        const int next = driver_.tick(nextStepMs_);
        if (next < 0) break;
        nextStepMs_ += next;
    }
}

void ChimeiCtl_DX::onFrameTimer() {
    const int64_t t = now();
    runDueSteps(t);
    if (!driver_.running()) {
        frameTimer_.stop();
        return;
    }
    flushStrip();
    // Through a pause the timer sleeps until the next pass instead of waking each frame.
    const int wait = int(std::clamp<int64_t>(nextStepMs_ - t, kFrameMs, std::numeric_limits<int>::max()));
    if (frameTimer_.interval() != wait) frameTimer_.start(wait);
}

void ChimeiCtl_DX::scrollTick() { driver_.tick(now()); }

void ChimeiCtl_DX::scrollCatchUp() { runDueSteps(now()); }

void ChimeiCtl_DX::placeStrip(int x, bool immediate) {
    placedX_ = x;
    if (immediate || !timersEnabled_) flushStrip();
}

void ChimeiCtl_DX::flushStrip() {
    if (strip_->x() != placedX_) strip_->move(placedX_, -1);
}

void ChimeiCtl_DX::setScrollTimersEnabled(bool enabled) {
    timersEnabled_ = enabled;
    if (!enabled) {
        frameTimer_.stop();
        flushStrip();
    } else if (driver_.running()) {
        nextStepMs_ = now();
        frameTimer_.start(kFrameMs);
    }
}

void ChimeiCtl_DX::setScrollClock(std::function<int64_t()> clockMs) { clock_ = std::move(clockMs); }
