// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of the options share, in file order: one table that the encoder,
// the bounded decoder, the options dialog's binding and the tests all walk.
// Each entry names the field, says what it holds and how far, names the
// dialog's control that shows it and gives its place in the restore order.
#include <span>
#include <variant>

#include "settings/SettingsRecord.h"

namespace k72 {

enum class OptionKind {
    Text,    // code page 932 text, at most kMaxTextBytes
    Color,   // 32-bit colour value
    Check,   // check box: 0, 1 or 2 (grey)
    Option,  // option button: -1 the chosen one of its group, 0 not
    List,    // list index: -1 (no choice) to entries - 1
};

using OptionMember = std::variant<QString OptionInfo::*, int16_t OptionInfo::*, uint32_t OptionInfo::*>;

struct OptionField {
    const char* name;  // the field's name, in messages
    OptionMember member;
    OptionKind kind;
    const char* control;  // the dialog's control that shows it
    // The restore step (hundreds) and the place within it. After step 3 the
    // backlight is shown again, after step 6 the digit sample takes the
    // colours, after the last the plug-in is loaded.
    int restore;
    int entries = 0;  // a list: how many entries it has
    int group = 0;    // an option button: its group, shared by the buttons of one frame
};

constexpr int kBacklightAfterStep = 3;
constexpr int kDigitSampleAfterStep = 6;

// The 65 fields in file order.
std::span<const OptionField> optionFields();
// The same fields in restore order.
std::span<const OptionField* const> optionRestoreOrder();
// The field of a member, nullptr for none.
const OptionField* optionField(const OptionMember& member);

}  // namespace k72
