// SPDX-License-Identifier: GPL-3.0-or-later
// The fare operation against fake windows and the real options of a run:
// which sound box played on which channel, what each cell and the stop name
// were given, and in which order.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "announce/mdlR_Tape.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/FareOperation.h"
#include "operation/FareViews.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "settings/OptionSettings.h"
#include "testsupport.h"

using degit::DegitValue;
using k72::appState;
using k72::FareDisplayView;
using k72::FareOperation;
using k72::FarePanelView;
using k72::TicketPreview;

namespace {

// Runs SetRoute and StepData of FareOperation against a fake panel, a fake display and a list of
// recorded sounds. A test writes an .hy3 file of generated records into a temporary folder, puts
// route and section into the panel, sets the route and then steps; the fakes keep what the
// operation hands them. Global fare state is cleared before each test, and sound, event processing
// and clock are replaceable hooks. Fares are 100 * row + column, so with columns up to 50 a wrong
// cell value tells which row and column it came from.
int16_t fare(int r, int i) { return int16_t(100 * r + i); }
QString stopName(int r) { return QStringLiteral("バス停%1").arg(r); }

// Column i is stored at cols[i - 1], so a test that patches cols[4] changes column 5. A count of 0
// gives an empty list, which makes a file without records.
QList<hy3::Record> records(int count) {
    QList<hy3::Record> list;
    for (int r = 1; r <= count; ++r) {
        hy3::Record rec;
        rec.name = platform::toCp932(stopName(r));
        rec.ticketNo = int16_t(1000 + r);
        for (int i = 1; i <= hy3::kDataColumns; ++i) rec.cols[size_t(i - 1)] = fare(r, i);
        list.append(rec);
    }
    return list;
}

// Plain fields serve as input and as log: tests set route, section, night and company, and read
// back messages, tickets and counters. The two text getters answer alike for whichever index is
// asked.
struct FakePanel : FarePanelView {
    QString route, section;
    bool night = false;
    bool steppingEnabled = false;
    QString date;
    int16_t saved = 0;
    std::vector<QString> messages;
    int16_t company = -1;
    int previewClears = 0;
    std::vector<TicketPreview> tickets;
    QString routeText(int) const override { return route; }
    QString sectionText(int) const override { return section; }
    bool lateNight() const override { return night; }
    int16_t companyIndex() const override { return company; }
    void enableStepping() override { steppingEnabled = true; }
    void setClearableEnabled(bool) override {}
    void setAnnouncementsEnabled(bool) override {}
    void clearPreview() override { ++previewClears; }
    void drawPreview(const TicketPreview& t) override { tickets.push_back(t); }
    QString routeDate() const override { return date; }
    void setRouteDate(const QString& d) override { date = d; }
    int16_t savedTsugiwaMode() const override { return saved; }
    void setSavedTsugiwaMode(int16_t m) override { saved = m; }
    void setWindowEnabled(bool) override {}
    void showMessage(const QString& text) override { messages.push_back(text); }
    void showTextDialog(const QString&) override {}
    void showOptionsDialog() override {}
};

// The arrays have 51 elements so that cells keep their numbers 1 to 50.
struct FakeDisplay : FareDisplayView {
    DegitValue cell[51];
    std::vector<bool> lit = std::vector<bool>(51, false);
    int16_t mode = 0;
    struct Name {
        QString name;
        int16_t mode;
    };
    // Pairs a name with the mode in force when it arrived. This tests the order of the two calls:
    // a mode set after its name would leave the old mode in the entry.
    std::vector<Name> names;
    // A value ends the lamp state of its cell, so lit has to be sampled before the fares are
    // written.
    void setCell(int i, const DegitValue& v) override {
        cell[i] = v;
        lit[size_t(i)] = false;
    }
    void resetCell(int i, bool on) override { lit[size_t(i)] = on; }
    int16_t tsugiwaMode() const override { return mode; }
    void setTsugiwaMode(int16_t m) override { mode = m; }
    void setStopName(const QString& n) override { names.push_back({n, mode}); }
    void setScroll(int16_t, int32_t) override {}
    void clearClock() override {}
    void resumeClock() override {}
    void setWindowEnabled(bool) override {}
};

// The defaulted comparison lets a whole list be compared at once, which checks box, channel, wait
// flag, count and order together.
struct Played {
    int box;
    QString channel;
    bool wait;
    bool operator==(const Played&) const = default;
};

// Members are built in declaration order, so info must come before options, and display, panel and
// options before op, which is constructed from them. Tests also edit info between calls and expect
// the next presentation to use the new values.
class FareOperationUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // Both calls clear state that lives outside the fixture; without them a test could start
        // on the route and row of the one before.
        appState().reset();
        DataIo::ClearFareData();
        info.FareFolder = dir.path();
        info.TapeFolder = dir.path();
        info.TsugiwaMode = 1;
        info.FixedDate = QStringLiteral("2026/12/24");
        op.playSound = [this](int box, const QString& channel, bool wait) {
            played.push_back({box, channel, wait});
            if (onSound) onSound();
        };
        op.processEvents = [this] {
            if (onEvents) onEvents();
        };
    }
    void TearDown() override { mdlR_Tape::LoadTapeData(QString(), QString()); }

    // The file has to be written before SetRoute looks for it, and its name is the route text.
    // section must be smaller than rows, or the route is refused.
    void setRoute(int rows, const QString& section, const QString& route = QStringLiteral("7")) {
        dir.write(route + QStringLiteral(".hy3"), hy3::encodeFile(records(rows)));
        panel.route = route;
        panel.section = section;
        op.SetRoute(1);
    }
    // Takes r counted from 1 and compares the cells from the section number to 50. Cells below the
    // section hold 0 after a route setting and are left out. A failed ASSERT returns from this
    // helper only, so the calling test runs on.
    void expectRow(int r) const {
        for (int i = appState().SectionNo; i <= 50; ++i)
            ASSERT_EQ(display.cell[i], DegitValue::integer(fare(r, i))) << "cell " << i;
        ASSERT_FALSE(display.names.empty());
        EXPECT_EQ(display.names.back().name, stopName(r));
    }

    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    k72::OptionInfo info;
    k72::OptionSettings options{info};
    FakePanel panel;
    FakeDisplay display;
    FareOperation op{display, panel, options};

    // The option buttons as the operator selects them: the others of the group clear.
    void stepSoundAlways(bool always) {
        if (always)
            options.set(&k72::OptionInfo::StepSoundAlways, -1);
        else
            options.set(&k72::OptionInfo::StepSoundByColumn, -1);
    }
    void stepSoundWaits(bool waits) {
        if (waits)
            options.set(&k72::OptionInfo::StepSoundSync, -1);
        else
            options.set(&k72::OptionInfo::StepSoundAsync, -1);
    }
    // mode is 0 for the date of each print, 1 for the date at route setting, 2 for the fixed date.
    // It indexes the array directly, so other values would read past its end.
    void dateMode(int mode) {
        int16_t k72::OptionInfo::*const buttons[] = {&k72::OptionInfo::DateEachPrint, &k72::OptionInfo::DateAtRouteSet,
                                                     &k72::OptionInfo::DateFixed};
        options.set(buttons[mode], -1);
    }
    std::vector<Played> played;
    std::function<void()> onSound;
    std::function<void()> onEvents;
};

TEST_F(FareOperationUnit, RouteSettingRunsTheLampTestThenPresentsTheSectionRowWithoutPrefix) {
    // Starts from a mode other than 0, so the 0 recorded with the first name must come from the
    // operation itself.
    display.mode = 2;
    std::vector<bool> litDuringPause;
    // The copy is taken at the pause, while the lamps are on; by the end of the route setting the
    // fares have cleared the lit flags again.
    noPause.setHook([&](int) { litDuringPause = display.lit; });
    setRoute(10, QStringLiteral("3"));

    EXPECT_EQ(played.front(), (Played{0, QStringLiteral("S1"), false}));
    EXPECT_EQ(noPause.pauses(), QList<int>{3000});
    for (int i = 1; i <= 50; ++i) EXPECT_TRUE(litDuringPause[size_t(i)]) << "cell " << i;
    EXPECT_TRUE(panel.steppingEnabled);
    ASSERT_EQ(display.names.size(), 2u);
    EXPECT_EQ(display.names[0].name, QStringLiteral("系統選別中"));
    EXPECT_EQ(display.names[0].mode, 0);
    EXPECT_EQ(display.names[1].name, stopName(3));
    EXPECT_EQ(display.names[1].mode, info.TsugiwaMode);  // row 3 is not the first row
    expectRow(3);
    // With section 3, cells 1 and 2 belong to stops before the section and are written as 0 rather
    // than left untouched.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(display.cell[i], DegitValue::integer(0));
}

TEST_F(FareOperationUnit, RefusedRoutesShowTheirMessageAndLeaveTheDisplay) {
    struct Case {
        const char* name;
        int rows;  // -1: no file
        const char* section;
        const char* message;
    };
    // The last case sits on the boundary: section 5 is already refused with 5 rows.
    const Case cases[] = {
        {"no file", -1, "1", "指定した系統のデータがありません..."},
        {"no records", 0, "1", "指定した系統はデータの数が0(未登録)の可能性があります..."},
        {"section beyond the data", 5, "5",
         "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel and one display, so both logs are emptied first.
        // steppingEnabled is not reset, so a refusal that set it would also fail the cases after
        // it.
        panel.messages.clear();
        display.names.clear();
        // Gives routes 40, 41 and 46, so the file written for one case cannot answer for another.
        const QString route = QStringLiteral("4%1").arg(c.rows + 1);
        if (c.rows >= 0) dir.write(route + QStringLiteral(".hy3"), hy3::encodeFile(records(c.rows)));
        panel.route = route;
        panel.section = QString::fromUtf8(c.section);
        op.SetRoute(1);
        ASSERT_EQ(panel.messages.size(), 1u);
        EXPECT_EQ(panel.messages[0], QString::fromUtf8(c.message));
        EXPECT_TRUE(display.names.empty());
        EXPECT_FALSE(panel.steppingEnabled);
    }
}

TEST_F(FareOperationUnit, StepSoundComesFromTheBoxOrTheDataColumn) {
    // The records are patched before encoding, which setRoute does not allow, so the file is
    // written here.
    QList<hy3::Record> rows = records(6);
    rows[1].cols[2] = 2;  // row 2, Col(3)
    rows[2].cols[2] = 0;
    dir.write(QStringLiteral("7.hy3"), hy3::encodeFile(rows));
    panel.route = QStringLiteral("7");
    panel.section = QStringLiteral("1");
    op.SetRoute(1);

    // Drops the sounds of the route setting, since the comparisons below are on the whole list.
    played.clear();
    stepSoundAlways(true);
    stepSoundWaits(true);
    op.StepData(1);
    EXPECT_EQ(played, (std::vector<Played>{{7, QStringLiteral("S2"), true}}));

    stepSoundAlways(false);
    stepSoundWaits(false);
    options.set(&k72::OptionInfo::StepSoundColumn, 2);  // Combo1's third entry, column 3
    played.clear();
    op.StepData(0);  // back onto row 1, Col(3) = 103: no sound
    op.StepData(1);  // row 2, Col(3) = 2
    EXPECT_EQ(played, (std::vector<Played>{{9, QStringLiteral("S2"), false}}));
    played.clear();
    op.StepData(1);  // row 3, Col(3) = 0: no sound, the fares still change
    EXPECT_TRUE(played.empty());
    // Cell 1 shows 301, so row 3 was presented although its step was silent.
    EXPECT_EQ(display.cell[1], DegitValue::integer(fare(3, 1)));
}

TEST_F(FareOperationUnit, StepsStopAtBothEndsWithoutSoundOrRedraw) {
    // Section 2 starts at CurrentRow 1, which counts from 0. One step reaches 2, the last of three
    // rows; the next is ignored, two steps back reach 0, and the fourth call at that end is
    // ignored too.
    setRoute(3, QStringLiteral("2"));
    op.StepData(1);
    EXPECT_EQ(appState().CurrentRow, 2);
    played.clear();
    const size_t names = display.names.size();
    op.StepData(1);
    op.StepData(0);
    op.StepData(0);
    EXPECT_EQ(appState().CurrentRow, 0);
    op.StepData(0);
    EXPECT_EQ(played.size(), 2u);  // the two steps back, none at the ends
    EXPECT_EQ(display.names.size(), names + 2);
    expectRow(1);
}

// A second "データ送り" clicked during a waiting step sound is delivered at the
// presentation's event processing and presents its own row inside the first
// presentation: the display must end up showing the newer row whole.
TEST_F(FareOperationUnit, AStepInsideAPresentationLeavesTheNewerRowShown) {
    setRoute(10, QStringLiteral("1"));
    stepSoundWaits(true);
    bool clicked = false;
    // The hook is installed after the route setting so that it fires in the step only. The flag is
    // set before the inner StepData, because that step processes events as well and would
    // otherwise step again without end.
    onEvents = [&] {
        if (clicked) return;
        clicked = true;
        op.StepData(1);
    };
    op.StepData(1);
    // Row index 0 plus the outer and the inner step gives 2, which expectRow counts as row 3.
    EXPECT_EQ(appState().CurrentRow, 2);
    expectRow(3);
    EXPECT_EQ(display.names.back().mode, info.TsugiwaMode);
}

TEST_F(FareOperationUnit, AnOvertakenFirstRowLeavesThePrefixModeOfTheNewerPresentation) {
    setRoute(10, QStringLiteral("1"));
    op.StepData(1);
    // The overtaken presentation starts under mode 2 and the newer one under mode 1. Different
    // values are needed to tell which of the two wrote the mode last.
    info.TsugiwaMode = 2;
    // Back onto row 1; the newer step forward comes in while its name is set.
    bool clicked = false;
    onEvents = [&] {
        if (clicked) return;
        clicked = true;
        info.TsugiwaMode = 1;
        op.StepData(1);
    };
    op.StepData(0);
    expectRow(2);
    // A 2 here would mean that the older presentation put its own mode back after the newer one
    // had finished.
    EXPECT_EQ(display.mode, 1);
    EXPECT_EQ(display.names.back().mode, 1);
}

TEST_F(FareOperationUnit, PresentationDoublesLateNightFaresAndWritesInformationDigits) {
    QList<hy3::Record> rows = records(4);
    rows[1].cols[4] = -1;                                        // row 2, Col(5)
    // Twice 20000 is 40000, which would wrap to a negative number in an int16_t; the cell is
    // expected to stop at 32767.
    rows[1].cols[5] = 20000;                                     // row 2, Col(6): doubled beyond 16 bits
    dir.write(QStringLiteral("12.hy3"), hy3::encodeFile(rows));  // named by the numeric route text
    panel.route = QStringLiteral("0012");
    panel.section = QStringLiteral("1");
    // Ticked boxes; the lists' indexes name cells 40..43 and column 7.
    info.InfoOrderOn = info.InfoSeiriOn = info.InfoRouteOn = info.InfoColumnOn = 1;
    info.InfoOrderCell = 39;
    info.InfoSeiriCell = 40;
    info.InfoRouteCell = 41;
    info.InfoColumnCell = 42;
    info.InfoOrderFromZero = 1;
    info.InfoColumn = 6;
    op.SetRoute(1);
    // Switched on after the route setting, so the step has to read it afresh from the panel.
    panel.night = true;
    op.StepData(1);
    // 204 becomes 408, while the -1 in the next cell is passed on undoubled.
    EXPECT_EQ(display.cell[4], DegitValue::integer(2 * fare(2, 4)));
    EXPECT_EQ(display.cell[5], DegitValue::integer(-1));
    EXPECT_EQ(display.cell[6], DegitValue::integer(32767));
    EXPECT_EQ(display.cell[40], DegitValue::integer(1));  // row 2 counted from 0
    EXPECT_EQ(display.cell[41], DegitValue::integer(1002));
    // The file was found under 12, but the information cell keeps the leading zeros of the entered
    // text.
    EXPECT_EQ(display.cell[42], DegitValue::text(QStringLiteral("0012")));
    EXPECT_EQ(display.cell[43], DegitValue::integer(fare(2, 7)));  // not doubled
}

TEST_F(FareOperationUnit, RouteDateFollowsTheDateMode) {
    // A fixed clock keeps the expected text independent of the day the test runs.
    op.now = [] { return QDateTime(QDate(2026, 3, 9), QTime(23, 59)); };
    dateMode(1);
    setRoute(2, QStringLiteral("1"));
    EXPECT_EQ(panel.date, QStringLiteral("03-09-2026"));
    dateMode(2);
    op.SetRoute(1);
    // The fixed date is passed on as entered, without being rearranged to month-day-year.
    EXPECT_EQ(panel.date, info.FixedDate);
}

TEST_F(FareOperationUnit, TicketPreviewIsDrawnFromThePresentedRowAndTheDateModeWhenOn) {
    op.now = [] { return QDateTime(QDate(2026, 3, 9), QTime(23, 59, 58)); };
    dir.write(QStringLiteral("12.hy3"), hy3::encodeFile(records(4)));
    panel.route = QStringLiteral("0012");
    panel.section = QStringLiteral("2");
    op.SetRoute(1);
    EXPECT_EQ(panel.previewClears, 1);
    EXPECT_TRUE(panel.tickets.empty()) << "the preview is off";

    // After midnight: the date of each presentation, of the route setting, or the fixed one.
    op.now = [] { return QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1)); };
    // Turned on only after the route setting, so the first ticket comes from the first step below.
    info.UseSeiriPrev = 1;
    info.SeiriPlgFile = QStringLiteral("ticket.4SP");
    panel.company = 2;
    // The order matters: the step in mode 0 prints the new day, and mode 1 after it must still
    // find the date of the route setting, 03-09-2026.
    const struct {
        int mode;
        const char* date;
    } cases[] = {{0, "03-10-2026"}, {1, "03-09-2026"}, {2, "2026/12/24"}};
    // Steps alternate forward, back, forward from row 2, giving rows 3, 2 and 3 of four. A step
    // against either end would present nothing and draw no ticket.
    int direction = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        dateMode(c.mode);
        panel.tickets.clear();
        op.StepData(direction);
        direction = 1 - direction;
        const int row = appState().CurrentRow + 1;
        ASSERT_EQ(panel.tickets.size(), 1u);
        const TicketPreview& t = panel.tickets[0];
        EXPECT_EQ(t.plugin, QStringLiteral("ticket.4SP"));
        EXPECT_EQ(t.stopName, platform::toCp932(stopName(row)));
        EXPECT_EQ(t.dateText, QByteArray(c.date));
        EXPECT_EQ(t.timeText, QByteArray("00:00:01"));
        EXPECT_EQ(t.routeNo, 12);
        EXPECT_EQ(t.ticketNo, 1000 + row);
        EXPECT_EQ(t.rowNo, row);
        EXPECT_EQ(t.companyIndex, 2);
    }
    // One clearing from the route setting, made while the preview was off, plus one for each of
    // the three steps.
    EXPECT_EQ(panel.previewClears, 4);
}

}  // namespace
