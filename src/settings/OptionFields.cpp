// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionFields.h"

#include <algorithm>
#include <array>

namespace k72 {
namespace {

using K = OptionKind;
using O = OptionInfo;

// Entries of the dialog's lists.
constexpr int kTicketStyles = 12;
// The lists store a zero-based index, and the readers in OptionSettings add 1: index 0 is cell 1,
// index 49 is cell 50, and -1 (no choice) comes out as cell 0.
constexpr int kCells = 50;
// Shared by InfoColumn and StepSoundColumn, whose indexes 0 to 149 are read as data columns 1 to
// 150.
constexpr int kColumns = 150;
constexpr int kChimeiFontModes = 5;
constexpr int kTsugiwaModes = 3;
constexpr int kTsugiwaFontModes = 4;

// The option-button groups, one per frame.
enum Group { kPanelMode = 1, kOffPanel, kOn1Panel, kOn2Panel, kStepWhich, kStepWait, kTapeWhich, kTapeWait, kDate };

// The order of the rows is the file order, so moving a row changes what the encoder and decoder
// walk; the restore order lies in the fifth value alone. An option button writes 0 for entries
// only to reach its group. The size is given by hand: a row too many does not compile, but a row
// too few leaves an empty last entry with a null name and a null member, which the walkers would
// dereference. Change the 65 together with the rows.
const std::array<OptionField, 65> kFields = {{
    {"FareFolder", &O::FareFolder, K::Text, "Text2(0)", 101},
    {"TapeFolder", &O::TapeFolder, K::Text, "Text2(1)", 102},
    {"SeiriNumOn", &O::SeiriNumOn, K::Check, "Check1", 201},
    {"SeiriColorOff", &O::SeiriColorOff, K::Color, "Command5(0)", 202},
    {"SeiriColorOn1", &O::SeiriColorOn1, K::Color, "Command5(1)", 203},
    {"SeiriColorOn2", &O::SeiriColorOn2, K::Color, "Command5(2)", 204},
    {"TicketNumberStyle", &O::TicketNumberStyle, K::List, "Combo2", 205, kTicketStyles},
    {"SeiriZeroPad", &O::SeiriZeroPad, K::Check, "Check2", 206},
    {"PanelAuto", &O::PanelAuto, K::Option, "Option3(0)", 301, 0, kPanelMode},
    {"PanelEach", &O::PanelEach, K::Option, "Option3(1)", 302, 0, kPanelMode},
    {"OffBuiltIn", &O::OffBuiltIn, K::Option, "Option3(7)", 303, 0, kOffPanel},
    {"OffUser", &O::OffUser, K::Option, "Option3(6)", 304, 0, kOffPanel},
    {"On1BuiltIn", &O::On1BuiltIn, K::Option, "Option3(3)", 305, 0, kOn1Panel},
    {"On1User", &O::On1User, K::Option, "Option3(2)", 306, 0, kOn1Panel},
    {"On2BuiltIn", &O::On2BuiltIn, K::Option, "Option3(4)", 307, 0, kOn2Panel},
    {"On2User", &O::On2User, K::Option, "Option3(5)", 308, 0, kOn2Panel},
    {"OffPanelFile", &O::OffPanelFile, K::Text, "txtSelectPanel(0)", 309},
    {"On1PanelFile", &O::On1PanelFile, K::Text, "txtSelectPanel(1)", 310},
    {"On2PanelFile", &O::On2PanelFile, K::Text, "txtSelectPanel(2)", 311},
    {"DegitBackColor", &O::DegitBackColor, K::Color, "Command8(0)", 501},
    {"DegitBaseColor", &O::DegitBaseColor, K::Color, "Command8(1)", 502},
    {"DegitLitColor", &O::DegitLitColor, K::Color, "Command8(2)", 503},
    {"InfoOrderOn", &O::InfoOrderOn, K::Check, "Check3(0)", 601},
    {"InfoOrderCell", &O::InfoOrderCell, K::List, "Combo4(0)", 602, kCells},
    {"InfoOrderFromZero", &O::InfoOrderFromZero, K::Check, "Check3(4)", 603},
    {"InfoSeiriOn", &O::InfoSeiriOn, K::Check, "Check3(1)", 604},
    {"InfoSeiriCell", &O::InfoSeiriCell, K::List, "Combo4(1)", 605, kCells},
    {"InfoRouteOn", &O::InfoRouteOn, K::Check, "Check3(2)", 606},
    {"InfoRouteCell", &O::InfoRouteCell, K::List, "Combo4(2)", 607, kCells},
    {"InfoColumnOn", &O::InfoColumnOn, K::Check, "Check3(3)", 608},
    {"InfoColumn", &O::InfoColumn, K::List, "Combo4(4)", 609, kColumns},
    {"InfoColumnCell", &O::InfoColumnCell, K::List, "Combo4(3)", 610, kCells},
    {"ChimeiBackColor", &O::ChimeiBackColor, K::Color, "Command9(0)", 801},
    {"ChimeiForeColor", &O::ChimeiForeColor, K::Color, "Command9(1)", 802},
    {"ChimeiFontMode", &O::ChimeiFontMode, K::List, "Combo3", 803, kChimeiFontModes},
    {"ChimeiFontBold", &O::ChimeiFontBold, K::Check, "Check4", 804},
    {"TsugiwaMode", &O::TsugiwaMode, K::List, "Combo6", 805, kTsugiwaModes},
    {"TsugiwaColor", &O::TsugiwaColor, K::Color, "Command9(2)", 806},
    {"TsugiwaFontMode", &O::TsugiwaFontMode, K::List, "Combo5", 807, kTsugiwaFontModes},
    {"TsugiwaBold", &O::TsugiwaBold, K::Check, "Check5", 808},
    {"RouteSetSound", &O::RouteSetSound, K::Text, "txtSelectSound(0)", 901},
    {"ResetSound", &O::ResetSound, K::Text, "txtSelectSound(1)", 902},
    {"StepSoundAlways", &O::StepSoundAlways, K::Option, "Option2(0)", 905, 0, kStepWhich},
    {"StepSoundByColumn", &O::StepSoundByColumn, K::Option, "Option2(1)", 906, 0, kStepWhich},
    {"StepSoundSync", &O::StepSoundSync, K::Option, "Option6(0)", 903, 0, kStepWait},
    {"StepSoundAsync", &O::StepSoundAsync, K::Option, "Option6(1)", 904, 0, kStepWait},
    {"StepSound", &O::StepSound, K::Text, "txtSelectSound(7)", 907},
    {"StepSoundColumn", &O::StepSoundColumn, K::List, "Combo1", 908, kColumns},
    {"StepSound1", &O::StepSound1, K::Text, "txtSelectSound(8)", 909},
    {"StepSound2", &O::StepSound2, K::Text, "txtSelectSound(9)", 910},
    {"StepSound3", &O::StepSound3, K::Text, "txtSelectSound(10)", 911},
    {"TapeSoundAlways", &O::TapeSoundAlways, K::Option, "Option2(2)", 914, 0, kTapeWhich},
    {"TapeSoundByFlag", &O::TapeSoundByFlag, K::Option, "Option2(3)", 915, 0, kTapeWhich},
    {"TapeSoundSync", &O::TapeSoundSync, K::Option, "Option7(0)", 912, 0, kTapeWait},
    {"TapeSoundAsync", &O::TapeSoundAsync, K::Option, "Option7(1)", 913, 0, kTapeWait},
    {"TapeSound", &O::TapeSound, K::Text, "txtSelectSound(3)", 916},
    {"TapeSound1", &O::TapeSound1, K::Text, "txtSelectSound(4)", 917},
    {"TapeSound2", &O::TapeSound2, K::Text, "txtSelectSound(5)", 918},
    {"TapeSound3", &O::TapeSound3, K::Text, "txtSelectSound(6)", 919},
    {"UseSeiriPrev", &O::UseSeiriPrev, K::Check, "chkUseSeiriPrev", 1001},
    {"SeiriPlgFile", &O::SeiriPlgFile, K::Text, "txtSeiriPlgDir", 1002},
    {"DateEachPrint", &O::DateEachPrint, K::Option, "Option4(0)", 1003, 0, kDate},
    {"DateAtRouteSet", &O::DateAtRouteSet, K::Option, "Option4(1)", 1004, 0, kDate},
    {"DateFixed", &O::DateFixed, K::Option, "Option4(2)", 1005, 0, kDate},
    {"FixedDate", &O::FixedDate, K::Text, "Label10", 1006},
}};

}  // namespace

// The view refers to the static table itself, so the address of an entry stays valid and
// identifies its field. OptionSettings::store relies on this when it tells a button from the
// others of its group.
std::span<const OptionField> optionFields() { return kFields; }

// Sorts pointers instead of copying entries, so a field reached this way has the same address as
// in optionFields. The array is built on the first call and kept, and later calls return a view of
// the same one.
std::span<const OptionField* const> optionRestoreOrder() {
    static const std::array<const OptionField*, kFields.size()> order = [] {
        std::array<const OptionField*, kFields.size()> out{};
        for (size_t i = 0; i < kFields.size(); ++i) out[i] = &kFields[i];
        // Sorts by the restore number, which differs from file order in the sound groups: the file
        // has StepSoundAlways (905) and StepSoundByColumn (906) before StepSoundSync (903) and
        // StepSoundAsync (904), while the restore takes 903 to 906 in turn. Rows given an equal
        // number would keep their file order.
        std::stable_sort(out.begin(), out.end(),
                         [](const OptionField* a, const OptionField* b) { return a->restore < b->restore; });
        return out;
    }();
    return order;
}

// A linear search. Comparing two variants looks at the held type first and the member pointer
// second, so a text member never matches a number member.
const OptionField* optionField(const OptionMember& member) {
    for (const OptionField& f : kFields)
        if (f.member == member) return &f;
    // OptionSettings::set dereferences the result without a test, so each member passed to it must
    // have a row in the table.
    return nullptr;
}

}  // namespace k72
