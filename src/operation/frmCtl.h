// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operation panel "集中操作盤": route entry (digit lists or keypad), the
// step buttons, display clear, backlight, the stop name's scroll settings,
// the late-night switch, the announcement group, settings and version, and
// the ticket preview area. Closing it asks whether to end the program.
//
// The controls keep their designed names as public members so that the
// route setting, the announcements and the settings file can reach them.
#include <QList>
#include <QRegion>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "settings/SettingsRecord.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollBar;
class Form1;
namespace k72 {
class DigitList;
class PanelButton;
class PictureBox;
}  // namespace k72

class frmCtl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 353;  // as designed
    static constexpr int kClientHeight = 173;
    static constexpr int kOuterWidth = 359;      // preview closed, frame included
    static constexpr int kOuterWidthWide = 600;  // preview open

    // display: the display window whose caption the load step sets (may be null).
    explicit frmCtl(Form1* display = nullptr, QWidget* parent = nullptr);

    // --- Route entry: list frame Frame1(0) ---
    std::array<QFrame*, 2> Frame1{};
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    std::array<k72::DigitList*, 5> List2{};
    QWidget* Picture1 = nullptr;
    std::array<k72::DigitList*, 3> List3{};
    std::array<k72::PanelButton*, 2> Command1{};  // "リセット": 0 lists, 1 keypad
    // --- Route entry: keypad frame Frame1(1) ---
    QLabel* Label9 = nullptr;
    std::array<QLabel*, 3> Label2{};  // route read-out, "-", section read-out
    std::array<k72::PanelButton*, 12> CommandButton1{};
    std::array<QRegion, 12> KeyRgn{};
    // --- Stepping and display clear ---
    std::array<k72::PanelButton*, 2> Command2{};  // "データ戻し", "データ送り"
    k72::PanelButton* Check1 = nullptr;           // "表示消去" toggle
    // --- Backlight ---
    QGroupBox* Frame2 = nullptr;
    std::array<k72::PanelButton*, 3> Option4{};  // "OFF", "ON1", "ON2"
    // --- Scroll settings and late-night switch ---
    QFrame* Frame6 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label1{};
    std::array<QScrollBar*, 2> HScroll1{};
    QCheckBox* Check2 = nullptr;  // "深夜料金"
    // --- Announcement group ---
    QGroupBox* grpR_Tape = nullptr;
    k72::PanelButton* cmdTapeBack = nullptr;
    k72::PanelButton* cmdTapeNext = nullptr;
    k72::PanelButton* cmdTapeStop = nullptr;
    k72::PanelButton* cmdTapeSet = nullptr;
    // --- Settings, version, ticket preview ---
    k72::PanelButton* Command4 = nullptr;  // "設定..."
    k72::PanelButton* Command8 = nullptr;  // "ﾊﾞｰｼﾞｮﾝ"
    k72::PanelButton* Check4 = nullptr;    // ">>" preview toggle
    QLabel* Label4 = nullptr;
    k72::PictureBox* picSeirikenPrev = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;
    QAction* MnuHideCopy = nullptr;

    // --- Panel state ---
    QString RouteDate;
    int16_t SavedTsugiwaMode = 0;
    int16_t EntryMode = 0;     // 0 keypad frame in front, 1 list frame
    int16_t KeypadTarget = 0;  // -1 route, 0 section

    // Where the panel's sounds go: sound file box `box` of the options
    // dialog played on `channel`, waiting for its end when `wait`.
    using SoundRequest = std::function<void(int box, const QString& channel, bool wait)>;
    void setSoundRequest(SoundRequest r) { sound_ = std::move(r); }

    // Runs at the end of the load step (preparing speech and the
    // announcement group).
    void setLoadHook(std::function<void()> h) { loadHook_ = std::move(h); }
    // Runs when the operator confirms the close question; it ends the program.
    void setShutdownHandler(std::function<void()> h) { shutdown_ = std::move(h); }

    // Backlight button i clicked: the handler shows that state (0 OFF, 1 ON1, 2 ON2).
    void Option4_Click(int16_t index);
    void setBacklightHandler(std::function<void(int16_t)> h) { backlight_ = std::move(h); }
    // The state selected on the panel: 0 when "OFF" is, else 1 when "ON1" is, else 2.
    int16_t backlightState() const;

    // Keypad key i (0..9 digits, 10 "系統", 11 "区間").
    void CommandButton1_Click(int i);
    // Entry-frame switch: Frame1(i) goes to the back, EntryMode := i.
    void Frame1_DblClick(int i);
    // The preview toggle's handler, run whenever Check4 changes.
    void Check4_Click();
    // The scroll bars' change handler.
    void HScroll1_Change(int i);

    // Outer width, frame included. Before the window manager has framed the
    // window the frame counts as 0 and the client takes the whole width;
    // when the frame becomes known the client is narrowed to keep it.
    void setOuterWidth(int w);
    int outerWidth() const { return outerWidth_; }
    // A strip below the designed controls (the timetable's playback), 0 for none.
    void setExtraHeight(int h);
    int clientHeight() const { return kClientHeight + extraHeight_; }
    // Moves the panel to the bottom-right corner of the screen's available
    // area by its outer size, and keeps it there when the window manager
    // frames it later (until the panel is moved explicitly).
    void placeBottomRight();
    // Moves the panel's outer top-left corner to pos.
    void movePanel(const QPoint& pos);
    // The panel's outer rectangle, frame included, as the window manager has
    // drawn it so far. QWidget's own frame geometry is brought up to date only
    // by the next move or resize, so a frame that arrives without one is
    // taken from the platform window.
    QRect outerRect() const;

    // A dialog the panel opened has closed: the window manager may have given
    // the focus to the display window; the panel takes it back, so that its
    // keys work at once.
    void takeFocusBack();

    void GetCtrlDataInfo(k72::CtrlDataInfo& info) const;
    void SetCtrlDataInfo(const k72::CtrlDataInfo& info);

signals:
    // "リセット" pressed: source 0 lists, 1 keypad.
    void setRouteRequested(int source);
    // Step buttons: direction 0 back, 1 forward.
    void stepRequested(int direction);
    // Display clear toggled: pressed true, released false.
    void displayClearToggled(bool pressed);
    void settingsRequested();
    void versionRequested();
    // New values for the stop name's Speed and ScrollStartWait.
    void scrollSettingsChanged(int speed, int startWait);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent* e) override;

private:
    void buildListFrame();
    void buildKeypadFrame();
    void buildCommands();
    // The keypad's read-outs named by what they show ("系統 12").
    void nameKeypadReadouts();
    // Shows or hides the preview area right of the narrow panel.
    void showPreviewArea(bool shown);
    void Form_Load();
    void requestSound(int box, const QString& channel);
    void followFrame();
    void placeAt(const QPoint& place);  // every move of the panel's own
    void moveOuterTo(const QPoint& place);
    // Whether a place given at start still waits for the window manager's frame.
    bool placePending() const { return unframedPlace_ || anchored_; }
    // client: where the X server shows the client area (platform::shownPlace).
    void dropPlaceIfMovedElsewhere(const std::optional<QPoint>& client);
    void keepOnScreen();
    QMargins frameMargins() const;
    int frameExtraWidth() const;

    Form1* display_;
    SoundRequest sound_;
    std::function<void()> loadHook_;
    std::function<void()> shutdown_;
    std::function<void(int16_t)> backlight_;
    bool loaded_ = false;
    bool asking_ = false;
    bool anchored_ = false;  // kept at the bottom-right corner
    int outerWidth_ = kOuterWidth;
    int extraHeight_ = 0;
    int knownFrameExtra_ = 0;
    bool followingFrame_ = false;  // followFrame is running
    int previewShift_ = 0;         // how far the open preview moved the panel left
    // A place given before the window manager framed the panel: the frame
    // goes around the client where it stands, so the place is taken again
    // once the frame is known.
    std::optional<QPoint> unframedPlace_;
    static constexpr int kOwnPlacesKept = 4;
    QList<QPoint> ownPlaces_;              // the places last asked for, outer top-left
    std::unique_ptr<QObject> frameWatch_;  // reports the window manager's frame
};
