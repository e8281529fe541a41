// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file through the program's own start-up and shutdown: what an
// orderly quit writes, the next start restores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/SettingsWiring.h"
#include "operation/Startup.h"
#include "operation/WindowShape.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

using degit::DegitValue;

namespace {

// Each test starts a whole k72::Program on a settings file in a temporary folder, then compares
// the windows with what that file holds. A file comes either from an earlier program's runShutdown
// or from writeFile, which encodes a hand-made record. The good files must come back in full; the
// damaged ones must give one message, leave the defaults in place and, where the value was out of
// range, survive the quit under a second name. mdlIniIoEx::Record() outlives a program, so it has
// to be cleared wherever a value must be seen to come from the file.
class Restart : public ::testing::Test {
protected:
    void SetUp() override {
        mdlIniIoEx::Record() = {};
        // The answers are given before any program starts, so a message box raised during start or
        // shutdown finds its reply without a person. Unused answers do no harm; the tests count
        // the boxes shown instead.
        for (int i = 0; i < 3; ++i) boxes.answer(platform::MsgResult::Ok);
    }

    // The path has to be set before start(), which reads the file. With an empty endProgram,
    // runShutdown returns to the test, which can then look at what was written. The caller owns
    // the program and so decides when it is destroyed.
    std::unique_ptr<k72::Program> startProgram() {
        auto p = std::make_unique<k72::Program>();
        p->settingsFile = path;
        p->endProgram = [] {};
        p->start();
        return p;
    }

    // A file that can't be opened reads as empty, so a missing one fails the comparison with the
    // expected bytes.
    QByteArray readAll(const QString& name) const {
        QFile f(QDir(dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A failed ASSERT here leaves only this helper, not the calling test. The file is flushed and
    // closed when f goes out of scope, before a program reads it.
    void writeFile(const k72::SettingsRecord& r) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k72::encodeSettings(r));
    }

    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    // Declared after dir because its initializer uses dir.path(); members are initialized in the
    // order of declaration.
    QString path = QDir(dir.path()).filePath("K72.in4");
};

TEST_F(Restart, QuittingAndStartingAgainKeepsWindowsPanelCellsAndColours) {
    {
        auto first = startProgram();
        EXPECT_EQ(first->display()->Degit[1]->Value(), DegitValue::integer(0));  // no file yet
        frmCtl* ctl = first->panel();
        first->display()->move(37, 52);
        ctl->movePanel({100, 200});
        ctl->HScroll1[0]->setValue(500);
        ctl->HScroll1[1]->setValue(1200);
        ctl->Check2->setChecked(true);
        ctl->Check4->setChecked(true);
        ctl->Frame1_DblClick(1);
        first->display()->Degit[7]->setShift(2);
        first->display()->Degit[50]->setZeroMode(3);
        mdlIniIoEx::Record().customColors[5] = 0x00336699;
        first->runShutdown();
    }
    ASSERT_TRUE(boxes.shown().isEmpty());
    ASSERT_TRUE(QFile::exists(path));
    // Without this the colour set above would still be in memory, and the check of customColors[5]
    // would pass even if the file had lost it.
    mdlIniIoEx::Record() = {};

    auto second = startProgram();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(second->display()->pos(), QPoint(37, 52));
    frmCtl* ctl = second->panel();
    EXPECT_EQ(ctl->pos(), QPoint(100, 200));
    EXPECT_EQ(ctl->HScroll1[0]->value(), 500);
    EXPECT_EQ(ctl->HScroll1[1]->value(), 1200);
    EXPECT_TRUE(ctl->Check2->isChecked());
    EXPECT_TRUE(ctl->Check4->isChecked());
    EXPECT_EQ(ctl->EntryMode, 1);
    EXPECT_EQ(second->display()->Degit[7]->Shift(), 2);
    EXPECT_EQ(second->display()->Degit[50]->ZeroMode(), 3);
    EXPECT_EQ(mdlIniIoEx::Record().customColors[5], 0x00336699u);
    // Fares are not carried over: a restored start leaves a text blank in the cells, where the
    // start without a file showed the integer 0.
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(second->display()->Degit[k]->Value(), DegitValue::text(" ")) << k;
}

TEST_F(Restart, AWindowSavedOffEveryScreenComesBackWholeAndOneOnScreenStaysExactly) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    k72::SettingsRecord r;
    // Only the horizontal place is off the screen. The window is expected with its right edge on
    // the area's last pixel column and its top still at 40, so each axis is corrected by itself.
    r.form = {k72::pxToTwips(area.right() + 3000), k72::pxToTwips(40)};
    r.ctrlData.ScrollSpeed = 10;
    r.ctrlData.PanelLeft = k72::pxToTwips(-5000);
    r.ctrlData.PanelTop = k72::pxToTwips(-5000);
    writeFile(r);
    auto program = startProgram();
    const QRect display = program->display()->frameGeometry();
    const QRect panel = program->panel()->frameGeometry();
    EXPECT_TRUE(area.contains(display)) << display.x() << "," << display.y();
    EXPECT_EQ(display.right(), area.right());
    EXPECT_EQ(display.top(), 40);
    EXPECT_TRUE(area.contains(panel)) << panel.x() << "," << panel.y();
    EXPECT_EQ(panel.topLeft(), area.topLeft());

    // Assignment alone would start the second program while the first still existed, since
    // unique_ptr lets go of the old object only after the new one is made.
    program.reset();
    // The corner lies 100 pixels inside the right edge and 50 above the bottom, so most of the
    // window hangs over. A window partly on screen must not be moved.
    r.form = {k72::pxToTwips(area.right() - 100), k72::pxToTwips(area.bottom() - 50)};
    r.ctrlData.PanelLeft = k72::pxToTwips(3);
    r.ctrlData.PanelTop = k72::pxToTwips(4);
    writeFile(r);
    program = startProgram();
    EXPECT_EQ(program->display()->pos(), QPoint(area.right() - 100, area.bottom() - 50));
    EXPECT_EQ(program->panel()->pos(), QPoint(3, 4));
}

TEST_F(Restart, ADamagedFileIsReportedOnceAndTheStartGoesOnWithTheDefaults) {
    dir.write("K72.in4", QByteArray(100, '\0'));  // ends inside the options share
    auto program = startProgram();
    ASSERT_EQ(boxes.shown().size(), 1);
    // A file that ends too early gives code 62; a value out of range gives 380 in the tests below.
    EXPECT_TRUE(boxes.shown().front().text.startsWith(QStringLiteral("エラー Code:62\r\n内容:")));
    EXPECT_EQ(program->display()->pos(), QPoint(0, 0));
    EXPECT_EQ(program->display()->Degit[1]->Value(), DegitValue::integer(0));
    EXPECT_TRUE(program->display()->isVisible());
}

// A file whose only damage is a check box's value: refused whole with one
// message, nothing of it applied; the quit keeps it beside the new file.
TEST_F(Restart, AnOutOfRangeCheckBoxRefusesTheWholeFileAndTheQuitKeepsIt) {
    k72::SettingsRecord r;
    r.option.FareFolder = QStringLiteral("/data/運賃");
    // The one bad value. The fields set around it are there to show up in the windows if the file
    // were applied in part.
    r.option.SeiriNumOn = 5;
    r.option.StepSoundColumn = 7;
    r.ctrlData.ScrollSpeed = 900;
    r.form = {k72::pxToTwips(30), k72::pxToTwips(40)};
    // The record counts cells from 0 and the display from 1, so this is the Degit[1] checked
    // below.
    r.degit[0].Shift = 2;
    writeFile(r);
    // Kept in memory because the quit writes a new K72.in4 over the damaged one.
    const QByteArray damaged = k72::encodeSettings(r);

    auto program = startProgram();
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown().front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("エラー Code:380\r\n内容:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("SeiriNumOn"))) << text.toStdString();
    frmOption* o = program->options();
    EXPECT_TRUE(o->Text2[0]->text().isEmpty());
    EXPECT_TRUE(o->Check1->isChecked());
    EXPECT_EQ(o->Combo1->currentIndex(), 0);
    EXPECT_EQ(program->display()->pos(), QPoint(0, 0));
    EXPECT_EQ(program->display()->Degit[1]->Shift(), 0);
    EXPECT_EQ(program->display()->Degit[1]->Value(), DegitValue::integer(0));
    EXPECT_NE(program->panel()->HScroll1[0]->value(), 900);

    program->runShutdown();
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(readAll("K72.in4.damaged"), damaged);
    k72::SettingsRecord written;
    ASSERT_TRUE(k72::decodeSettings(readAll("K72.in4"), &written).ok());
    // The new file holds the state of the untouched dialog, with the box ticked, and not the
    // refused 5.
    EXPECT_EQ(written.option.SeiriNumOn, 1);
    EXPECT_TRUE(written.option.FareFolder.isEmpty());
}

// The panel's share is checked as the options are: a value out of its range
// refuses the whole file with one message naming it, and the quit keeps it.
TEST_F(Restart, AnOutOfRangePanelValueRefusesTheWholeFileAndTheQuitKeepsIt) {
    struct Case {
        const char* field;
        void (*damage)(k72::CtrlDataInfo&);
    };
    const Case cases[] = {
        {"ScrollSpeed", [](k72::CtrlDataInfo& c) { c.ScrollSpeed = 5000; }},
        {"ScrollInterval", [](k72::CtrlDataInfo& c) { c.ScrollInterval = -1; }},
        {"EntryMode", [](k72::CtrlDataInfo& c) { c.EntryMode = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The cases share one folder, so a copy left by the case before could satisfy the check at
        // the end of this one.
        QFile::remove(path + ".damaged");
        mdlIniIoEx::Record() = {};
        // The count of boxes has to start again from zero for each case, and the answers are then
        // given anew.
        platform::MsgBoxSeam::reset();
        for (int i = 0; i < 2; ++i) boxes.answer(platform::MsgResult::Ok);
        k72::SettingsRecord r;
        r.option.FareFolder = QStringLiteral("/data/運賃");
        // A valid value that the panel would show if its share were applied in part; the
        // ScrollInterval case replaces it with -1.
        r.ctrlData.ScrollInterval = 1500;
        c.damage(r.ctrlData);
        writeFile(r);
        const QByteArray damaged = k72::encodeSettings(r);

        auto program = startProgram();
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.shown().front().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("エラー Code:380\r\n内容:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.field))) << text.toStdString();
        EXPECT_TRUE(program->options()->Text2[0]->text().isEmpty());
        EXPECT_NE(program->panel()->HScroll1[1]->value(), 1500);

        program->runShutdown();
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(readAll("K72.in4.damaged"), damaged);
        k72::SettingsRecord written;
        EXPECT_TRUE(k72::decodeSettings(readAll("K72.in4"), &written).ok());
    }
}

// The dialog's restore error reaches the settings file, which reports it.
TEST_F(Restart, TheOptionsRestoreErrorReachesTheSettingsFile) {
    auto program = startProgram();
    const mdlIniIoEx::SettingsHost host =
        k72::settingsHost(program->display(), program->panel(), program->optionSettings());
    // No file takes part here: the record goes straight to the dialog through the host, and the
    // error must come back with its code and the name of the control that refused 50.
    k72::OptionInfo o;
    o.InfoColumnCell = 50;
    const mdlIniIoEx::ApplyError e = host.SetOptionInfo(o);
    EXPECT_EQ(e.code, 380);
    EXPECT_TRUE(e.description.contains(QLatin1String("Combo4(3)"))) << e.description.toStdString();
}

}  // namespace
