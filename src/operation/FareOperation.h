#pragma once
// The fare operation: route setting, stepping through the stops, presenting a
// row of the fare table on the display, and the panel's remaining commands
// (display clear, settings, version, scroll settings). It reads the options
// from the options dialog's controls at the moment it acts.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class Form1;
class frmCtl;
class frmOption;

class FareOperation : public QObject {
    Q_OBJECT
public:
    FareOperation(Form1* display, frmCtl* panel, frmOption* options, QObject* parent = nullptr);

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

    // The clock the presentation and the route setting read (tests set it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A doubled fare brought into 16 bits.
    static int16_t lateNightFare(int16_t fare);

private:
    void showRouteMessage(const QString& text);
    // The route entry, the step buttons and the scroll settings, which the
    // display clear takes away while it lasts.
    void setClearableEnabled(bool enabled);
    int cellChoice(int combo) const;

    Form1* display_;
    frmCtl* panel_;
    frmOption* options_;
};
