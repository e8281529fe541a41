#pragma once
// What the fare operation needs of the three windows, as narrow views. Every
// getter reads its control at the moment it is called, so an option changed in
// the options dialog takes effect at the next route setting or step. The
// program implements them over the real windows (FareWidgetViews); tests use
// fakes.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "elements/DegitFormat.h"

// What the ticket plug-in draws the preview from (QR4_DrawSeiriken's arguments
// besides the picture). The texts are code page 932 byte strings.
struct TicketPreview {
    QString plugin;
    QByteArray stopName;
    QByteArray dateText;
    QByteArray timeText;
    int32_t routeNo = 0;
    int16_t ticketNo = 0;
    int16_t rowNo = 0;
    int16_t companyIndex = -1;  // -1 when no company is chosen
};

// The options dialog's controls that route setting, stepping and presentation read.
class FareOptionsView {
public:
    virtual ~FareOptionsView() = default;
    virtual QString fareFolder() const = 0;  // Text2(0)
    virtual QString tapeFolder() const = 0;  // Text2(1)
    // The path in sound file box `box` (0..10); empty for a box the dialog has not.
    virtual QString soundFile(int box) const = 0;
    virtual bool stepSoundAlways() const = 0;  // Option2(0); otherwise by data column
    virtual int stepSoundColumn() const = 0;   // Combo1 index + 1
    virtual bool stepSoundWaits() const = 0;   // Option6(0) "同期再生"
    // The ticket date mode: 0 the date of each presentation, 1 the date of the
    // route setting, 2 the fixed date (Option4(0..2)).
    virtual int dateMode() const = 0;
    virtual QString fixedDate() const = 0;  // Label10
    // Information digit k (0 row number, 1 ticket number, 2 route, 3 data column): Check3(k).
    virtual bool infoDigitOn(int k) const = 0;
    virtual int infoCell(int k) const = 0;        // Combo4(k) index + 1
    virtual bool rowNumberFromZero() const = 0;   // Check3(4)
    virtual int infoColumn() const = 0;           // Combo4(4) index + 1
    virtual bool ticketPreviewOn() const = 0;     // chkUseSeiriPrev
    virtual QString ticketPlugin() const = 0;     // txtSeiriPlgDir
    virtual int16_t tsugiwaOption() const = 0;    // Combo6 index
    // Shows the dialog modally and returns when it is hidden again.
    virtual void showModal() = 0;
};

// The operation panel: route entry, switches, the preview and the panel state.
class FarePanelView {
public:
    virtual ~FarePanelView() = default;
    // The route and section texts of the lists (source 0) or the keypad (1).
    virtual QString routeText(int source) const = 0;
    virtual QString sectionText(int source) const = 0;
    virtual bool lateNight() const = 0;    // Check2 "深夜料金"
    virtual int16_t companyIndex() const = 0;  // Combo1, -1 when none is chosen
    // The step buttons and the display-clear button, enabled by a route setting.
    virtual void enableStepping() = 0;
    // The route entry, the step buttons and the scroll settings, taken away
    // while the display is cleared.
    virtual void setClearableEnabled(bool enabled) = 0;
    virtual void setAnnouncementsEnabled(bool enabled) = 0;
    // The ticket preview cleared to its background; then, when it is on, the
    // plug-in's ticket drawn into it and shown.
    virtual void clearPreview() = 0;
    virtual void drawPreview(const TicketPreview& ticket) = 0;
    virtual QString routeDate() const = 0;
    virtual void setRouteDate(const QString& date) = 0;
    virtual int16_t savedTsugiwaMode() const = 0;
    virtual void setSavedTsugiwaMode(int16_t mode) = 0;
    virtual void setWindowEnabled(bool enabled) = 0;
    // A modal message box owned by the panel: the text, an OK button, no icon,
    // the application's title. Returns when it is closed (OK is the only answer).
    virtual void showMessage(const QString& text) = 0;
    // The resource library's modal text dialog owned by the panel, showing the
    // multi-line text; returns when it is closed.
    virtual void showTextDialog(const QString& text) = 0;
};

// The display window: fare cells, the stop name and the clock.
class FareDisplayView {
public:
    virtual ~FareDisplayView() = default;
    virtual void setCell(int i, const DegitValue& value) = 0;  // Degit(i), 1..50
    // Every segment lit (true) or every position blank (false).
    virtual void resetCell(int i, bool lit) = 0;
    virtual int16_t tsugiwaMode() const = 0;
    virtual void setTsugiwaMode(int16_t mode) = 0;
    virtual void setStopName(const QString& name) = 0;  // SetChimei
    // A notice in the stop name's place, shown as a name but read alone.
    virtual void setNotice(const QString& text) { setStopName(text); }
    virtual void setScroll(int16_t speed, int32_t startWait) = 0;
    // The clock stopped and blanked; started again when it is shown.
    virtual void clearClock() = 0;
    virtual void resumeClock() = 0;
    virtual void setWindowEnabled(bool enabled) = 0;
};
