// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <type_traits>
#include <variant>
#include <vector>

#include "elements/R_Degit.h"
#include "platform/color.h"
#include "settings/OptionFields.h"
#include "settings/frmOption.h"

using k72::DisplayOptions;

namespace {

using k72::OptionInfo;

// Every field of the share by the field table, to compare two of them whole.
QStringList fields(const OptionInfo& o) {
    QStringList out;
    for (const k72::OptionField& f : k72::optionFields()) {
        std::visit(
            [&](auto member) {
                const auto& v = o.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                    out << QStringLiteral("%1=%2").arg(QLatin1String(f.name), v);
                else
                    out << QStringLiteral("%1=%2").arg(QLatin1String(f.name)).arg(qint64(v), 0, 16);
            },
            f.member);
    }
    return out;
}

// A share in which every field differs from the dialog's design state: texts
// numbered, colours counting up, check boxes turned over, lists at their last
// entry, and in each group of option buttons the one after the design's choice.
OptionInfo changedInfo() {
    const OptionInfo design;
    OptionInfo o;
    int texts = 0;
    uint32_t color = 0x010203;
    std::map<int, std::vector<int16_t OptionInfo::*>> groups;
    for (const k72::OptionField& f : k72::optionFields()) {
        if (auto* t = std::get_if<QString OptionInfo::*>(&f.member)) {
            o.*(*t) = QStringLiteral("/data/停留所%1").arg(++texts);
        } else if (auto* c = std::get_if<uint32_t OptionInfo::*>(&f.member)) {
            o.*(*c) = color;
            color += 0x030303;
        } else {
            int16_t OptionInfo::*v = std::get<int16_t OptionInfo::*>(f.member);
            if (f.kind == k72::OptionKind::Check) o.*v = design.*v ? 0 : 1;
            if (f.kind == k72::OptionKind::List) o.*v = int16_t(f.entries - 1);
            if (f.kind == k72::OptionKind::Option) groups[f.group].push_back(v);
        }
    }
    for (const auto& [group, buttons] : groups) {
        size_t chosen = 0;
        while (design.*buttons[chosen] == 0) ++chosen;
        for (size_t i = 0; i < buttons.size(); ++i) o.*buttons[i] = i == (chosen + 1) % buttons.size() ? -1 : 0;
    }
    o.FixedDate = QStringLiteral("2001/02/03");
    return o;
}

// Each test gets a new dialog whose three Command5 faces are coloured first. These faces are
// collected as part of the share, so without this step the design state would not match a default
// OptionInfo.
class OptionShare : public ::testing::Test {
protected:
    void SetUp() override {
        // The model defaults, as start-up applies them.
        dlg.Command5[0]->setBackColor(platform::fromBgr(0xFFFFFF));
        dlg.Command5[1]->setBackColor(platform::fromBgr(0xC0FFC0));
        dlg.Command5[2]->setBackColor(platform::fromBgr(0xC0FFC0));
    }
    frmOption dlg;
};

TEST_F(OptionShare, DesignStateIsTheShareWithoutAFile) {
    OptionInfo got;
    // A leftover value in the target proves that collecting overwrites the field instead of
    // leaving it alone.
    got.FareFolder = "stale";
    dlg.GetOptionInfo(got);
    OptionInfo expected;
    // A default share does not carry the date the new dialog shows, which is today's, so the
    // expectation fills it in.
    expected.FixedDate = QDate::currentDate().toString("yyyy/MM/dd");
    EXPECT_EQ(fields(got), fields(expected));
}

TEST_F(OptionShare, RestoredShareIsCollectedUnchanged) {
    const OptionInfo in = changedInfo();
    EXPECT_EQ(dlg.SetOptionInfo(in).code, 0);
    OptionInfo out;
    dlg.GetOptionInfo(out);
    EXPECT_EQ(fields(out), fields(in));
    // Nothing in between: restoring the design values again gives the design state back.
    OptionInfo design;
    // A date other than today's makes sure that the collected text comes from the share and not
    // from the dialog's own start value.
    design.FixedDate = QStringLiteral("2030/12/31");
    EXPECT_EQ(dlg.SetOptionInfo(design).code, 0);
    dlg.GetOptionInfo(out);
    EXPECT_EQ(fields(out), fields(design));
}

// A colour value keeps all 32 bits through the buttons; a system colour is
// shown in the classic scheme's colour, another high byte from the low bytes.
TEST_F(OptionShare, ColourValuesKeepAll32BitsAndShowWhatTheyStandFor) {
    struct Case {
        uint32_t stored;
        uint32_t shown;
    };
    const Case cases[] = {
        {0x80000005, 0xFFFFFF},  // window background
        {0x8000000F, 0xC0C0C0},  // button face
        {0x80000012, 0x000000},  // button text
        {0x800000FF, 0x000000},  // no such system colour
        {0xFF123456, 0x123456},  // another high byte
        {0x00ABCDEF, 0xABCDEF},  // a plain colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.stored, 16).toStdString());
        OptionInfo in;
        in.SeiriColorOff = c.stored;
        in.DegitBackColor = c.stored;
        in.TsugiwaColor = c.stored;
        ASSERT_EQ(dlg.SetOptionInfo(in).code, 0);
        OptionInfo out;
        dlg.GetOptionInfo(out);
        EXPECT_EQ(out.SeiriColorOff, c.stored);
        EXPECT_EQ(out.DegitBackColor, c.stored);
        EXPECT_EQ(out.TsugiwaColor, c.stored);
        EXPECT_EQ(platform::toBgr(dlg.Command5[0]->backColor()), c.shown);
        EXPECT_EQ(platform::toBgr(dlg.Command9[2]->backColor()), c.shown);
        EXPECT_EQ(platform::fromBgr(dlg.R_Degit1->BackColor()), platform::fromBgr(c.shown));
    }
}

TEST_F(OptionShare, RestoreRunsTheRulesOfTheRestoredValues) {
    // isVisible() is false for every child of a hidden window, so the dialog must be shown before
    // visibility can be checked.
    dlg.show();
    EXPECT_EQ(dlg.SetOptionInfo(changedInfo()).code, 0);
    EXPECT_FALSE(dlg.Frame3->isEnabled());
    EXPECT_FALSE(dlg.Check1->isChecked());
    // The frames are looked at only after a click on the Option1 button that brings them up; the
    // restore by itself does not have to show them.
    dlg.Option1[1]->click();
    for (QGroupBox* f : dlg.Frame6) EXPECT_TRUE(f->isVisible() && f->isEnabled());
    for (QComboBox* c : dlg.Combo4) EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(dlg.Check3[4]->isEnabled());
    dlg.Option1[5]->click();
    EXPECT_TRUE(dlg.Frame10->isVisible() && dlg.Frame7->isVisible());
    // The sample digit shows the restored colours.
    EXPECT_EQ(dlg.R_Degit1->BackColor(), 0x0A0B0Cu);
    EXPECT_EQ(dlg.R_Degit1->BaseForeColor(), 0x0D0E0Fu);
    EXPECT_EQ(dlg.R_Degit1->DegitForeColor(), 0x101112u);
}

TEST_F(OptionShare, AnOptionSetToZeroIsOnlyCleared) {
    dlg.show();
    dlg.Option1[1]->click();
    OptionInfo o;
    // Both options of the pair are zero, a state the user cannot reach by clicking. The restore
    // must leave the pair without a selection instead of falling back to one of them.
    o.PanelAuto = 0;
    o.PanelEach = 0;
    o.DateEachPrint = 0;
    EXPECT_EQ(dlg.SetOptionInfo(o).code, 0);
    EXPECT_FALSE(dlg.Option3[0]->isChecked());
    EXPECT_FALSE(dlg.Option3[1]->isChecked());
    // Clearing PanelAuto does not run the rule that belongs to selecting it, so the frames stay
    // visible. The restore with 1 further down does run it and hides them.
    for (QGroupBox* f : dlg.Frame6) EXPECT_TRUE(f->isVisible());
    for (QRadioButton* b : dlg.Option4) EXPECT_FALSE(b->isChecked());
    // Any non-zero value selects.
    o.PanelAuto = 1;
    EXPECT_EQ(dlg.SetOptionInfo(o).code, 0);
    EXPECT_TRUE(dlg.Option3[0]->isChecked());
    for (QGroupBox* f : dlg.Frame6) EXPECT_FALSE(f->isVisible());
}

TEST_F(OptionShare, BacklightRunsOnThePanelPicturesJustRestoredAndThePluginLast) {
    QStringList seen;
    dlg.settings().backlightHook = [&] {
        seen << QStringLiteral("backlight each=%1 user=%2 file=%3 digit=%4")
                    .arg(dlg.Option3[1]->isChecked())
                    .arg(dlg.Option3[5]->isChecked())
                    .arg(dlg.txtSelectPanel[2]->text())
                    .arg(platform::toBgr(dlg.Command8[0]->backColor()), 0, 16);
    };
    dlg.settings().loadPluginHook = [&](const QString& path) {
        seen << QStringLiteral("plugin %1 date=%2").arg(path, dlg.Label10->text());
    };
    dlg.SetOptionInfo(changedInfo());
    EXPECT_EQ(seen, QStringList({"backlight each=1 user=1 file=/data/停留所5 digit=808080",
                                 "plugin /data/停留所16 date=2001/02/03"}));
}

TEST_F(OptionShare, AValueAControlCannotHoldStopsTheRestore) {
    struct Case {
        const char* name;
        void (*damage)(OptionInfo&);
        const char* control;
    };
    const Case cases[] = {
        {"cell beyond the list", [](OptionInfo& o) { o.InfoOrderCell = 50; }, "Combo4(0)"},
        {"style below -1", [](OptionInfo& o) { o.TicketNumberStyle = -2; }, "Combo2"},
        {"check value 3", [](OptionInfo& o) { o.InfoOrderOn = 3; }, "Check3(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmOption fresh;
        bool pluginLoaded = false;
        fresh.settings().loadPluginHook = [&](const QString&) { pluginLoaded = true; };
        OptionInfo o = changedInfo();
        c.damage(o);
        const frmOption::RestoreError e = fresh.SetOptionInfo(o);
        EXPECT_EQ(e.code, 380);
        EXPECT_TRUE(e.description.contains(QLatin1String(c.control))) << e.description.toStdString();
        EXPECT_FALSE(pluginLoaded);
        // What came before the bad value stays restored, what follows is not.
        EXPECT_EQ(fresh.Text2[0]->text(), QStringLiteral("/data/停留所1"));
        EXPECT_TRUE(fresh.txtSelectSound[0]->text().isEmpty());
    }
}

TEST_F(OptionShare, BoldOnlyForTheValueOne) {
    OptionInfo o;
    // 2 is the partly checked state. It must survive the round trip as 2, yet it does not count as
    // bold, so bold cannot be tested as non-zero.
    o.ChimeiFontBold = 2;
    o.TsugiwaBold = 1;
    ASSERT_EQ(dlg.SetOptionInfo(o).code, 0);
    EXPECT_EQ(dlg.Check4->checkState(), Qt::PartiallyChecked);
    const DisplayOptions d = dlg.displayOptions();
    EXPECT_FALSE(d.chimeiFontBold);
    EXPECT_TRUE(d.tsugiwaBold);
    OptionInfo back;
    dlg.GetOptionInfo(back);
    EXPECT_EQ(back.ChimeiFontBold, 2);
}

TEST_F(OptionShare, DisplayOptionsReadTheControls) {
    // The controls are changed directly, with no restore before, so displayOptions cannot be
    // answering from a stored share.
    dlg.Check1->setChecked(false);
    dlg.Combo2->setCurrentIndex(7);
    dlg.Check2->setChecked(true);
    dlg.Command9[2]->setBackColor(platform::fromBgr(0x123456));
    const DisplayOptions d = dlg.displayOptions();
    EXPECT_FALSE(d.seiriVisible);
    EXPECT_EQ(d.seiriStyle, 7);
    EXPECT_EQ(d.seiriZeroPad, 1);
    // These are the faces coloured in SetUp, in button order.
    EXPECT_EQ(d.seiriColors, (std::array<uint32_t, 3>{0xFFFFFF, 0xC0FFC0, 0xC0FFC0}));
    EXPECT_EQ(d.degitLitColor, 0x72D2F8u);
    // Neither list has been given a selection, and an empty selection is passed on as -1, not as
    // entry 0.
    EXPECT_EQ(d.chimeiFontMode, -1);
    EXPECT_EQ(d.tsugiwaMode, -1);
    EXPECT_EQ(d.tsugiwaColor, 0x123456u);
}

// What the dialog shows of the options and of its rules.
QStringList shown(const frmOption& d) {
    OptionInfo o;
    d.GetOptionInfo(o);
    QStringList out = fields(o);
    out << QStringLiteral("Check1=%1 Combo2=%2 Check3(4)=%3")
               .arg(int(d.Check1->checkState()))
               .arg(d.Combo2->currentIndex())
               .arg(int(d.Check3[4]->checkState()));
    for (const QWidget* w : {static_cast<const QWidget*>(d.Frame3), static_cast<const QWidget*>(d.Combo4[0]),
                             static_cast<const QWidget*>(d.Combo4[3]), static_cast<const QWidget*>(d.Check3[4])})
        out << QStringLiteral("%1 enabled=%2").arg(w->objectName()).arg(int(w->isEnabled()));
    for (const QWidget* w : {d.Frame6[0], d.Frame6[2], d.Frame10, d.Frame7})
        out << QStringLiteral("%1 hidden=%2 enabled=%3")
                   .arg(w->objectName())
                   .arg(int(w->isHidden()))
                   .arg(int(w->isEnabled()));
    return out;
}

// Restoring into the options alone gives what restoring through a dialog
// gives: the same share (a group's later -1 wins, any non-zero value selects,
// a grey check box stays grey) and, in a dialog built afterwards, the same
// controls with the same rules followed.
TEST(OptionsWithoutADialog, RestoreAsTheDialogWouldAndADialogBuiltLaterShowsIt) {
    struct Case {
        const char* name;
        OptionInfo info;
    };
    OptionInfo bothChosen = changedInfo();
    bothChosen.PanelAuto = -1, bothChosen.PanelEach = -1;
    bothChosen.DateEachPrint = -1, bothChosen.DateFixed = -1;
    OptionInfo odd;
    odd.PanelAuto = 0, odd.PanelEach = 1, odd.StepSoundSync = 5;
    odd.SeiriNumOn = 2, odd.InfoOrderOn = 2, odd.UseSeiriPrev = 2;
    const Case cases[] = {
        {"every field changed", changedInfo()}, {"two chosen in a group", bothChosen}, {"odd values", odd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmOption through;
        ASSERT_EQ(through.SetOptionInfo(c.info).code, 0);
        OptionInfo share = k72::OptionSettings::designState();
        k72::OptionSettings alone(share);
        ASSERT_EQ(alone.SetOptionInfo(c.info).code, 0);
        EXPECT_EQ(fields(share), fields(through.settings().info()));
        frmOption later(alone);
        EXPECT_EQ(shown(later), shown(through));
    }
}

// The restore order and its errors hold without a dialog too.
TEST(OptionsWithoutADialog, HooksRunInOrderAndABadValueStopsTheRestore) {
    OptionInfo share = k72::OptionSettings::designState();
    k72::OptionSettings alone(share);
    QStringList seen;
    alone.backlightHook = [&] {
        seen << QStringLiteral("backlight each=%1 file=%2 digit=%3")
                    .arg(alone.info().PanelEach)
                    .arg(alone.info().On2PanelFile)
                    .arg(alone.info().DegitBackColor, 0, 16);
    };
    alone.loadPluginHook = [&](const QString& path) { seen << QStringLiteral("plugin %1").arg(path); };
    const OptionInfo in = changedInfo();
    ASSERT_EQ(alone.SetOptionInfo(in).code, 0);
    EXPECT_EQ(seen, QStringList({"backlight each=-1 file=/data/停留所5 digit=808080", "plugin /data/停留所16"}));

    seen.clear();
    OptionInfo bad = in;
    bad.InfoOrderCell = 50;
    OptionInfo fresh = k72::OptionSettings::designState();
    k72::OptionSettings other(fresh);
    other.loadPluginHook = alone.loadPluginHook;
    const k72::OptionSettings::RestoreError e = other.SetOptionInfo(bad);
    EXPECT_EQ(e.code, 380);
    EXPECT_TRUE(e.description.contains(QLatin1String("Combo4(0)"))) << e.description.toStdString();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(fresh.DegitLitColor, in.DegitLitColor);  // before the bad value
    EXPECT_EQ(fresh.InfoOrderOn, in.InfoOrderOn);
    EXPECT_TRUE(fresh.RouteSetSound.isEmpty());  // after it
}

// Each field of the table is bound to exactly one control of the dialog, of a
// kind that holds it; a text field also has the caption that names it when it
// cannot be saved. A control renamed, a name given twice or a control of
// another kind under a field's name is a fault naming the field.
TEST(OptionBinding, EveryFieldHasOneControlOfItsKind) {
    {
        frmOption dlg;
        EXPECT_EQ(dlg.bindingFaults(), QStringList());
        for (const k72::OptionField& f : k72::optionFields())
            EXPECT_EQ(frmOption::textCaption(f).isEmpty(), f.kind != k72::OptionKind::Text) << f.name;
    }
    const struct {
        std::vector<std::pair<const char*, const char*>> renames;
        QStringList faults;
    } cases[] = {
        {{{"Check3(4)", "Check3(5)"}}, {"InfoOrderFromZero: Check3(4)"}},
        {{{"Combo4(4)", "Combo4(3)"}}, {"InfoColumn: Combo4(4)", "InfoColumnCell: Combo4(3)"}},
        {{{"Combo3", "x"}, {"Check4", "Combo3"}}, {"ChimeiFontMode: Combo3", "ChimeiFontBold: Check4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults.join(", ").toStdString());
        frmOption dlg;
        for (const auto& [from, to] : c.renames) {
            QWidget* w = dlg.findChild<QWidget*>(QLatin1String(from));
            ASSERT_NE(w, nullptr) << from;
            w->setObjectName(QLatin1String(to));
        }
        EXPECT_EQ(dlg.bindingFaults(), c.faults);
    }
}

}  // namespace
