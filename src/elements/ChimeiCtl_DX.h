// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stop-name element: the name of the next stop as LED dot-matrix text,
// optionally after the prefix "次は", on a strip that scrolls through a fixed
// frame when the name is longer than eight cells.
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "elements/ChimeiCtl_DXScroll.h"
#include "elements/ChimeiLayout.h"
#include "elements/ChimeiStrip.h"
#include "platform/propertybag.h"

namespace chimei {

// A drawing surface: the frame shows only its background; the strip renders the
// part of its content that a paint event asks for.
class Surface : public QWidget {
public:
    static constexpr int kTileWidth = 512;  // a paint is rendered in pieces of at most this size
    static constexpr int kTileHeight = 64;
    explicit Surface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QColor back;
    // Renders the area (in this surface's coordinates) into an image of its size; none for the frame.
    std::function<void(QImage& target, const QRect& area)> render;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage buffer_;  // one piece of a paint at a time
};

}  // namespace chimei

class ChimeiCtl_DX : public QWidget, private chimei::ScrollHost {
public:
    static constexpr int kWidth = 432;
    static constexpr int kHeight = 56;

    explicit ChimeiCtl_DX(QWidget* parent = nullptr);
    ~ChimeiCtl_DX() override;

    // Properties. Colours are 0x00BBGGRR.
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t color);
    int16_t Speed() const { return speed_; }
    void setSpeed(int16_t speed);
    int32_t ScrollStartWait() const { return scrollStartWait_; }
    void setScrollStartWait(int32_t ms);
    int16_t Mode() const { return mode_; }
    void setMode(int16_t mode);
    int16_t Appearance() const { return appearance_; }
    void setAppearance(int16_t appearance);
    int16_t FontMode() const { return fontMode_; }
    void setFontMode(int16_t mode);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold);
    int16_t TsugiwaMode() const { return tsugiwaMode_; }
    void setTsugiwaMode(int16_t mode);
    uint32_t TsugiwaColor() const { return tsugiwaColor_; }
    void setTsugiwaColor(uint32_t color);
    int16_t TsugiwaFontMode() const { return tsugiwaFontMode_; }
    void setTsugiwaFontMode(int16_t mode);
    bool TsugiwaBold() const { return tsugiwaBold_; }
    void setTsugiwaBold(bool bold);

    // True once a setter has run since creation or the last clearPropertiesChanged().
    bool propertiesChanged() const { return propertiesChanged_; }
    void clearPropertiesChanged() { propertiesChanged_ = false; }

    // The persisted property set; missing names take their read defaults.
    void readProperties(const platform::PropertyBag& bag);
    void writeProperties(platform::PropertyBag& bag) const;

    // Shows a stop name, starting the scroll when it needs nine cells or more.
    // Returns at once; the scroll runs on a timer.
    void SetChimei(const QString& name);
    // Shows a notice in the stop name's place ("系統選別中"), as SetChimei does; it
    // reads alone, without the "次は" of a stop name.
    void SetNotice(const QString& text);
    // Draws one slot of text as dots with the cell's top-left corner at (x, y) on the strip.
    void DrawDot54(int x, int y, const QString& text);
    // Draws "次は" in the first two cells of the strip.
    void DrawTsugiwa();
    // Repaints the strip from its retained image.
    void Refresh();

    QWidget* Picture2() const { return frame_; }
    QWidget* Picture1() const { return strip_; }
    const QImage& Picture3() const { return masks_.scratch(); }

    // State for tests and the display window.
    // The whole strip as it is drawn, rendered on request: for a short name only.
    QImage stripImage() const;
    // Part of the strip, in strip coordinates, rendered on request.
    QImage stripImage(const QRect& area) const;
    // The bytes the element holds for what the strip shows: the drawn cells and
    // names, the glyph cache, the scratch and the paint buffer. Bounded by the
    // frame and the cache, plus a few bytes per slot of the name.
    qsizetype heldBytes() const;
    int stripX() const { return placedX_; }  // where the step logic has put the strip
    int stripWidth() const { return strip_->width(); }
    bool scrolling() const { return driver_.running(); }
    bool scrollPausing() const { return driver_.state() == chimei::ScrollDriver::State::Pausing; }
    int64_t scrollSteps() const { return driver_.steps(); }
    double scrollPosition() const { return driver_.x(); }
    // The scratch typeface as the last glyph left it.
    QString scratchFamily() const { return scratchFamily_; }
    double scratchPointSize() const { return scratchPt_; }
    bool scratchBold() const { return scratchBold_; }

    // Test seams: with the timers off nothing steps by itself and every step places
    // the strip at once; scrollTick() runs one step (or pause check) at the time the
    // clock gives, scrollCatchUp() the steps a frame would run at that time.
    void setScrollTimersEnabled(bool enabled);
    void setScrollClock(std::function<int64_t()> clockMs);
    void scrollTick();
    void scrollCatchUp();

protected:
    // A control of its own: presses on the frame or the strip stop here and never
    // reach the hosting window.
    void mousePressEvent(QMouseEvent* event) override;

private:
    // ScrollHost
    int16_t scrollSpeed() const override { return speed_; }
    void setScrollSpeed(int16_t speed) override { setSpeed(speed); }
    int32_t scrollStartWait() const override { return scrollStartWait_; }
    int scrollStripWidth() const override { return strip_->width(); }
    void placeStrip(int x, bool immediate) override;
    bool stopScrollRaised() const override { return StopScroll_; }

    chimei::GlyphStyle scratchStyle() const { return {scratchFamily_, scratchPt_, scratchBold_, scratchY_}; }
    void copyGlyph(int x, int y, const QString& text, uint32_t color);
    void drawName(const chimei::Layout& layout);
    void setScratchFace(chimei::Face face);
    void clearStrip();
    void applyBackColor(uint32_t color);
    void startScroll();
    void runDueSteps(int64_t t);
    void onFrameTimer();
    void flushStrip();
    int64_t now() const { return clock_ ? clock_() : elapsed_.elapsed(); }

    chimei::Surface* frame_;
    chimei::Surface* strip_;
    mutable chimei::GlyphMasks masks_;  // holds the scratch surface
    chimei::StripContent content_;
    QString scratchFamily_;
    double scratchPt_ = 14.25;
    bool scratchBold_ = false;
    int scratchY_ = 0;

    uint32_t backColor_ = 0x404040;
    uint32_t foreColor_ = 0x80C0FF;
    int16_t speed_ = 5;
    int32_t scrollStartWait_ = 1500;
    int16_t mode_ = 0;
    int16_t appearance_ = 1;
    int16_t fontMode_ = 0;
    bool fontBold_ = false;
    int16_t tsugiwaMode_ = 0;
    bool notice_ = false;  // the name being set is a notice
    uint32_t tsugiwaColor_ = 0x79B9FF;
    int16_t tsugiwaFontMode_ = 0;
    bool tsugiwaBold_ = false;
    bool propertiesChanged_ = false;

    bool StopScroll_ = false;
    chimei::ScrollDriver driver_;
    QTimer frameTimer_;  // wakes at the screen's pace and runs the steps due
    bool timersEnabled_ = true;
    std::function<int64_t()> clock_;
    QElapsedTimer elapsed_;
    int placedX_ = 0;
    int64_t nextStepMs_ = 0;
    uint64_t setChimeiCalls_ = 0;
};
