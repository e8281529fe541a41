// SPDX-License-Identifier: GPL-3.0-or-later
// The announcement group of the started program: availability, enabling by
// the announcement load and the display clear, and the four buttons driven
// with clicks against the sample route and its announcement file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include "announce/AnnounceControl.h"
#include "announce/AudioBackend.h"
#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "guisupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "testsupport.h"

using k72::appState;
using k72::PanelButton;

namespace {

using testsupport::click;

using announce::SpeechComponent;

// Makes no sound: each call except status() appends one string to the log, so a test can compare
// both the order and the text of what the panel asked for. status() stays 0 whatever was called
// before.
class RecordingSpeech : public SpeechComponent {
public:
    // The log is kept by reference and must outlive this object.
    explicit RecordingSpeech(QStringList& log) : log_(log) {}
    void stop() override { log_ << "stop"; }
    void speak(const QString& text) override { log_ << "speak:" + text; }
    int32_t status() const override { return 0; }
    void showAdjustmentDialog(QWidget* owner, const QString& title) override {
        // With an owner, its object name follows as a third part after another colon; without one
        // the entry ends at the title.
        log_ << "dialog:" + title + (owner ? ":" + owner->objectName() : QString());
    }

private:
    QStringList& log_;
};

QString samplesDir() { return QStringLiteral(K72_SOURCE_DIR "/samples"); }

class AnnouncePanel : public ::testing::Test {
protected:
    // The application state, the fare table and the open sounds are shared by the whole process,
    // so they are reset before the program starts. The speech factory also has to be in place by
    // then, because program.start() is where the choice between speech and no speech takes effect.
    void start(bool speechAvailable) {
        appState().reset();
        DataIo::ClearFareData();
        mdlSndAPI::CloseAllSounds();
        program.endProgram = [] {};
        if (speechAvailable) {
            program.speechFactory = [this] { return std::make_unique<RecordingSpeech>(log); };
        } else {
            program.speechFactory = [] { return nullptr; };
        }
        program.start();
        program.options()->Text2[0]->setText(samplesDir());
        program.options()->Text2[1]->setText(samplesDir());
    }
    // The availability flag is static and would otherwise carry over into the next test.
    void TearDown() override { mdlR_Tape::setSpeechAvailable(false); }
    // Route 1, section 1 on the keypad, then "リセット".
    void setRoute1() {
        // Keys 10 and 11 each come before a digit: 10, 1 gives the route and 11, 1 the section.
        for (int k : {10, 1, 11, 1}) QTest::mouseClick(panel()->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13));
        click(panel()->Command1[1]);
    }
    frmCtl* panel() const { return program.panel(); }
    QList<PanelButton*> buttons() const {
        return {panel()->cmdTapeBack, panel()->cmdTapeNext, panel()->cmdTapeStop, panel()->cmdTapeSet};
    }

    // Members are destroyed in reverse order, so both scopes and the log are still there while the
    // program is being destroyed.
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    QStringList log;
    k72::Program program;
};

TEST_F(AnnouncePanel, ButtonsAsDesigned) {
    start(false);
    EXPECT_EQ(panel()->grpR_Tape->geometry(), QRect(139, 84, 86, 85));
    const struct {
        PanelButton* button;
        QRect geometry;
    } cases[] = {{panel()->cmdTapeBack, {5, 15, 39, 46}},
                 {panel()->cmdTapeNext, {44, 15, 38, 46}},
                 {panel()->cmdTapeStop, {5, 62, 39, 20}},
                 {panel()->cmdTapeSet, {44, 62, 38, 20}}};
    // The rectangles form a two by two grid: the second column starts at x 44, which is 5 + 39,
    // and the lower row at y 62, just below the upper one (15 + 46 = 61).
    for (const auto& c : cases) EXPECT_EQ(c.button->geometry(), c.geometry) << c.button->text().toStdString();
}

TEST_F(AnnouncePanel, UnavailableSpeechLeavesTheGroupDisabledAfterALoad) {
    start(false);
    EXPECT_EQ(panel()->grpR_Tape->title(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(panel()->grpR_Tape->isEnabled());
    setRoute1();
    // The number 11 is tied to the sample announcement file and changes with it.
    EXPECT_EQ(mdlR_Tape::GetTapeCount(), 11) << "the file is still read";
    EXPECT_FALSE(panel()->grpR_Tape->isEnabled());
    for (PanelButton* b : buttons()) EXPECT_FALSE(b->isEnabled());
}

TEST_F(AnnouncePanel, AvailableGroupEnablesItsButtonsWithTheLoadAndFollowsTheDisplayClear) {
    start(true);
    EXPECT_EQ(panel()->grpR_Tape->title(), QStringLiteral("音合使用可"));
    EXPECT_TRUE(panel()->grpR_Tape->isEnabled());
    // The group is already enabled here while its buttons are not, so the two states are checked
    // separately.
    for (PanelButton* b : buttons()) EXPECT_FALSE(b->isEnabled()) << "until an announcement file is loaded";
    setRoute1();
    for (PanelButton* b : buttons()) EXPECT_TRUE(b->isEnabled());
    click(panel()->Check1);  // display clear
    EXPECT_FALSE(panel()->grpR_Tape->isEnabled());
    click(panel()->Check1);
    EXPECT_TRUE(panel()->grpR_Tape->isEnabled());
}

TEST_F(AnnouncePanel, ButtonsSpeakStepTheDisplayStopAndAdjust) {
    start(true);
    setRoute1();
    ASSERT_EQ(appState().CurrentRow, 0);
    // Drops whatever starting and setting the route have logged, so that only the clicks count.
    log.clear();
    click(panel()->cmdTapeNext);  // entry 1: no step mark
    EXPECT_EQ(appState().CurrentRow, 0);
    click(panel()->cmdTapeNext);  // entry 2 "次は、本町一丁目です。" steps the display
    EXPECT_EQ(appState().CurrentRow, 1);
    // Filtering leaves out any "stop" entries around the speech, while the spoken texts must match
    // exactly in number and order.
    EXPECT_EQ(log.filter("speak:"), (QStringList{"speak:" + mdlR_Tape::GetTapeEntry(1).Text,
                                                 QStringLiteral("speak:次は、本町一丁目です。")}));
    // The position goes from 2 to 1 but the row stays at 1: going back does not undo the step that
    // entry 2 made.
    click(panel()->cmdTapeBack);  // back onto entry 1: no mark, no step
    EXPECT_EQ(appState().CurrentRow, 1);
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 1);
    log.clear();
    click(panel()->cmdTapeStop);
    EXPECT_EQ(log, QStringList{"stop"});
    log.clear();
    click(panel()->cmdTapeSet);
    ASSERT_EQ(log.size(), 1);
    // Only the beginning is compared, since the owner's object name may follow the title.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("dialog:音声の調節"))) << log[0].toStdString();
}

TEST_F(AnnouncePanel, ForwardPlaysTheAlwaysSoundOnS3) {
    start(true);
    testsupport::TempDir dir;
    program.options()->Option2[2]->setChecked(true);
    program.options()->Option7[1]->setChecked(true);  // no waiting
    QFile chime(samplesDir() + "/sounds/chime.wav");
    ASSERT_TRUE(chime.open(QIODevice::ReadOnly));
    program.options()->txtSelectSound[3]->setText(dir.write("chime.wav", chime.readAll()));
    setRoute1();
    click(panel()->cmdTapeNext);
    EXPECT_TRUE(announce::AudioBackend::instance().isOpen(2)) << "box 3 opened on S3";
}

// The default speech back end, as the program makes it: "送り" is heard on the speech channel.
TEST_F(AnnouncePanel, DefaultSpeechIsHeardOnTheSpeechChannel) {
    // The fixture's start() is not used here because it would replace the default speech factory.
    appState().reset();
    DataIo::ClearFareData();
    program.endProgram = [] {};
    program.start();
    if (!mdlR_Tape::SpeechAvailable()) GTEST_SKIP() << "no speech engine installed (tools/setup.sh installs them)";
    program.options()->Text2[0]->setText(samplesDir());
    program.options()->Text2[1]->setText(samplesDir());
    setRoute1();
    click(panel()->cmdTapeNext);
    auto& audio = announce::AudioBackend::instance();
    QElapsedTimer t;
    t.start();
    // Speech begins some time after the click, so events are processed until it is heard, for ten
    // seconds at most.
    while (!audio.speechPlaying() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    EXPECT_TRUE(audio.speechPlaying());
    // No events are processed by the test between this click and the check, so the stop has to
    // take effect within the click itself.
    click(panel()->cmdTapeStop);
    EXPECT_FALSE(audio.speechPlaying());
}

}  // namespace
