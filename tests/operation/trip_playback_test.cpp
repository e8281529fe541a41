// SPDX-License-Identifier: GPL-3.0-or-later
// A trip of the sample feed played by the real program at x600: the rows the display
// shows and the texts the speech engine is given come in the timetable's order and not
// before their scaled times; a step by hand pauses the trip.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "announce/SpeechComponent.h"
#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/R_Degit.h"
#include "guisupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/TripPanel.h"
#include "operation/TripPlayer.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "testsupport.h"
#include "toolrun.h"

using degit::DegitValue;
using k72::appState;

namespace {

// What the engine is asked to speak, with the row the display shows at that moment.
class RecordingSpeech : public announce::SpeechComponent {
public:
    explicit RecordingSpeech(QStringList& log) : log_(log) {}
    void stop() override {}
    void speak(const QString& text) override { log_ << QStringLiteral("speak %1").arg(text); }
    int32_t status() const override { return 0; }
    void showAdjustmentDialog(QWidget*, const QString&) override {}

private:
    QStringList& log_;
};

class TripPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // Route 10 of the sample feed, as a route maker makes it.
        const toolrun::ToolRun made = toolrun::hy3(
            {"gtfs", QStringLiteral(K72_SOURCE_DIR "/samples/gtfs"), "--route", "10", "--out", dir.path()});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        appState().reset();
        DataIo::ClearFareData();
        mdlSndAPI::CloseAllSounds();
        program.endProgram = [] {};
        program.speechFactory = [this] { return std::make_unique<RecordingSpeech>(log); };
        program.start();
        program.options()->Text2[0]->setText(dir.path());
        program.options()->Text2[1]->setText(dir.path());
    }
    void TearDown() override { mdlR_Tape::setSpeechAvailable(false); }

    // The display shows row n of the fare table: its fares in every cell.
    bool showsRow(int n) const {
        const DataIo::FareRow& row = DataIo::fareTable().row(n);
        for (int i = 1; i <= 50; ++i)
            if (!(program.display()->Degit[i]->Value() == DegitValue(int16_t(row.Col(i))))) return false;
        return true;
    }

    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    QStringList log;
    k72::Program program;
};

TEST_F(TripPlayback, PlaysTheTripInTheTimetablesOrderAtItsScaledTimes) {
    k72::TripPlayer* player = program.tripPlayer();
    QElapsedTimer real;
    QList<qint64> departedAt;
    QObject::connect(player, &k72::TripPlayer::departed, [&](int stop, qint64) {
        departedAt << real.elapsed();
        // Leaving stop k the display still shows its row: the steps came one by one.
        const int row = appState().CurrentRow + 1;
        log << QStringLiteral("depart %1 row %2%3").arg(stop + 1).arg(row).arg(showsRow(row) ? "" : " not shown");
    });
    qint64 clockStarted = -1;  // the trip's clock starts once the route is set
    QObject::connect(player, &k72::TripPlayer::stateChanged, [&](k72::TripPlayer::State s) {
        if (s == k72::TripPlayer::State::Playing && clockStarted < 0) clockStarted = real.elapsed();
    });
    QSignalSpy finished(player, &k72::TripPlayer::finished);
    real.start();
    ASSERT_TRUE(program.playTrip("10", "10-0-1", 600));
    // The strip shows the route's trips by their first departures.
    EXPECT_TRUE(program.tripPanel()->isVisible());
    EXPECT_EQ(program.panel()->height(), frmCtl::kClientHeight + k72::TripPanel::kHeight);
    EXPECT_EQ(program.tripPanel()->tripList->itemText(0), QStringLiteral("07:00 東雲車庫"));
    ASSERT_TRUE(finished.wait(20000));
    // The timetable: 07:00 and every 3 minutes a stop, 8 stops; at x600 0.3 s apart.
    const QStringList expected = {
        "depart 1 row 1",
        "speak 毎度ご乗車ありがとうございます。このバスは、東雲車庫行きです。",
        "speak 次は、浜通り三丁目です。",
        "depart 2 row 2",
        "speak お降りの方は、お近くのボタンでお知らせください。",
        "speak 次は、市民会館です。",
        "depart 3 row 3",
        "speak 運賃は、整理券番号の下に表示されます。両替は、バスが止まってからお願いします。",
        "speak 次は、椿坂です。",
        "depart 4 row 4",
        "speak 次は、緑ヶ丘中央です。",
        "depart 5 row 5",
        "speak 次は、柚木台です。",
        "depart 6 row 6",
        "speak 次は、県立しおさい病院です。",
        "depart 7 row 7",
        "speak バスが完全に止まってから、席をお立ちください。",
        "speak 次は、終点、東雲車庫です。",
    };
    EXPECT_EQ(log.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(appState().CurrentRow + 1, 8);
    EXPECT_TRUE(showsRow(8));
    EXPECT_FALSE(showsRow(7)) << "the rows differ, so the check above tells them apart";
    ASSERT_EQ(departedAt.size(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_GE(departedAt[k] - clockStarted, k * 300 - 1) << "departure " << k + 1 << " is not early";
    EXPECT_EQ(program.tripPanel()->clock->text(), QStringLiteral("07:21:00"));
}

TEST_F(TripPlayback, AStepByHandPausesTheTrip) {
    ASSERT_TRUE(program.playTrip("10", "10-0-2", 10));  // 18 s from stop to stop
    k72::TripPlayer* player = program.tripPlayer();
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Playing);
    QTest::qWait(50);
    EXPECT_EQ(appState().CurrentRow + 1, 2) << "the first departure is at once";
    testsupport::click(program.panel()->Command2[1]);  // "データ送り"
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Paused);
    EXPECT_EQ(appState().CurrentRow + 1, 3) << "the person's step is made";
    EXPECT_TRUE(program.tripPanel()->playButton->isEnabled());
    testsupport::click(program.tripPanel()->playButton);
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Playing) << "play goes on";
    testsupport::click(program.tripPanel()->stopButton);
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Stopped);
    EXPECT_TRUE(program.tripPanel()->clock->text().isEmpty());
}

TEST_F(TripPlayback, KeysPlayPauseAndStopTheChosenTrip) {
    // "系統" 1 0, "区間" 1 on the keypad, then "リセット".
    for (int k : {10, 1, 0, 11, 1})
        QTest::mouseClick(program.panel()->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13));
    testsupport::click(program.panel()->Command1[1]);
    k72::TripPanel* strip = program.tripPanel();
    ASSERT_TRUE(strip->isVisible()) << "the route set by hand shows its trips";
    ASSERT_EQ(strip->tripList->count(), 4);
    strip->choose(2, 600);
    EXPECT_EQ(strip->tripList->currentText(), QStringLiteral("12:00 東雲車庫"));
    program.panel()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.panel()));
    k72::TripPlayer* player = program.tripPlayer();
    QTest::keyClick(program.panel(), Qt::Key_P);
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Playing);
    EXPECT_EQ(player->trip().id, QStringLiteral("10-0-3"));
    EXPECT_EQ(player->speed(), 600);
    QTest::keyClick(program.panel(), Qt::Key_P);
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Paused);
    QTest::keyClick(program.panel(), Qt::Key_O);
    EXPECT_EQ(player->state(), k72::TripPlayer::State::Stopped);
}

}  // namespace
