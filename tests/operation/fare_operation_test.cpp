// SPDX-License-Identifier: GPL-3.0-or-later
// The first end-to-end runs: the started program driven through its windows
// with clicks - route entry, route setting with its lamp test and refusals,
// stepping with its sounds, the fare presentation, display clear, the cell
// double-click and the panel's remaining commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "announce/AudioBackend.h"
#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "guisupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/DigitList.h"
#include "operation/FareOperation.h"
#include "operation/Form1.h"
#include "operation/Hy3Format.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/appinfo.h"
#include "platform/color.h"
#include "platform/cp932.h"
#include "platform/dlg100.h"
#include "platform/events.h"
#include "settings/frmOption.h"
#include "soundfixtures.h"
#include "testsupport.h"

using degit::DegitValue;
using k72::appState;
using k72::DigitList;
using k72::FareOperation;

namespace {

using testsupport::click;

using announce::AudioBackend;
using platform::MsgKind;
using platform::MsgResult;

// Digits 0 to 9 sit at indices 0 to 9 of CommandButton1, so the two selector keys follow at 10 and
// 11. type() depends on that layout.
constexpr int kRouteKey = 10;    // "系統"
constexpr int kSectionKey = 11;  // "区間"
// Key, list and route-setting sounds are expected on the first channel and stepping sounds on the
// second, so a test can check one kind without the other disturbing it.
constexpr int kS1 = 0;
constexpr int kS2 = 1;

// Col(i) of row r in the fixtures: the row and the column can be read back from it.
int16_t fare(int r, int i) { return int16_t(100 * r + i); }
QString stopName(int r) { return QStringLiteral("バス停%1").arg(r); }

// Columns count from 1 in the tests and from 0 in rec.cols, hence the i - 1. Ticket numbers start
// at 1001, apart from the fares of row 1, so a cell showing 1001 can't be mistaken for fare(1, i)
// in cells 1 to 50, which runs from 101 to 150.
hy3::Record record(int r) {
    hy3::Record rec;
    rec.name = platform::toCp932(stopName(r));
    rec.ticketNo = int16_t(1000 + r);
    for (int i = 1; i <= hy3::kDataColumns; ++i) rec.cols[size_t(i - 1)] = fare(r, i);
    return rec;
}

// Row r ends up at list index r - 1, the same offset appState().CurrentRow has: row 9 of the
// fixture is current when CurrentRow is 8.
QList<hy3::Record> records(int count) {
    QList<hy3::Record> list;
    for (int r = 1; r <= count; ++r) list.append(record(r));
    return list;
}

// Every sound box gets its own tone length, so an open channel tells which box played.
int toneMs(int box) { return 100 + 50 * box; }

// Starts the whole program for each test, with a temporary folder for its route files and sounds.
// Tests act through clicks on the panel and read the result from the display's cells, the stop
// name strip, appState(), the open sound channels and the recorded message boxes and pauses.
class FareRun : public ::testing::Test {
protected:
    void SetUp() override {
        // appState(), the fare table and the sound channels outlive a single test, so they are
        // emptied before start(); otherwise a route or an open channel from the previous test
        // would count as a result of this one.
        appState().reset();
        DataIo::ClearFareData();
        mdlSndAPI::CloseAllSounds();
        // A box that is not expected would block on a real dialog: answer a few and check shown().
        for (int i = 0; i < 4; ++i) boxes.answer(MsgResult::Ok);
        // Replaced before start() so that a request to end the program has no effect on the test
        // process.
        program.endProgram = [] {};
        program.start();
        // Both folder fields point at the temporary folder, which is where writeRoute() puts its
        // files. Because a route is read when it is set, a test may write or replace files after
        // the program has started.
        opt()->Text2[0]->setText(dir.path());
        opt()->Text2[1]->setText(dir.path());
        // Index 0 is prefix mode 0, the baseline for comparisons with stripOf(name, 0). Tests
        // about the prefix choose index 1 or 2 themselves.
        opt()->Combo6->setCurrentIndex(0);
        // As the tests expect them: box 1 for keypad keys and route lists, 0 for section lists and
        // route setting, 7 for a plain step, and 8, 9 and 10 for the column values 1, 2 and 3.
        for (int box : {0, 1, 7, 8, 9, 10})
            opt()->txtSelectSound[box]->setText(
                dir.write(QStringLiteral("box%1.wav").arg(box), soundtest::toneWav(440 + 40 * box, toneMs(box))));
    }

    Form1* display() const { return program.display(); }
    frmCtl* panel() const { return program.panel(); }
    frmOption* opt() const { return program.options(); }
    ChimeiCtl_DX* chimei() const { return display()->ChimeiCtl; }

    // The file name is the route without leading zeros: "007" is expected to open 7.hy3, "00012"
    // opens 12.hy3, and an empty selection opens 0.hy3.
    void writeRoute(const QString& route, const QList<hy3::Record>& rows) {
        dir.write(route + QStringLiteral(".hy3"), hy3::encodeFile(rows));
    }
    void key(int k) { QTest::mouseClick(panel()->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13)); }
    // Accepts digits only, since digitValue() gives -1 for another character and that would index
    // outside the button array. An empty string presses nothing, which is how a test leaves a
    // field blank.
    void type(const QString& digits) {
        for (QChar c : digits) key(c.digitValue());
    }
    // Route and section on the keypad, then its "リセット".
    void setRoute(const QString& route, const QString& section) {
        // The selector key must come before its digits because it decides which field receives
        // them. It also starts the field afresh, so setRoute() can be called repeatedly without
        // the digits piling up.
        key(kRouteKey);
        type(route);
        key(kSectionKey);
        type(section);
        click(panel()->Command1[1]);
    }
    // A click on a disabled button does nothing, so forward() and back() also serve to show that
    // stepping is blocked.
    void forward() { click(panel()->Command2[1]); }
    void back() { click(panel()->Command2[0]); }

    // Display cells are numbered from 1, while the returned vector starts at 0: cell 3 is found at
    // index 2. Degit[0] isn't one of the fifty fare cells and is left out.
    std::vector<DegitValue> cells() const {
        std::vector<DegitValue> v;
        for (int i = 1; i <= 50; ++i) v.push_back(display()->Degit[i]->Value());
        return v;
    }
    // The cells as row r presents them from section s on, over what lies below.
    void expectRowShown(int r, int s, int16_t below = 0) const {
        // With r = 9 and s = 9, cell 8 must hold the below value and cell 9 must hold 909. The
        // default of 0 fits a table set normally, where the route setting has zeroed the cells in
        // front of the section.
        for (int i = 1; i <= 50; ++i)
            EXPECT_EQ(display()->Degit[i]->Value(), DegitValue::integer(i >= s ? fare(r, i) : below)) << "cell " << i;
    }
    // The strip a fresh element with the display's colours draws for name in prefix mode.
    QImage stripOf(const QString& name, int16_t prefixMode) const {
        // The mode has to be set before SetChimei(), because the strip is drawn with the mode in
        // force at that moment; a later change of mode leaves the drawn strip as it is. Scroll
        // timers are off so that the reference stays still, and colours are copied so that whole
        // images can be compared.
        ChimeiCtl_DX ref;
        ref.setScrollTimersEnabled(false);
        ref.setBackColor(chimei()->BackColor());
        ref.setForeColor(chimei()->ForeColor());
        ref.setTsugiwaColor(chimei()->TsugiwaColor());
        ref.setTsugiwaMode(prefixMode);
        ref.SetChimei(name);
        return ref.stripImage();
    }
    // Pixels of the prefix colour in the first two cells of the strip.
    int prefixDots() const {
        // Converting to RGB32 gives pixels with full alpha, which makes them directly comparable
        // with the opaque value from QColor::rgb(). The element keeps its colour in BGR order, so
        // that is converted too.
        const QImage img = chimei()->stripImage().convertToFormat(QImage::Format_RGB32);
        const QRgb c = platform::fromBgr(chimei()->TsugiwaColor()).rgb();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < std::min(108, img.width()); ++x) n += img.pixel(x, y) == c;
        return n;
    }
    // Which sound box is open on the channel (by its length), -1 for none.
    int openBox(int channel) const {
        // Lengths lie at least 50 ms apart, so a tolerance of 5 ms can't confuse two boxes: 450 ms
        // is box 7 and 500 ms is box 8. An open channel with another length gives -2, which
        // matches neither a box nor the silent -1.
        AudioBackend& b = AudioBackend::instance();
        if (!b.isOpen(channel)) return -1;
        for (int box : {0, 1, 7, 8, 9, 10})
            if (std::abs(b.lengthMs(channel) - toneMs(box)) <= 5) return box;
        return -2;
    }
    // Runs f on the next modal dialog; a dialog left open is closed after 5 s.
    void onModal(std::function<void(QWidget*)> f) {
        // Has to be armed before the click that opens the dialog, since that click doesn't return
        // until the dialog closes. The timer then fires inside the dialog's own event loop.
        auto* poll = new QTimer(display());
        // Lives on the heap because the lambda runs long after onModal() has returned; the pointer
        // is captured by value and freed once the polling ends.
        auto* started = new QElapsedTimer;
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, started, f] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // Stopped before f runs: f may process events itself, and a further timeout would
                // then call it a second time for the same dialog.
                poll->stop();
                f(w);
            } else if (started->elapsed() > 5000) {
                poll->stop();
                ADD_FAILURE() << "no modal dialog";
            } else {
                // Neither a dialog nor the time limit yet, so polling goes on. Returning here
                // skips the cleanup below, which must happen just once.
                return;
            }
            delete started;
            // deleteLater() rather than delete, because the timer is still emitting the signal
            // this lambda handles.
            poll->deleteLater();
        });
        poll->start(5);
    }

    // Members are built in this order and destroyed in reverse. The pause and message box
    // replacements are therefore in place before the program exists and stay until it is gone, and
    // the folder outlasts them all.
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
};

TEST_F(FareRun, KeypadKeysEnterDigitsAndEachPlaysTheKeySound) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* route;
        const char* section;
    };
    // The cases build on each other: the second one enters only a section and expects the route
    // "12345" from the first to be still there.
    const Case cases[] = {
        {"a sixth route digit is ignored", {kRouteKey, 1, 2, 3, 4, 5, 6}, "12345", ""},
        {"a fourth section digit is ignored", {kSectionKey, 9, 8, 7, 6}, "12345", "987"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.keys) {
            // Closing the channels first makes an open one proof that this very key played. The
            // loop includes the surplus digit, so a key whose digit is ignored must still sound.
            mdlSndAPI::CloseAllSounds();
            key(k);
            EXPECT_EQ(openBox(kS1), 1) << "key " << k;
        }
        EXPECT_EQ(panel()->Label2[0]->text(), QString::fromUtf8(c.route));
        EXPECT_EQ(panel()->Label2[2]->text(), QString::fromUtf8(c.section));
    }
}

TEST_F(FareRun, SectionTextIsBroughtIntoOneTo300) {
    // A section is accepted only while it is smaller than the number of rows, so 301 rows are
    // needed for section 300 to be set without a refusal.
    writeRoute(QStringLiteral("12"), records(301));
    struct Case {
        const char* section;
        int sectionNo;
    };
    // "000" and an empty field are raised to 1 and "999" is lowered to 300, while "42" passes
    // unchanged and gives CurrentRow 41.
    for (const Case& c : {Case{"000", 1}, Case{"", 1}, Case{"42", 42}, Case{"999", 300}}) {
        SCOPED_TRACE(c.section);
        setRoute(QStringLiteral("12"), QString::fromUtf8(c.section));
        EXPECT_EQ(appState().SectionNo, c.sectionNo);
        EXPECT_EQ(appState().CurrentRow, c.sectionNo - 1);
        EXPECT_EQ(appState().RouteNo, QStringLiteral("12"));
        // Cell 1 lies in front of any section above 1, so it holds the zero of the route setting;
        // for section 1 it shows fare(1, 1) = 101.
        EXPECT_EQ(display()->Degit[1]->Value(), DegitValue::integer(c.sectionNo == 1 ? fare(1, 1) : 0));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Row 301 is the last row held: section 300 steps onto it and no further.
    forward();
    EXPECT_EQ(appState().CurrentRow, 300);
    EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(301), 0));
    forward();
    EXPECT_EQ(appState().CurrentRow, 300);
}

TEST_F(FareRun, ListsWithNothingSelectedRead0Hy3AndListClicksPlay) {
    writeRoute(QStringLiteral("0"), records(3));
    QTest::mouseDClick(panel()->Frame1[1], Qt::LeftButton, {}, QPoint(8, 100));  // lists in front
    ASSERT_EQ(panel()->EntryMode, 1);
    click(panel()->Command1[0]);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // RouteNo stays empty although 0.hy3 was read: the file name is derived from the selection,
    // and the state keeps what was selected.
    EXPECT_EQ(appState().RouteNo, QString());
    EXPECT_EQ(appState().SectionNo, 1);
    expectRowShown(1, 1);

    // Route "00012", section "002" picked in the lists; each click plays its list's sound.
    writeRoute(QStringLiteral("12"), records(5));
    // The wanted row is scrolled to the top first, so that rowRect() gives a place inside the list
    // where the click can land.
    auto pick = [&](DigitList* l, int digit, int box) {
        l->setTopRow(digit);
        mdlSndAPI::CloseAllSounds();
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rowRect(digit).center());
        EXPECT_EQ(openBox(kS1), box) << l->objectName().toStdString();
    };
    // One list per digit, the most significant first. The zeros in front stay in RouteNo as
    // "00012", yet 12.hy3 is the file that opens.
    const int route[5] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i) pick(panel()->List2[size_t(i)], route[i], 1);
    const int section[3] = {0, 0, 2};
    for (int i = 0; i < 3; ++i) pick(panel()->List3[size_t(i)], section[i], 0);
    click(panel()->Command1[0]);
    EXPECT_EQ(appState().RouteNo, QStringLiteral("00012"));
    EXPECT_EQ(appState().SectionNo, 2);
    expectRowShown(2, 2);
}

TEST_F(FareRun, TenRecordRouteFromSection9StepsWithinItsRows) {
    writeRoute(QStringLiteral("3"), records(10));
    EXPECT_FALSE(panel()->Command2[1]->isEnabled());
    setRoute(QStringLiteral("3"), QStringLiteral("9"));
    // Keys and route setting share this channel. Finding box 0 there shows that the last key's box
    // 1 was replaced.
    EXPECT_EQ(openBox(kS1), 0) << "the route-setting sound after the key sounds";
    EXPECT_TRUE(panel()->Command2[0]->isEnabled());
    EXPECT_TRUE(panel()->Command2[1]->isEnabled());
    EXPECT_TRUE(panel()->Check1->isEnabled());
    EXPECT_EQ(appState().CurrentRow, 8);
    expectRowShown(9, 9);

    // Each step that moves plays the step sound; one that cannot move does nothing at all.
    auto step = [&](bool fwd, int expectedRow) {
        mdlSndAPI::CloseAllSounds();
        const bool moves = appState().CurrentRow + 1 != expectedRow;
        fwd ? forward() : back();
        EXPECT_EQ(appState().CurrentRow + 1, expectedRow);
        EXPECT_EQ(openBox(kS2), moves ? 7 : -1) << "row " << expectedRow;
        expectRowShown(expectedRow, 9);
    };
    // The first step goes from row 9 to the last row, 10; the second meets the end and must leave
    // row, cells and channel alone. The step(false, 1) after the loop does the same at the first
    // row.
    step(true, 10);
    step(true, 10);
    for (int r = 9; r >= 1; --r) step(false, r);
    step(false, 1);
    EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(1), 0));
}

TEST_F(FareRun, StepSoundFollowsTheChosenColumn) {
    opt()->Option2[1]->setChecked(true);
    opt()->Combo1->setCurrentIndex(2);  // column 3
    QList<hy3::Record> rows = records(6);
    // Column 3 is index 2, both in cols and in Combo1. Values 1, 2 and 3 choose boxes 8, 9 and 10,
    // while 0 and 7 have no sound and must leave the channel closed.
    const int16_t col3[6] = {0, 2, 0, 1, 3, 7};
    for (int r = 0; r < 6; ++r) rows[r].cols[2] = col3[r];
    writeRoute(QStringLiteral("8"), rows);
    setRoute(QStringLiteral("8"), QStringLiteral("1"));
    const int expectedBox[6] = {-1, 9, -1, 8, 10, -1};  // for rows 2..6 (index 1..5)
    // Starts at 2 because setting the route has already presented row 1. Index 0 of expectedBox
    // stands for that row and isn't read.
    for (int r = 2; r <= 6; ++r) {
        mdlSndAPI::CloseAllSounds();
        forward();
        EXPECT_EQ(openBox(kS2), expectedBox[r - 1]) << "row " << r;
        EXPECT_EQ(display()->Degit[5]->Value(), DegitValue::integer(fare(r, 5))) << "row " << r;
    }
}

TEST_F(FareRun, WaitingStepSoundChangesTheFaresAfterItsEnd) {
    writeRoute(QStringLiteral("3"), records(3));
    setRoute(QStringLiteral("3"), QStringLiteral("1"));
    // Chosen after the route is set, so the wait concerns only the step below.
    opt()->Option6[0]->setChecked(true);
    // Timers run during the wait: the fares are still those of row 1 while the sound plays.
    DegitValue during;
    QTimer::singleShot(toneMs(7) / 2, [&] { during = display()->Degit[1]->Value(); });
    // The step waits for the sound's end.
    QObject context;
    // Box 7 lasts 450 ms, so the first timer looks at the cell after 225 ms and this one fires at
    // 430 ms. The flag is true after forward() only if the step really took that long. The context
    // object cancels the timer at the end of the test, so it can't write to a local that no longer
    // exists.
    bool nearTheEnd = false;
    QTimer::singleShot(toneMs(7) - 20, Qt::PreciseTimer, &context, [&] { nearTheEnd = true; });
    forward();
    EXPECT_TRUE(nearTheEnd);
    EXPECT_EQ(during, DegitValue::integer(fare(1, 1)));
    EXPECT_EQ(display()->Degit[1]->Value(), DegitValue::integer(fare(2, 1)));
}

TEST_F(FareRun, RouteDateFollowsTheDateMode) {
    writeRoute(QStringLiteral("3"), records(3));
    // A fixed clock makes the date predictable. Modes 0 and 1 format it as month-day-year, while
    // mode 2 takes the text of FixedDate exactly as it was entered.
    program.operation()->now = [] { return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)); };
    program.optionSettings()->set(&k72::OptionInfo::FixedDate, QStringLiteral("2030/01/02"));
    struct Case {
        int mode;
        const char* date;
    };
    for (const Case& c : {Case{0, "12-31-2024"}, Case{1, "12-31-2024"}, Case{2, "2030/01/02"}}) {
        SCOPED_TRACE(c.mode);
        opt()->Option4[c.mode]->setChecked(true);
        setRoute(QStringLiteral("3"), QStringLiteral("1"));
        EXPECT_EQ(panel()->RouteDate, QString::fromUtf8(c.date));
    }
    // Each presentation empties the ticket preview when the preview is off.
    {
        // A black square is painted so that clearing can be seen; pixel (3, 3) lies inside it. The
        // braces end the painter before the step, which draws on the same picture.
        QPainter p(panel()->picSeirikenPrev->device());
        p.fillRect(0, 0, 20, 20, Qt::black);
    }
    forward();
    EXPECT_EQ(panel()->picSeirikenPrev->image().pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(FareRun, RefusedRouteShowsItsMessageAndLeavesTheDisplay) {
    writeRoute(QStringLiteral("1"), records(12));
    dir.write(QStringLiteral("20.hy3"), hy3::encodeCount(0));
    writeRoute(QStringLiteral("30"), records(5));
    // The count promises three records, but one whole record and ten bytes follow, so the reader
    // runs out of data.
    dir.write(QStringLiteral("40.hy3"), hy3::encodeCount(3) + hy3::encodeRecord(record(1)) + QByteArray(10, '\0'));
    // A count of 302 with no record behind it. This case and the one before it expect the
    // description that the reader itself gives.
    dir.write(QStringLiteral("50.hy3"), hy3::encodeCount(302));
    struct Case {
        const char* route;
        const char* section;
        QString message;  // empty: the reader's own description
    };
    // Route 30 has five rows and is refused for section 5, so a section equal to the number of
    // rows is already too large.
    const Case cases[] = {
        {"99", "3", QStringLiteral("指定した系統のデータがありません...")},
        {"20", "3", QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...")},
        {"30", "5",
         QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.")},
        {"40", "1", {}},
        {"50", "1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // A good route on row 4 with a stop name, then the refused one.
        setRoute(QStringLiteral("1"), QStringLiteral("3"));
        forward();
        const std::vector<DegitValue> before = cells();
        const QImage strip = chimei()->stripImage();
        // The good route has just run its own lamp test, so the comparison below uses the number
        // of pauses from here instead of zero.
        const int pausesBefore = int(noPause.pauses().size());
        // Clears the recorded boxes, so that shown() counts this refusal alone. It comes before
        // the new answer is queued, which would otherwise be dropped with the rest.
        platform::MsgBoxSeam::reset();
        boxes.answer(MsgResult::Ok);
        setRoute(QString::fromUtf8(c.route), QString::fromUtf8(c.section));
        ASSERT_EQ(boxes.shown().size(), 1);
        QString expected = c.message;
        if (expected.isEmpty()) {
            // Reads the same file again with the section the refused attempt left in the state, to
            // obtain the text the user should have seen.
            expected = DataIo::ReadFareFile(dir.path(), QString::fromUtf8(c.route), appState().SectionNo).description;
            EXPECT_FALSE(expected.isEmpty());
        }
        EXPECT_EQ(boxes.shown()[0].text, expected);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ミルテカVer4"));
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Ok);
        EXPECT_EQ(openBox(kS1), 0) << "the route-setting sound plays before the refusal";
        EXPECT_EQ(noPause.pauses().size(), pausesBefore) << "no lamp test";
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(chimei()->stripImage(), strip);
        EXPECT_TRUE(panel()->Command2[0]->isEnabled());
        EXPECT_TRUE(panel()->Command2[1]->isEnabled());
        // A refusal leaves the row where it was, index 3 for row 4, but RouteNo already holds the
        // refused route. Code that reads both must not assume that they belong together.
        EXPECT_EQ(appState().CurrentRow, 3);
        EXPECT_EQ(appState().RouteNo, QString::fromUtf8(c.route));
        boxes.answer(MsgResult::Ok);
    }
}

TEST_F(FareRun, RefusedFirstRouteKeepsTheStepButtonsDisabled) {
    setRoute(QStringLiteral("404"), QStringLiteral("1"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("指定した系統のデータがありません..."));
    EXPECT_FALSE(panel()->Command2[0]->isEnabled());
    EXPECT_FALSE(panel()->Command2[1]->isEnabled());
    EXPECT_FALSE(panel()->Check1->isEnabled());
    // The lamp test is the part of route setting that pauses, so an empty list shows that the
    // refusal came before it.
    EXPECT_TRUE(noPause.pauses().isEmpty());
}

TEST_F(FareRun, SteppingStaysWithinTheTableHeldAfterRefusals) {
    writeRoute(QStringLiteral("20"), records(20));
    writeRoute(QStringLiteral("5"), records(5));
    dir.write(QStringLiteral("6.hy3"), QByteArray());  // no records
    setRoute(QStringLiteral("20"), QStringLiteral("15"));
    ASSERT_EQ(appState().CurrentRow, 14);

    // Refused for its section: RowCount 5 while row 15 of the old table is shown.
    setRoute(QStringLiteral("5"), QStringLiteral("15"));
    ASSERT_EQ(boxes.shown().size(), 1);
    // The refused route has already replaced RowCount, while the old twenty-row table and
    // CurrentRow 14 remain. Forward must compare with the new count and stay put, since index 15
    // is beyond 5; back still walks the old table.
    ASSERT_EQ(appState().RowCount, 5);
    const std::vector<DegitValue> shown = cells();
    mdlSndAPI::CloseAllSounds();
    forward();
    EXPECT_EQ(appState().CurrentRow, 14);
    EXPECT_EQ(cells(), shown);
    EXPECT_EQ(openBox(kS2), -1);
    back();  // the old table's row 14, from the new section on
    EXPECT_EQ(appState().CurrentRow, 13);
    expectRowShown(14, 15, 0);

    // Refused for no records: RowCount 0, forward still does nothing.
    setRoute(QStringLiteral("6"), QStringLiteral("1"));
    ASSERT_EQ(boxes.shown().size(), 2);
    ASSERT_EQ(appState().RowCount, 0);
    forward();
    EXPECT_EQ(appState().CurrentRow, 13);
    back();
    EXPECT_EQ(appState().CurrentRow, 12);
    // The refused attempt also set the section to 1, so row 13 of the old table now fills the
    // cells from the first one on.
    expectRowShown(13, 1);
}

TEST_F(FareRun, LampTestLightsEveryCellUnderTheSelectingTextWithoutPrefix) {
    writeRoute(QStringLiteral("7"), records(4));
    opt()->Combo6->setCurrentIndex(1);
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    forward();  // row 2: the element now draws the prefix
    ASSERT_EQ(chimei()->TsugiwaMode(), 1);

    int lampPauses = 0;
    // The hook runs at the moment of the pause, the one point at which the lamp test can be
    // observed from outside; once setRoute() returns, the fares have replaced it.
    platform::setPauseHook([&](int ms) {
        ++lampPauses;
        EXPECT_EQ(ms, 3000);
        for (int i = 1; i <= 50; ++i)
            EXPECT_EQ(display()->Degit[i]->Value(), DegitValue::text(QStringLiteral("8888"))) << "cell " << i;
        // The strip is drawn without a prefix although the mode already reads 1 again: it is
        // switched to 0 only while the text is set.
        EXPECT_EQ(chimei()->stripImage(), stripOf(QStringLiteral("系統選別中"), 0));
        EXPECT_EQ(chimei()->TsugiwaMode(), 1);
    });
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(lampPauses, 1);
    expectRowShown(1, 1);
}

TEST_F(FareRun, LampTestPauseIsThreeSeconds) {
    writeRoute(QStringLiteral("7"), records(4));
    setRoute(QStringLiteral("7"), QStringLiteral("2"));
    EXPECT_EQ(noPause.pauses(), QList<int>({3000}));
}

TEST_F(FareRun, FaresFromTheSectionOverTheZerosOfTheRouteSetting) {
    writeRoute(QStringLiteral("1"), records(10));
    writeRoute(QStringLiteral("2"), records(10));
    setRoute(QStringLiteral("1"), QStringLiteral("1"));
    expectRowShown(1, 1);  // cells 1..4 hold fares now
    // Route 1 left 101 to 104 in cells 1 to 4. Presenting a row writes from the section on, so if
    // the route setting didn't zero those cells, the old fares would still stand beside the new
    // ones.
    setRoute(QStringLiteral("2"), QStringLiteral("5"));
    forward();
    forward();
    EXPECT_EQ(appState().CurrentRow + 1, 7);
    expectRowShown(7, 5, 0);
}

TEST_F(FareRun, LateNightDoublesFromTheNextPresentation) {
    QList<hy3::Record> rows = records(3);
    const int16_t given[6] = {150, -1, 0, 20000, -20000, -2};
    // Doubling is limited to the int16 range: 20000 would give 40000 and becomes 32767, and -20000
    // becomes -32768. The value -1 is left as it is, whereas -2 is doubled to -4.
    const int16_t doubled[6] = {300, -1, 0, 32767, -32768, -4};
    for (int k = 0; k < 6; ++k) rows[1].cols[size_t(k)] = given[k];
    writeRoute(QStringLiteral("9"), rows);
    opt()->Check3[1]->setChecked(true);  // the ticket number into cell 50, never doubled
    opt()->Combo4[1]->setCurrentIndex(49);
    setRoute(QStringLiteral("9"), QStringLiteral("1"));
    QTest::mouseClick(panel()->Check2, Qt::LeftButton);
    ASSERT_TRUE(panel()->Check2->isChecked());
    EXPECT_EQ(display()->Degit[1]->Value(), DegitValue::integer(fare(1, 1))) << "not at once";
    forward();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(display()->Degit[k + 1]->Value(), DegitValue::integer(doubled[k])) << k;
    EXPECT_EQ(display()->Degit[7]->Value(), DegitValue::integer(int16_t(2 * fare(2, 7))));
    // The ticket number 1002 must not turn into 2004, even though late night is on and it stands
    // in a fare cell.
    EXPECT_EQ(display()->Degit[50]->Value(), DegitValue::integer(1002));
}

TEST_F(FareRun, InformationDigitsReplaceFaresInTheirCells) {
    writeRoute(QStringLiteral("7"), records(5));
    // Combo indices count from 0 and cells from 1, so cell 50 is index 49.
    auto info = [&](int check, int combo, int cell) {
        opt()->Check3[check]->setChecked(true);
        opt()->Combo4[combo]->setCurrentIndex(cell - 1);
    };
    info(1, 1, 50);  // ticket number
    info(0, 0, 2);   // row number, counted from 0, below the section
    opt()->Check3[4]->setChecked(true);
    info(2, 2, 30);  // route as entered
    info(3, 3, 40);  // data column 120
    opt()->Combo4[4]->setCurrentIndex(119);
    setRoute(QStringLiteral("007"), QStringLiteral("1"));
    EXPECT_EQ(display()->Degit[50]->Value(), DegitValue::integer(1001));
    EXPECT_EQ(display()->Degit[2]->Value(), DegitValue::integer(0));
    // Compared as text, because the route is shown as entered: as a number, "007" would lose its
    // zeros.
    EXPECT_EQ(display()->Degit[30]->Value(), DegitValue::text(QStringLiteral("007")));
    // Column 120 lies beyond the fifty cells and gives 100 + 120 = 220. Cell 49, checked next,
    // shows that a cell without information keeps its fare.
    EXPECT_EQ(display()->Degit[40]->Value(), DegitValue::integer(fare(1, 120)));
    EXPECT_EQ(display()->Degit[49]->Value(), DegitValue::integer(fare(1, 49)));
    opt()->Check3[4]->setChecked(false);
    forward();
    // With Check3[4] off, rows count from 1, so row 2 shows 2; counted from 0 it would show 1.
    EXPECT_EQ(display()->Degit[2]->Value(), DegitValue::integer(2));
    EXPECT_EQ(display()->Degit[50]->Value(), DegitValue::integer(1002));
}

TEST_F(FareRun, FirstRowNeverShowsThePrefixLaterRowsDo) {
    writeRoute(QStringLiteral("4"), records(3));
    // The applied options give the prefix and the name the same yellow: a prefix
    // colour of its own tells the prefix's dots from the name's.
    chimei()->setTsugiwaColor(0x0080FF);
    for (int m : {1, 2}) {
        SCOPED_TRACE(m);
        opt()->Combo6->setCurrentIndex(m);
        setRoute(QStringLiteral("4"), QStringLiteral("1"));
        EXPECT_EQ(prefixDots(), 0);
        EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(1), 0));
        // The mode property reads m even while row 1 is drawn without a prefix, so the property
        // alone doesn't tell what the strip shows.
        EXPECT_EQ(chimei()->TsugiwaMode(), m) << "set back after the name";
        EXPECT_EQ(panel()->SavedTsugiwaMode, m);
        forward();
        EXPECT_GT(prefixDots(), 0);
        EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(2), int16_t(m)));
        // Returning to row 1 must drop the prefix again: the rule depends on the row, not on
        // whether it is the first presentation.
        back();
        EXPECT_EQ(prefixDots(), 0);
    }
}

TEST_F(FareRun, DisplayClearBlanksAndReleaseBringsBackTheRow) {
    writeRoute(QStringLiteral("5"), records(6));
    setRoute(QStringLiteral("5"), QStringLiteral("3"));
    forward();
    QWidget* const cleared[] = {panel()->Frame1[0],   panel()->Frame1[1], panel()->Command2[0],
                                panel()->Command2[1], panel()->Frame6,    panel()->grpR_Tape};
    QWidget* const usable[] = {panel()->Check1, panel()->Check4, panel()->Command4, panel()->Command8,
                               panel()->Option4[1]};

    // As after a route setting with speech ready: the announcement group is usable.
    mdlR_Tape::setSpeechAvailable(true);
    panel()->grpR_Tape->setEnabled(true);

    click(panel()->Check1);
    ASSERT_TRUE(panel()->Check1->isChecked());
    // Blank means an empty text, which is a different value from the integer 0 used by the route
    // setting.
    for (const DegitValue& v : cells()) EXPECT_EQ(v, DegitValue::text(QString()));
    EXPECT_EQ(chimei()->stripImage(), stripOf(QString(), 0));
    EXPECT_FALSE(display()->Timer1->isActive());
    for (QWidget* w : cleared) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : usable) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    forward();  // disabled: nothing moves
    EXPECT_EQ(appState().CurrentRow, 3);

    // The preview toggle works while cleared: outer width 600, then 359.
    click(panel()->Check4);
    EXPECT_EQ(panel()->frameGeometry().width(), frmCtl::kOuterWidthWide);
    EXPECT_EQ(panel()->Check4->text(), QStringLiteral("<<"));
    EXPECT_EQ(panel()->Check4->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    click(panel()->Check4);
    EXPECT_EQ(panel()->frameGeometry().width(), frmCtl::kOuterWidth);
    EXPECT_EQ(panel()->Check4->text(), QStringLiteral(">>"));
    EXPECT_EQ(panel()->Check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));
    EXPECT_EQ(panel()->height(), frmCtl::kClientHeight);

    click(panel()->Check1);
    const std::vector<DegitValue> now = cells();
    // The release presents the row again from section 3 on and doesn't repeat the zeroing, so
    // cells 1 and 2 keep the empty text from the clear.
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(now[size_t(i - 1)], DegitValue::text(QString())) << "below the section";
    for (int i = 3; i <= 50; ++i) EXPECT_EQ(now[size_t(i - 1)], DegitValue::integer(fare(4, i)));
    EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(4), 0));
    for (QWidget* w : cleared) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(display()->Timer1->isActive()) << "the clock stays hidden and off";

    // Without speech the group stays disabled after the release.
    mdlR_Tape::setSpeechAvailable(false);
    // Two clicks clear the display and release it again. The step button comes back each time,
    // while the announcement group depends on speech being available at the release.
    click(panel()->Check1);
    click(panel()->Check1);
    EXPECT_FALSE(panel()->grpR_Tape->isEnabled());
    EXPECT_TRUE(panel()->Command2[1]->isEnabled());
}

// Counts the enabled-state changes of a widget.
class EnableWatch : public QObject {
public:
    explicit EnableWatch(QWidget* w) { w->installEventFilter(this); }
    int changes = 0;

protected:
    // The event arrives on each real change, so disabling and enabling again counts as 2, although
    // the final state looks untouched. Returning false lets the widget handle the event as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange) ++changes;
        return false;
    }
};

TEST_F(FareRun, CellDoubleClickReformatsAllFiftyCells) {
    writeRoute(QStringLiteral("5"), records(3));
    setRoute(QStringLiteral("5"), QStringLiteral("1"));
    forward();
    const std::vector<DegitValue> values = cells();

    bool panelDisabled = false;
    onModal([&](QWidget* w) {
        panelDisabled = !panel()->isEnabled();
        auto* dlg = qobject_cast<QRB4Res::Dlg100*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->fillZeroBox()->setValue(4);
        dlg->accept();
    });
    QTest::mouseDClick(display()->Degit[7], Qt::LeftButton);
    EXPECT_TRUE(panelDisabled);
    EXPECT_TRUE(panel()->isEnabled());
    // The dialog changes how the numbers are drawn, not the numbers, so the stored values must be
    // equal to those from before.
    EXPECT_EQ(cells(), values);
    // Every cell now draws as the zero-filled text would.
    R_Degit ref;
    ref.setDegitStyle(display()->Degit[1]->DegitStyle());
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(display()->Degit[i]->FillZero(), 4) << i;
        // fare(2, 1) = 201 has to look like the text "0201". Comparing images with an element of
        // the same style checks the drawing itself, not just the FillZero property.
        ref.setValue(DegitValue::text(QStringLiteral("%1").arg(fare(2, i), 4, 10, QChar(u'0'))));
        EXPECT_EQ(display()->Degit[i]->image(), ref.image()) << "cell " << i;
    }
    EXPECT_EQ(display()->Degit[0]->FillZero(), 0);
    EXPECT_EQ(display()->TimeDegit[0]->FillZero(), 0);

    // Cancelled: the other cells keep their format, also one that differs from the clicked cell.
    display()->Degit[4]->setFillZero(0);
    onModal([&](QWidget* w) {
        qobject_cast<QRB4Res::Dlg100*>(w)->fillZeroBox()->setValue(2);
        qobject_cast<QDialog*>(w)->reject();
    });
    // Cell 4 has 0 and the clicked cell 3 has 4, so spreading either cell 3's format or the
    // entered 2 after a cancel would show in cells 4 and 5.
    QTest::mouseDClick(display()->Degit[3], Qt::LeftButton);
    EXPECT_EQ(display()->Degit[4]->FillZero(), 0);
    EXPECT_EQ(display()->Degit[5]->FillZero(), 4);

    // UserSet false: nothing at all, the panel is not even disabled.
    display()->Degit[9]->setUserSet(false);
    EnableWatch watch(panel());
    bool dialogShown = false;
    // Should a dialog open after all, this fires in its event loop and closes it, so the test
    // can't hang. Otherwise processEvents() below runs it while the captured locals still exist.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogShown = true;
            w->close();
        }
    });
    QTest::mouseDClick(display()->Degit[9], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(watch.changes, 0);
    EXPECT_EQ(display()->Degit[9]->FillZero(), 4);
}

TEST_F(FareRun, ScrollBarsSetSpeedAndPauseOfTheStopNameAtOnce) {
    QScrollBar* speed = panel()->HScroll1[0];
    QScrollBar* wait = panel()->HScroll1[1];
    wait->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(panel()->Label1[1]->text(), QStringLiteral("3000"));
    EXPECT_EQ(chimei()->ScrollStartWait(), 3000);
    // Moving the wait bar also hands over the speed, which is still at 1 here.
    EXPECT_EQ(chimei()->Speed(), 1) << "both values go over with either bar";
    speed->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(panel()->Label1[0]->text(), QStringLiteral("2000"));
    EXPECT_EQ(chimei()->Speed(), 2000);
    speed->triggerAction(QAbstractSlider::SliderSingleStepSub);
    wait->triggerAction(QAbstractSlider::SliderToMinimum);
    // Compared with the bar's own value, so the test doesn't depend on the size of a single step.
    EXPECT_EQ(chimei()->Speed(), speed->value());
    EXPECT_EQ(panel()->Label1[0]->text(), QString::number(speed->value()));
    EXPECT_EQ(chimei()->ScrollStartWait(), 0);
}

TEST_F(FareRun, SettingsDisableBothWindowsThenRedrawTheStopName) {
    writeRoute(QStringLiteral("5"), records(3));
    setRoute(QStringLiteral("5"), QStringLiteral("1"));
    forward();
    click(panel()->Check1);  // cleared: cells and name blank
    bool bothDisabled = false;
    onModal([&](QWidget* w) {
        // The panel is disabled along with the display here, unlike in the version dialog, where
        // the panel stays enabled.
        bothDisabled = w == opt() && !display()->isEnabled() && !panel()->isEnabled();
        click(opt()->Command4);  // OK
    });
    click(panel()->Command4);
    EXPECT_TRUE(bothDisabled);
    EXPECT_FALSE(opt()->isVisible());
    EXPECT_TRUE(display()->isEnabled());
    EXPECT_TRUE(panel()->isEnabled());
    // Closing the settings draws the stop name again even though the display is cleared, but the
    // cells stay blank until the release.
    EXPECT_EQ(chimei()->stripImage(), stripOf(stopName(2), 0));
    for (const DegitValue& v : cells()) EXPECT_EQ(v, DegitValue::text(QString()));
}

TEST_F(FareRun, SettingsBeforeAnyRouteLeaveTheStopNameBlank) {
    onModal([&](QWidget*) { click(opt()->Command4); });
    click(panel()->Command4);
    EXPECT_EQ(chimei()->stripImage(), stripOf(QString(), 0));
}

TEST_F(FareRun, VersionShowsModelAndVersionWithTheDisplayDisabled) {
    QStringList lines;
    bool displayDisabled = false;
    bool panelEnabled = false;
    onModal([&](QWidget* w) {
        displayDisabled = !display()->isEnabled();
        panelEnabled = panel()->isEnabled();
        auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("text"));
        ASSERT_NE(text, nullptr);
        // A text widget returns its lines separated by LF alone, so this splits on LF, while
        // versionText() below is split on CR LF.
        lines = text->toPlainText().split(u'\n');
        qobject_cast<QDialog*>(w)->accept();
    });
    click(panel()->Command8);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("機種：") + platform::exeBaseName());
    EXPECT_EQ(lines[1], QStringLiteral("バージョン：4.0.0  ServiceRelease 1"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_FALSE(lines[4].isEmpty());
    EXPECT_TRUE(displayDisabled);
    EXPECT_TRUE(panelEnabled);
    EXPECT_TRUE(display()->isEnabled());
    // Two credit lines, each ended by CR LF, and nothing after them.
    const QStringList parts = FareOperation::versionText().split(QStringLiteral("\r\n"));
    // Model, version, an empty line and two credit lines make five parts; the CR LF after the last
    // credit line adds an empty sixth.
    ASSERT_EQ(parts.size(), 6) << FareOperation::versionText().toStdString();
    EXPECT_EQ(parts[2], QString());
    EXPECT_FALSE(parts[3].isEmpty());
    EXPECT_FALSE(parts[4].isEmpty());
    EXPECT_EQ(parts[5], QString());
}

}  // namespace
