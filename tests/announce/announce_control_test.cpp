// SPDX-License-Identifier: GPL-3.0-or-later
// The announcement buttons: stepping through the table with sounds, speech
// and fare steps, and whether speech is available.
#include <gtest/gtest.h>

#include "announce/AnnounceControl.h"
#include "announce/mdlR_Tape.h"
#include "platform/cp932.h"
#include "testsupport.h"

using namespace announce;

namespace {

// Every request in one log, in order: "stop", "speak:<text>", "sound:<box>:<channel>:<wait>", "step:<dir>".
struct Log {
    // The fake speech and the host callbacks all append here, so a test can check the order
    // between a sound, a stop, a spoken text and a step, which separate logs would lose.
    QStringList calls;
};

// Stands in for the speech component. It records what it is asked to do in the shared log, and a
// test steers the control through nextStatus.
class FakeSpeech : public SpeechComponent {
public:
    explicit FakeSpeech(Log& log) : log_(log) {}
    void stop() override { log_.calls << "stop"; }
    void speak(const QString& text) override { log_.calls << "speak:" + text; }
    int32_t status() const override { return nextStatus; }
    void showAdjustmentDialog(QWidget* owner, const QString& title) override {
        log_.calls << "dialog:" + title + (owner ? ":owned" : ":none");
    }
    // Not logged: the folder of the table each announcement is spoken from.
    void setRouteFolder(const QString& folder) override { routeFolder = folder; }
    // Returned by status(). At 0 the control adds nothing; -1 makes it send another stop right
    // after speaking.
    int32_t nextStatus = 0;
    QString routeFolder;

private:
    Log& log_;
};

class AnnounceButtons : public ::testing::Test {
protected:
    // The callbacks capture the fixture and read its fields when they are called, so a test may
    // change alwaysBox3 or waitSound between two presses.
    void SetUp() override {
        AnnounceHost host;
        host.playSound = [this](int box, const QString& channel, bool wait) {
            log.calls << QString("sound:%1:%2:%3").arg(box).arg(channel).arg(wait ? "wait" : "nowait");
        };
        host.alwaysSameSound = [this] { return alwaysBox3; };
        host.waitForSound = [this] { return waitSound; };
        host.stepData = [this](int d) { log.calls << QString("step:%1").arg(d); };
        host.setGroup = [this](bool enabled, const QString& caption) {
            groupEnabled = enabled;
            groupCaption = caption;
        };
        host.owner = [] { return nullptr; };
        // The control owns the component; the fixture keeps only a plain pointer to it, which must
        // not be used after ReleaseSpeech. The return type is spelled out because the two returns
        // differ in type.
        control = std::make_unique<AnnounceControl>(std::move(host), [this]() -> std::unique_ptr<SpeechComponent> {
            if (!makeSpeech) return nullptr;
            auto s = std::make_unique<FakeSpeech>(log);
            speech = s.get();
            return s;
        });
        mdlR_Tape::setGroupSink({}, {});
    }
    // Availability is kept in mdlR_Tape, not in the fixture, so it would otherwise carry over into
    // the next test.
    void TearDown() override { mdlR_Tape::setSpeechAvailable(false); }

    // Entries as "text,step,flag" lines; loaded as route 1 and the log cleared.
    void loadTape(const QString& lines) {
        dir.write("1tp.csv", platform::toCp932(lines));
        mdlR_Tape::LoadTapeData(dir.path(), "1");
        // A fatal assertion in a helper ends only the helper: the calling test runs on, with the
        // failure recorded.
        ASSERT_GT(mdlR_Tape::GetTapeCount(), 0);
        log.calls.clear();
    }
    void start() {
        control->InitSpeech();
        ASSERT_TRUE(speech);
        // Entries 1 and 4 carry the step mark. Flag 1 gives sound box 4, flag 2 gives box 5, and
        // flag 0 gives no sound.
        loadTape("一番目,1,1\r\n二番目,0,2\r\n三番目,0,0\r\n四番目,1,3\r\n");
    }

    testsupport::TempDir dir;
    Log log;
    std::unique_ptr<AnnounceControl> control;
    FakeSpeech* speech = nullptr;
    bool makeSpeech = true;
    bool alwaysBox3 = false;
    bool waitSound = true;
    bool groupEnabled = true;
    QString groupCaption;
};

TEST_F(AnnounceButtons, SpeechAvailableEnablesTheGroup) {
    control->InitSpeech();
    EXPECT_TRUE(mdlR_Tape::SpeechAvailable());
    EXPECT_TRUE(groupEnabled);
    // groupEnabled starts out true, so it is the caption, empty until setGroup runs, that shows
    // the callback was reached.
    EXPECT_EQ(groupCaption, QString("音合使用可"));
}

// The speech is told the folder of the table in use, for the route's reading table there;
// a failed load keeps the table, and so its folder.
TEST_F(AnnounceButtons, AnAnnouncementIsSpokenWithTheFolderItsTableCameFrom) {
    start();
    mdlR_Tape::LoadTapeData(dir.path() + "/missing", "1");
    control->cmdTapeNext_Click();
    EXPECT_EQ(speech->routeFolder, dir.path());
    // Skips the sound of entry 1 at index 0. That entry 1 is spoken shows that the failed load
    // left the position alone too.
    EXPECT_EQ(log.calls.mid(1, 2), (QStringList{"stop", "speak:一番目"}));
}

TEST_F(AnnounceButtons, SpeechUnavailableDisablesTheGroupSilently) {
    // Must come before InitSpeech, which calls the factory.
    makeSpeech = false;
    control->InitSpeech();
    EXPECT_FALSE(mdlR_Tape::SpeechAvailable());
    EXPECT_FALSE(groupEnabled);
    EXPECT_EQ(groupCaption, QString("音合使用不可"));
    // The buttons cannot be used then; a stray press sends nothing.
    control->cmdTapeStop_Click();
    control->cmdTapeSet_Click();
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(AnnounceButtons, ForwardPlaysTheFlagSoundOnS3ThenSpeaksAndStepsWhenMarked) {
    alwaysBox3 = false;
    start();
    control->cmdTapeNext_Click();
    // Going forward logs step:1 and uses channel S3; going back logs step:0 and uses S2.
    EXPECT_EQ(log.calls, (QStringList{"sound:4:S3:wait", "stop", "speak:一番目", "step:1"}));
    log.calls.clear();
    waitSound = false;
    control->cmdTapeNext_Click();
    EXPECT_EQ(log.calls, (QStringList{"sound:5:S3:nowait", "stop", "speak:二番目"}));
    log.calls.clear();
    control->cmdTapeNext_Click();  // flag 0: no sound
    EXPECT_EQ(log.calls, (QStringList{"stop", "speak:三番目"}));
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 3);
}

TEST_F(AnnounceButtons, ForwardAlwaysPlaysBox3WhileBackPlaysByFlag) {
    alwaysBox3 = true;
    start();
    for (int i = 0; i < 4; ++i) control->cmdTapeNext_Click();
    // Four sounds for four presses: entry 3 sounds as well, although its flag is 0.
    EXPECT_EQ(log.calls.filter("sound:"), (QStringList(4, "sound:3:S3:wait")));
    log.calls.clear();
    control->cmdTapeBack_Click();  // onto entry 3, flag 0
    control->cmdTapeBack_Click();  // onto entry 2, flag 2
    control->cmdTapeBack_Click();  // onto entry 1, flag 1, step mark 1
    EXPECT_EQ(log.calls, (QStringList{"stop", "speak:三番目", "sound:5:S2:wait", "stop", "speak:二番目",
                                      "sound:4:S2:wait", "stop", "speak:一番目", "step:0"}));
}

TEST_F(AnnounceButtons, BackRightAfterLoadMovesToOneWithoutSpeakingAndStepsIfMarked) {
    start();
    control->cmdTapeBack_Click();
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 1);
    // Entry 1 has flag 1 and a text, yet neither sound, stop nor speech is sent; only its step
    // mark counts.
    EXPECT_EQ(log.calls, (QStringList{"step:0"}));
}

TEST_F(AnnounceButtons, ForwardAtTheLastEntrySpeaksNothingButStepsIfMarked) {
    start();
    for (int i = 0; i < 4; ++i) control->cmdTapeNext_Click();
    log.calls.clear();
    control->cmdTapeNext_Click();
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 4);
    EXPECT_EQ(log.calls, (QStringList{"step:1"}));
    // Without a mark on the last entry nothing happens at all.
    loadTape("一,0,0\r\n二,0,1\r\n");
    // The new load starts again before the first entry, so two presses reach the last one. Its
    // flag 1 sounds on arrival, but not on the third press.
    control->cmdTapeNext_Click();
    control->cmdTapeNext_Click();
    log.calls.clear();
    control->cmdTapeNext_Click();
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(AnnounceButtons, AQuickSecondForwardStopsTheFirstBeforeSpeaking) {
    start();
    waitSound = false;
    control->cmdTapeNext_Click();
    control->cmdTapeNext_Click();
    const qsizetype second = log.calls.indexOf("speak:二番目");
    // Guards the at(second - 1) below, since indexOf gives -1 for a missing text. Here the log is
    // sound, stop, speak, step, sound, stop, speak, so second is 6 and the stop before it is at 5.
    ASSERT_GT(second, 0);
    EXPECT_EQ(log.calls.at(second - 1), "stop");
    EXPECT_GT(second - 1, log.calls.indexOf("speak:一番目"));
}

TEST_F(AnnounceButtons, StatusMinusOneSendsAStopAtOnce) {
    start();
    speech->nextStatus = -1;
    control->cmdTapeNext_Click();
    // The extra stop comes after the speaking and before the step, so the step is still made.
    EXPECT_EQ(log.calls, (QStringList{"sound:4:S3:wait", "stop", "speak:一番目", "stop", "step:1"}));
}

TEST_F(AnnounceButtons, StopAndAdjustmentGoToTheComponent) {
    start();
    control->cmdTapeStop_Click();
    control->cmdTapeSet_Click();
    // The dialog entry ends in "none" because the host's owner callback returns null.
    EXPECT_EQ(log.calls, (QStringList{"stop", "dialog:音声の調節:none"}));
    control->ReleaseSpeech();
    EXPECT_EQ(control->component(), nullptr);
}

}  // namespace
