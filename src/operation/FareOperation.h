// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fare operation: route setting, stepping through the stops, presenting a
// row of the fare table on the display, and the panel's remaining commands
// (display clear, settings, version, scroll settings). It reads the options
// of the run at the moment it acts, so an option changed in the options
// dialog takes effect at the next route setting or step.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace k72 {

class FareDisplayView;
class FarePanelView;
class OptionSettings;

class FareOperation : public QObject {
    Q_OBJECT
public:
    FareOperation(FareDisplayView& display, FarePanelView& panel, const k72::OptionSettings& options,
                  QObject* parent = nullptr);

    // "リセット": source 0 the digit lists, 1 the keypad.
    void SetRoute(int source);
    // "データ戻し" (0) and "データ送り" (1).
    void StepData(int direction);
    // Presents row n (1-based) of the fare table.
    void DispData(int n);
    // "表示消去" pressed (true) or released (false).
    void DisplayClear(bool pressed);
    // "設定...": the options dialog, modal, then the stop name redrawn.
    void ShowSettings();
    // "ﾊﾞｰｼﾞｮﾝ": the version text in the text dialog.
    void ShowVersion();
    // The version text as shown.
    static QString versionText();
    // The stop name's scroll speed and pause between passes.
    void ApplyScrollSettings(int speed, int startWait);

    // Plays sound file box `box` of the options dialog on `channel`.
    void PlaySoundBox(int box, const QString& channel, bool wait);

    // Seams. The clock the presentation and the route setting read; where the
    // sound boxes play (by default the box's file on the named channel); the
    // presentation's and the route setting's yield to pending events.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<void(int box, const QString& channel, bool wait)> playSound;
    std::function<void()> processEvents;

    // A doubled fare brought into 16 bits.
    static int16_t lateNightFare(int16_t fare);

signals:
    // A route setting was accepted; its first row is presented next.
    void routeSet();

private:
    void runLampTest();
    QString dateText(const QDateTime& t) const;
    void drawTicketPreview(int n, const QString& stopName, int16_t ticketNo, const QDateTime& t);
    void presentStopName(int n, const QString& name, unsigned serial);

    FareDisplayView& display_;
    FarePanelView& panel_;
    const k72::OptionSettings& options_;
    // Counts presentations. A presentation overtaken by a newer one (run from
    // inside its own event processing) leaves the display as the newer one set it.
    unsigned presentations_ = 0;
};

}  // namespace k72
