// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The announcement buttons of the operation panel: "送り" speaks the next
// announcement of the route's table, "戻し" the previous one, each after its
// pre-announcement sound and, for an entry with step mark 1, with a step of
// the fare display; "■" stops speaking; "調整" opens the voice settings. It
// also owns the speech component's life and decides whether speech is
// available. The panel, the options and the fare steps are reached through
// the host's callbacks only.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "announce/SpeechComponent.h"

class QWidget;

namespace announce {

struct AnnounceHost {
    // Plays sound file box `box` of the options dialog on `channel`.
    std::function<void(int box, const QString& channel, bool wait)> playSound;
    // Option2(2) "常に右記のサウンドを鳴らす" (pre-announcement page) is selected.
    std::function<bool()> alwaysSameSound;
    // Option7(0) "同期再生(サウンドが完全に再生された後で放送開始)" is selected.
    std::function<bool()> waitForSound;
    // The fare display's data step: 1 forward, 0 back.
    std::function<void(int direction)> stepData;
    // The announcement group: enabled state and caption.
    std::function<void(bool enabled, const QString& caption)> setGroup;
    // The window that owns the adjustment dialog.
    std::function<QWidget*()> owner;
};

class AnnounceControl {
public:
    static constexpr int kAlwaysSound = 3;  // box played forward when Option2(2) is selected
    static constexpr int kFlagSound1 = 4;   // boxes 4, 5, 6 for sound flags 1, 2, 3
    static inline const QString kAvailable = QStringLiteral("音合使用可");
    static inline const QString kUnavailable = QStringLiteral("音合使用不可");
    static inline const QString kAdjustTitle = QStringLiteral("音声の調節");

    // Makes the speech component; null when it cannot be made.
    using Factory = std::function<std::unique_ptr<SpeechComponent>()>;

    AnnounceControl(AnnounceHost host, Factory factory);
    ~AnnounceControl();

    // At the operation panel's load: makes the component and sets the group.
    void InitSpeech();
    // At shutdown: drops the component.
    void ReleaseSpeech();

    void SpeakTapeEntry(int32_t i);
    void TapeStepForward();
    void TapeStepBack();

    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeStop_Click();
    void cmdTapeSet_Click();

    SpeechComponent* component() const { return speech_.get(); }

private:
    // The box for an entry's sound flag (1..3), -1 for none.
    static int flagBox(int16_t flag);
    void playBox(int box, const QString& channel);

    AnnounceHost host_;
    Factory factory_;
    std::unique_ptr<SpeechComponent> speech_;
};

}  // namespace announce
