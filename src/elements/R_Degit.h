// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven-segment digit element: every position always shows all segments,
// unlit ones in BaseForeColor and the lit ones of the shown text, right-aligned,
// in DegitForeColor. Drawing goes to a retained image; paint events only copy it.
// What a redraw is to show is taken when it is asked for; the image itself is
// drawn when first needed, so that a hidden cell costs nothing to set.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "elements/DegitFormat.h"
#include "platform/propertybag.h"

class R_Degit : public QWidget {
    Q_OBJECT
public:
    explicit R_Degit(QWidget* parent = nullptr);

    // Per-digit width and element height by DegitSize (other values: row 0).
    static int digitWidth(int16_t degitSize);
    static int digitHeight(int16_t degitSize);
    // Type size in points by DegitSize, and face name by DegitStyle.
    static int pointSize(int16_t degitSize);
    static QString faceName(int16_t degitStyle);
    // Gives the digit settings dialog its live sample of four elements; once, at start-up.
    static void installDialogSample();

    const degit::DegitValue& Value() const { return value_; }
    void setValue(const degit::DegitValue& value);
    int16_t Keta() const { return keta_; }
    void setKeta(int16_t keta);
    int16_t Shift() const { return shift_; }
    void setShift(int16_t shift);
    int16_t FillZero() const { return fillZero_; }
    void setFillZero(int16_t fillZero);
    int16_t ZeroMode() const { return zeroMode_; }
    void setZeroMode(int16_t zeroMode);
    int16_t DegitSize() const { return degitSize_; }
    void setDegitSize(int16_t degitSize);
    int16_t DegitStyle() const { return degitStyle_; }
    void setDegitStyle(int16_t degitStyle);
    uint32_t BaseForeColor() const { return baseForeColor_; }
    void setBaseForeColor(uint32_t color);
    uint32_t DegitForeColor() const { return degitForeColor_; }
    void setDegitForeColor(uint32_t color);
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    bool UserSet() const { return userSet_; }
    void setUserSet(bool userSet);

    // The unit assistive technology reads after the digits shown ("円").
    const QString& valueUnit() const { return valueUnit_; }
    void setValueUnit(const QString& unit) { valueUnit_ = unit; }
    // What assistive technology reads, instead of the digits and unit, while the
    // element shows -1: what the marker means where the element is placed.
    void setMarkerText(const QString& text) { markerText_ = text; }

    // While one is held, the elements tell assistive technology of no change; when the
    // last is released, each element changed meanwhile tells of its value then. A screen
    // reader flooded by fifty cells drops what comes after them: a presentation holds
    // the cells' news until its own report of the display is out.
    class AnnouncementHold {
    public:
        AnnouncementHold();
        ~AnnouncementHold();
        AnnouncementHold(const AnnouncementHold&) = delete;
        AnnouncementHold& operator=(const AnnouncementHold&) = delete;
    };
    // What assistive technology reads as the value: the digits shown, trimmed, with
    // the unit ("190円"), empty when none are shown; and the number shown, or no
    // value when none or a text is shown.
    QString accessibleValueText() const;
    QVariant accessibleValue() const;

    // The formatting properties as they stand.
    degit::DegitFormat format() const { return {keta_, shift_, fillZero_, zeroMode_}; }

    // True lights every segment of every position, false shows all unlit.
    // Shift, ZeroMode and FillZero are left as they were.
    void ResetDegit(bool flag);

    // Opens the digit settings dialog and copies its three values back,
    // confirmed or not; returns the dialog's result (1 confirmed).
    int32_t ShowSetDlg();

    // The persisted property set. Reading applies the values as stored
    // (no bounds) and sizes the element, but does not redraw.
    void readProperties(const platform::PropertyBag& bag);
    void writeProperties(platform::PropertyBag& bag) const;
    // Whether a property setter ran since creation or the last read/clear.
    bool propertiesChanged() const { return propertiesChanged_; }
    void clearPropertiesChanged() { propertiesChanged_ = false; }

    // The retained image that paint events copy.
    const QImage& image() const {
        drawPending();
        return image_;
    }

    // Everything a drawing of the face depends on: cells drawn alike share it.
    struct Drawing {
        QSize size;
        uint32_t back = 0, unlit = 0, lit = 0;
        int16_t style = 0, degitSize = 0, keta = 0;
        bool bold = false;
        int32_t charExtra = 0;
        QString text;
        bool operator==(const Drawing&) const = default;
    };

    // Cells drawn alike share their drawing, kept for later cells; this
    // forgets the kept drawings, so that the next cells are drawn afresh.
    static void clearDrawingCache();

    QSize sizeHint() const override;

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The element is a control of its own: it takes every press, so a press on a
    // cell never reaches the window (which would start a window move) and the
    // second click of a double-click arrives here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawDegit(const degit::DegitValue& value, const uint32_t& baseColor, const uint32_t& litColor);
    // Draws the redraw asked for last, if it is not drawn yet.
    void drawPending() const;
    void redraw() { DrawDegit(value_, baseForeColor_, degitForeColor_); }
    // Tells assistive technology of a changed value, when one listens.
    void announceValue();
    void announceNow();
    void applySize();
    // Keeps the retained image at the element's size: new area in BackColor.
    void matchImageToSize();
    void changed() { propertiesChanged_ = true; }

    // Fixed at creation by the platform version; this platform takes the
    // modern row: no extra spacing, bold glyphs.
    int32_t charExtra_ = 0;
    bool degitBold_ = true;

    degit::DegitValue value_;
    int16_t keta_ = 4;
    int16_t shift_ = 0;
    int16_t fillZero_ = 0;
    int16_t zeroMode_ = 0;
    int16_t degitSize_ = 0;
    int16_t degitStyle_ = 0;
    uint32_t baseForeColor_ = 0x969696;
    uint32_t degitForeColor_ = 0x72D2F8;
    uint32_t backColor_ = 0x808080;
    bool userSet_ = true;
    bool propertiesChanged_ = false;

    QString valueUnit_;
    QString markerText_;
    bool announcePending_ = false;
    // The value assistive technology was last told, to announce only changes.
    QString readValue_;

    mutable QImage image_;
    mutable std::optional<Drawing> pending_;
};
