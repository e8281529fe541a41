#include "elements/ChimeiCtl_DX.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <algorithm>
#include <limits>

#include "platform/color.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "platform/fonts.h"

namespace chimei {

void Surface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (image.isNull()) {
        p.fillRect(event->rect(), back);
        return;
    }
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), image, r);
    const QRect covered = r.intersected(QRect(QPoint(0, 0), image.size()));
    if (covered != r) {  // only while a resize is under way
        p.setClipRegion(QRegion(r) - QRegion(covered));
        p.fillRect(r, back);
    }
}

}  // namespace chimei

namespace {

constexpr int kScratchSize = 18;
constexpr int kDots = 18;
constexpr int kPitch = 3;
constexpr int kFrameMs = 16;        // the screen's pace: the strip moves at most once a frame
constexpr int64_t kMaxBacklogMs = 100;
constexpr int kFrameHeight = 58;
constexpr qsizetype kMaxMasks = 4096;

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
      scratch_(kScratchSize, kScratchSize, QImage::Format_RGB32),
      scratchFamily_(platform::kMsGothic),
      driver_(*this) {
    platform::installFonts();
    setFixedSize(kWidth, kHeight);
    frame_->setGeometry(0, 0, kWidth, kFrameHeight);
    strip_->setGeometry(0, -1, kWidth, kHeight);
    strip_->image = QImage(kWidth, kHeight, QImage::Format_RGB32);
    // The frame takes the strip's background when the element is created.
    applyBackColor(backColor_);
    scratch_.fill(Qt::white);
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
    strip_->image.fill(platform::fromBgr(backColor_));
    strip_->update();
}

void ChimeiCtl_DX::Refresh() { strip_->repaint(); }

void ChimeiCtl_DX::setScratchFace(chimei::Face face) { scratchFamily_ = familyOf(face); }

const ChimeiCtl_DX::Mask& ChimeiCtl_DX::glyphMask(const QString& text) {
    // The same glyph in the same typeface, size, weight and print position always
    // gives the same pixels: each combination is written and read back once.
    const QString key = text + QChar(0x1F) + scratchFamily_ + QChar(0x1F) +
                        QString::number(platform::ptToPx(scratchPt_)) + (scratchBold_ ? u'B' : u'R') +
                        QString::number(scratchY_);
    auto it = masks_.constFind(key);
    if (it != masks_.constEnd()) return *it;
    if (masks_.size() >= kMaxMasks) masks_.clear();  // bounds the memory a stream of new glyphs takes

    scratch_.fill(Qt::white);
    {
        QFont font = platform::designFont(scratchFamily_, scratchPt_, scratchBold_);
        font.setStyleStrategy(QFont::NoAntialias);
        QPainter p(&scratch_);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(0, scratchY_ + p.fontMetrics().ascent(), text);
    }
    // Only pixels that are exactly black become dots; positions X, Y = 18 lie outside
    // the surface and never are.
    Mask mask{};
    for (int y = 0; y < kScratchSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        for (int x = 0; x < kScratchSize; ++x)
            if ((line[x] & 0xFFFFFF) == 0) mask[y] |= 1u << x;
    }
    return *masks_.insert(key, mask);
}

void ChimeiCtl_DX::copyGlyph(int x, int y, const QString& text, uint32_t color) {
    const Mask& mask = glyphMask(text);
    QImage& img = strip_->image;
    const QRgb rgb = platform::fromBgr(color).rgb();
    const int w = img.width();
    const int h = img.height();
    for (int gy = 0; gy < kDots; ++gy) {
        if (!mask[gy]) continue;
        for (int dy = 0; dy < 2; ++dy) {
            const int py = y + kPitch * gy + dy;
            if (py < 0 || py >= h) continue;
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
            for (int gx = 0; gx < kDots; ++gx) {
                if (!(mask[gy] & (1u << gx))) continue;
                const int px = x + kPitch * gx;
                if (px >= 0 && px < w) line[px] = rgb;
                if (px + 1 >= 0 && px + 1 < w) line[px + 1] = rgb;
            }
        }
    }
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

void ChimeiCtl_DX::SetChimei(const QString& name) {
    // A handler run inside the event processing below may set another name or
    // even delete the element; the latest name wins and a deleted element is left alone.
    const uint64_t call = ++setChimeiCalls_;
    QPointer<ChimeiCtl_DX> self(this);
    platform::doEvents();
    if (!self || call != setChimeiCalls_) return;

    clearStrip();
    frame_->update();
    if (name.isEmpty()) return;  // a running scroll goes on moving the empty strip

    // This name ends any scroll: stop it before drawing so that no step moves the new strip.
    StopScroll_ = true;
    driver_.cancel();
    frameTimer_.stop();

    const chimei::Layout layout = chimei::layoutName(name, tsugiwaMode_);
    if (strip_->width() != layout.stripWidth) {
        strip_->image = QImage(layout.stripWidth, kHeight, QImage::Format_RGB32);
        strip_->image.fill(platform::fromBgr(backColor_));
        strip_->resize(layout.stripWidth, kHeight);
    }
    placeStrip(layout.stripX, true);
    if (layout.prefix) DrawTsugiwa();
    for (const chimei::Slot& slot : layout.placed) DrawDot54(slot.x, 0, slot.text);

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
