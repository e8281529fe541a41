// The options share of the settings record: one table that ties each field to
// the control it mirrors and to its place in the restore order.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <variant>
#include <vector>

#include "settings/frmOption.h"

using k72::OptionInfo;

namespace {

using Field = std::variant<QString OptionInfo::*, int16_t OptionInfo::*, uint32_t OptionInfo::*>;

// restore: the step (hundreds) and the place within it. After step 3 the
// backlight is shown again, after step 6 the digit sample takes the colours,
// after step 10 the plug-in is loaded.
struct Binding {
    Field field;
    QWidget* control;
    int restore;
};

constexpr int kBacklightAfter = 3;
constexpr int kDigitSampleAfter = 6;

// Invalid property value: the control cannot hold what the file says.
constexpr int kInvalidValue = 380;

// An option button's value: -1 selected, 0 not. Clearing one leaves its group
// without a selection, which an exclusive group would refuse.
void setOptionValue(QRadioButton* b, int16_t value) {
    if (value != 0) {
        b->setChecked(true);
        return;
    }
    if (!b->isChecked()) return;
    QButtonGroup* group = b->group();
    if (group) group->setExclusive(false);
    b->setChecked(false);
    if (group) group->setExclusive(true);
}

// One entry per field of OptionInfo, in file order.
std::vector<Binding> optionTable(const frmOption& d) {
    return {
        {&OptionInfo::FareFolder, d.Text2[0], 101},
        {&OptionInfo::TapeFolder, d.Text2[1], 102},
        {&OptionInfo::SeiriNumOn, d.Check1, 201},
        {&OptionInfo::SeiriColorOff, d.Command5[0], 202},
        {&OptionInfo::SeiriColorOn1, d.Command5[1], 203},
        {&OptionInfo::SeiriColorOn2, d.Command5[2], 204},
        {&OptionInfo::TicketNumberStyle, d.Combo2, 205},
        {&OptionInfo::SeiriZeroPad, d.Check2, 206},
        {&OptionInfo::PanelAuto, d.Option3[0], 301},
        {&OptionInfo::PanelEach, d.Option3[1], 302},
        {&OptionInfo::OffBuiltIn, d.Option3[7], 303},
        {&OptionInfo::OffUser, d.Option3[6], 304},
        {&OptionInfo::On1BuiltIn, d.Option3[3], 305},
        {&OptionInfo::On1User, d.Option3[2], 306},
        {&OptionInfo::On2BuiltIn, d.Option3[4], 307},
        {&OptionInfo::On2User, d.Option3[5], 308},
        {&OptionInfo::OffPanelFile, d.txtSelectPanel[0], 309},
        {&OptionInfo::On1PanelFile, d.txtSelectPanel[1], 310},
        {&OptionInfo::On2PanelFile, d.txtSelectPanel[2], 311},
        {&OptionInfo::DegitBackColor, d.Command8[0], 501},
        {&OptionInfo::DegitBaseColor, d.Command8[1], 502},
        {&OptionInfo::DegitLitColor, d.Command8[2], 503},
        {&OptionInfo::InfoOrderOn, d.Check3[0], 601},
        {&OptionInfo::InfoOrderCell, d.Combo4[0], 602},
        {&OptionInfo::InfoOrderFromZero, d.Check3[4], 603},
        {&OptionInfo::InfoSeiriOn, d.Check3[1], 604},
        {&OptionInfo::InfoSeiriCell, d.Combo4[1], 605},
        {&OptionInfo::InfoRouteOn, d.Check3[2], 606},
        {&OptionInfo::InfoRouteCell, d.Combo4[2], 607},
        {&OptionInfo::InfoColumnOn, d.Check3[3], 608},
        {&OptionInfo::InfoColumn, d.Combo4[4], 609},
        {&OptionInfo::InfoColumnCell, d.Combo4[3], 610},
        {&OptionInfo::ChimeiBackColor, d.Command9[0], 801},
        {&OptionInfo::ChimeiForeColor, d.Command9[1], 802},
        {&OptionInfo::ChimeiFontMode, d.Combo3, 803},
        {&OptionInfo::ChimeiFontBold, d.Check4, 804},
        {&OptionInfo::TsugiwaMode, d.Combo6, 805},
        {&OptionInfo::TsugiwaColor, d.Command9[2], 806},
        {&OptionInfo::TsugiwaFontMode, d.Combo5, 807},
        {&OptionInfo::TsugiwaBold, d.Check5, 808},
        {&OptionInfo::RouteSetSound, d.txtSelectSound[0], 901},
        {&OptionInfo::ResetSound, d.txtSelectSound[1], 902},
        {&OptionInfo::StepSoundAlways, d.Option2[0], 905},
        {&OptionInfo::StepSoundByColumn, d.Option2[1], 906},
        {&OptionInfo::StepSoundSync, d.Option6[0], 903},
        {&OptionInfo::StepSoundAsync, d.Option6[1], 904},
        {&OptionInfo::StepSound, d.txtSelectSound[7], 907},
        {&OptionInfo::StepSoundColumn, d.Combo1, 908},
        {&OptionInfo::StepSound1, d.txtSelectSound[8], 909},
        {&OptionInfo::StepSound2, d.txtSelectSound[9], 910},
        {&OptionInfo::StepSound3, d.txtSelectSound[10], 911},
        {&OptionInfo::TapeSoundAlways, d.Option2[2], 914},
        {&OptionInfo::TapeSoundByFlag, d.Option2[3], 915},
        {&OptionInfo::TapeSoundSync, d.Option7[0], 912},
        {&OptionInfo::TapeSoundAsync, d.Option7[1], 913},
        {&OptionInfo::TapeSound, d.txtSelectSound[3], 916},
        {&OptionInfo::TapeSound1, d.txtSelectSound[4], 917},
        {&OptionInfo::TapeSound2, d.txtSelectSound[5], 918},
        {&OptionInfo::TapeSound3, d.txtSelectSound[6], 919},
        {&OptionInfo::UseSeiriPrev, d.chkUseSeiriPrev, 1001},
        {&OptionInfo::SeiriPlgFile, d.txtSeiriPlgDir, 1002},
        {&OptionInfo::DateEachPrint, d.Option4[0], 1003},
        {&OptionInfo::DateAtRouteSet, d.Option4[1], 1004},
        {&OptionInfo::DateFixed, d.Option4[2], 1005},
        {&OptionInfo::FixedDate, d.Label10, 1006},
    };
}

}  // namespace

void frmOption::GetOptionInfo(OptionInfo& info) const {
    for (const Binding& b : optionTable(*this)) {
        if (auto* text = std::get_if<QString OptionInfo::*>(&b.field)) {
            if (auto* box = qobject_cast<QLineEdit*>(b.control))
                info.*(*text) = box->text();
            else if (auto* caption = qobject_cast<QLabel*>(b.control))
                info.*(*text) = caption->text();
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&b.field)) {
            info.*(*color) = static_cast<ColorButton*>(b.control)->colorValue();
        } else {
            int16_t& value = info.*std::get<int16_t OptionInfo::*>(b.field);
            if (auto* box = qobject_cast<QCheckBox*>(b.control))
                value = options::checkValue(box);
            else if (auto* o = qobject_cast<QRadioButton*>(b.control))
                value = o->isChecked() ? -1 : 0;
            else if (auto* c = qobject_cast<QComboBox*>(b.control))
                value = int16_t(c->currentIndex());
        }
    }
}

frmOption::RestoreError frmOption::SetOptionInfo(const OptionInfo& info) {
    std::vector<Binding> table = optionTable(*this);
    std::stable_sort(table.begin(), table.end(),
                     [](const Binding& a, const Binding& b) { return a.restore < b.restore; });
    auto invalid = [](QWidget* control) {
        return RestoreError{kInvalidValue, QStringLiteral("プロパティの値が不正です。(%1)").arg(control->objectName())};
    };
    auto afterStep = [this](int step) {
        if (step == kBacklightAfter && backlightHook) backlightHook();
        if (step == kDigitSampleAfter) refreshDigitPreview();
    };
    int step = table.front().restore / 100;
    for (const Binding& b : table) {
        for (; step < b.restore / 100; ++step) afterStep(step);
        if (auto* text = std::get_if<QString OptionInfo::*>(&b.field)) {
            if (auto* box = qobject_cast<QLineEdit*>(b.control))
                box->setText(info.*(*text));
            else if (auto* caption = qobject_cast<QLabel*>(b.control))
                caption->setText(info.*(*text));
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&b.field)) {
            static_cast<ColorButton*>(b.control)->setColorValue(info.*(*color));
        } else {
            const int16_t value = info.*std::get<int16_t OptionInfo::*>(b.field);
            if (auto* box = qobject_cast<QCheckBox*>(b.control)) {
                if (!options::setCheckValue(box, value)) return invalid(box);
            } else if (auto* o = qobject_cast<QRadioButton*>(b.control)) {
                setOptionValue(o, value);
            } else if (auto* c = qobject_cast<QComboBox*>(b.control)) {
                if (value < -1 || value >= c->count()) return invalid(c);
                c->setCurrentIndex(value);
            }
        }
    }
    if (loadPluginHook) loadPluginHook(txtSeiriPlgDir->text());
    return {};
}
