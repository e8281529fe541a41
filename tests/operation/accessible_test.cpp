// What assistive technology (a screen reader) reads of the display and the
// panel: the fares with their cells, the stop name with its prefix, the ticket
// numbers, and a name for every control that shows no text of its own.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

namespace {

QString read(QObject* o, QAccessible::Text t = QAccessible::Name) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QStringLiteral("<none>");
}

class Accessible : public ::testing::Test {
protected:
    void SetUp() override {
        mdlIniIoEx::Record() = {};
        program.settingsFile = dir.path() + QStringLiteral("/K72.in4");  // none: the defaults
        program.endProgram = [] {};
        program.start();
    }
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
};

TEST_F(Accessible, FareCellsReadTheirNumberAndFare) {
    Form1& display = *program.display();
    display.Degit[3]->setValue(DegitValue::integer(190));
    display.Degit[50]->setValue(DegitValue::text(QStringLiteral(" ")));
    EXPECT_EQ(read(display.Degit[3]), QStringLiteral("運賃 3番"));
    EXPECT_EQ(read(display.Degit[3], QAccessible::Value), QStringLiteral("190円"));
    // The description carries the fare with its unit too: the value a screen reader is
    // handed is a bare number.
    EXPECT_EQ(read(display.Degit[3], QAccessible::Description), QStringLiteral("190円"));
    EXPECT_EQ(read(display.Degit[50]), QStringLiteral("運賃 50番"));
    EXPECT_EQ(read(display.Degit[50], QAccessible::Value), QString());  // blank
    // The start's 0 shows as blank in the default format: what is read is what is shown.
    EXPECT_EQ(read(display.Degit[1], QAccessible::Value), QString());
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(display.Degit[3])->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 190);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(display.Degit[50])->valueInterface()->currentValue().isValid());
}

// The display's picture prints "次は" beside the strip, so the name reads with it whether the
// strip draws the prefix too (mode 1) or not (the default, 0).
TEST_F(Accessible, StopNameReadsWithThePrefixTheDisplayShows) {
    ChimeiCtl_DX& chimei = *program.display()->ChimeiCtl;
    chimei.setTsugiwaMode(1);
    chimei.SetChimei(QStringLiteral("中央病院"));
    EXPECT_EQ(read(&chimei), QStringLiteral("次は 中央病院"));
    chimei.setTsugiwaMode(0);
    chimei.SetChimei(QStringLiteral("駅前"));
    EXPECT_EQ(read(&chimei), QStringLiteral("次は 駅前"));
    chimei.SetChimei(QString());
    EXPECT_EQ(read(&chimei), QString());
}

// The labels show full-width digits ("１２"), which some readers spell out.
TEST_F(Accessible, TicketNumbersReadTheirNumbersInEveryStyle) {
    Form1& display = *program.display();
    EXPECT_EQ(read(display.lblSeiriNum[1]), QStringLiteral("1"));
    EXPECT_EQ(read(display.lblSeiriNum[10]), QStringLiteral("10"));
    EXPECT_EQ(read(display.lblSeiriNum[50]), QStringLiteral("50"));
    program.options()->Combo2->setCurrentIndex(2);  // "な し", then 1..49
    program.options()->SetProp();
    EXPECT_EQ(read(display.lblSeiriNum[1]), QStringLiteral("なし"));
    EXPECT_EQ(read(display.lblSeiriNum[12]), QStringLiteral("11"));
}

TEST_F(Accessible, ControlsWithoutATextOfTheirOwnBearTheirCaptions) {
    frmCtl& panel = *program.panel();
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {panel.List2[0], "系統 1桁目"}, {panel.List2[4], "系統 5桁目"},   {panel.List3[0], "区間 1桁目"},
        {panel.List3[2], "区間 3桁目"}, {panel.HScroll1[0], "ｽｸﾛｰﾙ速度"}, {panel.HScroll1[1], "ｽｸﾛｰﾙ間隔"},
        {panel.cmdTapeStop, "停止"},    {panel.Combo1, "会社"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.control), QString::fromUtf8(c.name)) << c.name;
}

}  // namespace
