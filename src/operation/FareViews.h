// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fare operation needs of the display window and the operation
// panel, as narrow views; the modal dialogs are the panel's. The program
// implements them over the real windows (FareWidgetViews); tests use fakes.
// The options are read from the options of the run (OptionSettings).
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "elements/DegitFormat.h"

namespace k72 {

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

// The operation panel: route entry, switches, the preview and the panel state.
class FarePanelView {
public:
    virtual ~FarePanelView() = default;
    // The route and section texts of the lists (source 0) or the keypad (1).
    virtual QString routeText(int source) const = 0;
    virtual QString sectionText(int source) const = 0;
    virtual bool lateNight() const = 0;        // Check2 "深夜料金"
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
    // The options dialog, shown modally from the panel; returns when it is hidden again.
    virtual void showOptionsDialog() = 0;
};

// The display window: fare cells, the stop name and the clock.
class FareDisplayView {
public:
    virtual ~FareDisplayView() = default;
    virtual void setCell(int i, const degit::DegitValue& value) = 0;  // Degit(i), 1..50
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

}  // namespace k72
