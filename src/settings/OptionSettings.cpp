// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionSettings.h"

#include <QByteArray>
#include <QDate>
#include <array>

namespace k72 {
namespace {

// txtSelectSound(0) to txtSelectSound(10); there is no box 2.
constexpr int kSoundBoxes = 11;
// The information digits of Check3(0) to Check3(3).
constexpr int kInfoDigits = 4;

// Invalid property value: the control cannot hold what the share says.
constexpr int kInvalidValue = 380;

// The designed ticket-number colours, before the model defaults set theirs.
constexpr uint32_t kDesignSeiriColors[3] = {0x008000, 0x00C000, 0xC0FFC0};

// Whether a control can hold value.
bool holds(const OptionField& f, int16_t value) {
    // Only the 16-bit fields come through here; texts and colours are restored without a range
    // test.
    if (f.kind == OptionKind::Check) return value >= 0 && value <= 2;
    // A list of 50 entries takes -1 to 49; 50 is already refused.
    if (f.kind == OptionKind::List) return value >= -1 && value < f.entries;
    // An option button takes any number, because store turns every non-zero value into -1.
    return true;
}

}  // namespace

// Fields not set here keep the initial values OptionInfo gives them. The date is taken once, as
// text, and does not move on when the day changes.
OptionInfo OptionSettings::designState() {
    OptionInfo o;
    o.SeiriColorOff = kDesignSeiriColors[0];
    o.SeiriColorOn1 = kDesignSeiriColors[1];
    o.SeiriColorOn2 = kDesignSeiriColors[2];
    o.FixedDate = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    return o;
}

// The overload must fit the type of the field's member: std::get throws std::bad_variant_access
// for a field of another type. The text is stored at whatever length it has; unsavableTexts lists
// the ones the file cannot keep.
void OptionSettings::store(const OptionField& f, const QString& value) {
    info_->*std::get<QString OptionInfo::*>(f.member) = value;
}

void OptionSettings::store(const OptionField& f, uint32_t value) {
    info_->*std::get<uint32_t OptionInfo::*>(f.member) = value;
}

void OptionSettings::store(const OptionField& f, int16_t value) {
    int16_t& field = info_->*std::get<int16_t OptionInfo::*>(f.member);
    // Check boxes and lists are stored as given, with no range test here. SetOptionInfo calls
    // holds first; other callers must pass a value that fits.
    if (f.kind != OptionKind::Option) {
        field = value;
        return;
    }
    field = value != 0 ? -1 : 0;
    // Clearing a button leaves the rest of its group alone, so a group can end with none selected.
    if (field == 0) return;
    // Fields are told apart by address, so f must be the table's own entry: with a copy, the entry
    // just set would be cleared again. Groups number from 1 and other kinds have group 0, so only
    // option buttons match and the std::get for int16_t holds.
    for (const OptionField& other : optionFields())
        if (other.group == f.group && &other != &f) info_->*std::get<int16_t OptionInfo::*>(other.member) = 0;
}

OptionSettings::RestoreError OptionSettings::SetOptionInfo(const OptionInfo& in) {
    // Storing one button clears its group in the share, which would spoil values not yet read.
    // With PanelAuto and PanelEach both -1, the copy lets PanelEach, the later one, win; read from
    // the share itself, it would already be 0.
    const OptionInfo source = in;  // in may be the share itself
    auto afterStep = [this](int step) {
        if (step == kBacklightAfterStep && backlightHook) backlightHook();
        if (step == kDigitSampleAfterStep && showDigitSample) showDigitSample();
    };
    // The hundreds of the restore number are the step, so the first field, 101, starts at step 1.
    int step = optionRestoreOrder().front()->restore / 100;
    for (const OptionField* f : optionRestoreOrder()) {
        // Closes every step passed since the last field, including numbers without fields: going
        // from 311 to 501 runs afterStep for 3 and 4, so the backlight hook runs before the first
        // digit colour. The last step is not closed here; its work is the plug-in hook after the
        // loop.
        for (; step < f->restore / 100; ++step) afterStep(step);
        if (auto* text = std::get_if<QString OptionInfo::*>(&f->member)) {
            store(*f, source.*(*text));
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&f->member)) {
            store(*f, source.*(*color));
        } else {
            const int16_t value = source.*std::get<int16_t OptionInfo::*>(f->member);
            // The test comes before the store, so the refused value never reaches the share. The
            // return also skips the remaining hooks and the plug-in.
            if (!holds(*f, value))
                return {kInvalidValue, QStringLiteral("プロパティの値が不正です。(%1)").arg(QLatin1String(f->control))};
            store(*f, value);
        }
        if (showField) showField(*f);
    }
    if (loadPluginHook) loadPluginHook(info_->SeiriPlgFile);
    return {};
}

DisplayOptions OptionSettings::displayOptions() const {
    const OptionInfo& o = *info_;
    DisplayOptions d;
    // Any non-zero value shows the labels, so grey (2) counts as on here, while the bold flags
    // below need exactly 1.
    d.seiriVisible = o.SeiriNumOn != 0;
    d.seiriStyle = o.TicketNumberStyle;
    d.seiriZeroPad = o.SeiriZeroPad;
    d.seiriColors = {o.SeiriColorOff, o.SeiriColorOn1, o.SeiriColorOn2};
    d.degitBackColor = o.DegitBackColor;
    d.degitBaseColor = o.DegitBaseColor;
    d.degitLitColor = o.DegitLitColor;
    d.chimeiBackColor = o.ChimeiBackColor;
    d.chimeiForeColor = o.ChimeiForeColor;
    d.chimeiFontMode = o.ChimeiFontMode;
    d.chimeiFontBold = o.ChimeiFontBold == 1;
    d.tsugiwaMode = o.TsugiwaMode;
    d.tsugiwaColor = o.TsugiwaColor;
    d.tsugiwaFontMode = o.TsugiwaFontMode;
    d.tsugiwaBold = o.TsugiwaBold == 1;
    return d;
}

void OptionSettings::SetProp() {
    if (setPropHook) setPropHook(displayOptions());
}

QString OptionSettings::soundFile(int box) const {
    // The boxes by their number, from the controls the field table names.
    static const std::array<QString OptionInfo::*, kSoundBoxes> boxes = [] {
        // Value-initialised, so a box without a row keeps a null member pointer, which the test
        // before the return looks for.
        std::array<QString OptionInfo::*, kSoundBoxes> out{};
        const QByteArray prefix("txtSelectSound(");
        for (const OptionField& f : optionFields()) {
            const QByteArray control(f.control);
            if (!control.startsWith(prefix) || !control.endsWith(')')) continue;
            // Cuts out the number between the brackets: "txtSelectSound(10)" has 18 characters and
            // the prefix 15, so mid(15, 2) gives "10".
            const int n = control.mid(prefix.size(), control.size() - prefix.size() - 1).toInt();
            if (n >= 0 && n < kSoundBoxes) out[size_t(n)] = std::get<QString OptionInfo::*>(f.member);
        }
        return out;
    }();
    if (box < 0 || box >= kSoundBoxes || !boxes[size_t(box)]) return QString();
    return info_->*boxes[size_t(box)];
}

int OptionSettings::dateMode() const {
    // With both buttons set the route date wins, and with none set the result is 0, the date of
    // each presentation.
    if (info_->DateAtRouteSet != 0) return 1;
    if (info_->DateFixed != 0) return 2;
    return 0;
}

bool OptionSettings::infoDigitOn(int k) const {
    const OptionInfo& o = *info_;
    const int16_t on[kInfoDigits] = {o.InfoOrderOn, o.InfoSeiriOn, o.InfoRouteOn, o.InfoColumnOn};
    // The range test stands before the array access, so another k never reads past the four
    // entries. Grey (2) counts as off.
    return k >= 0 && k < kInfoDigits && on[k] == 1;
}

int OptionSettings::infoCell(int k) const {
    const OptionInfo& o = *info_;
    const int16_t cell[kInfoDigits] = {o.InfoOrderCell, o.InfoSeiriCell, o.InfoRouteCell, o.InfoColumnCell};
    // No choice (-1) gives cell 0, the same answer as for a k out of range; index 49 gives cell
    // 50.
    return k >= 0 && k < kInfoDigits ? cell[k] + 1 : 0;
}

std::vector<const OptionField*> OptionSettings::unsavableTexts() const {
    // The pointers lead into the static field table, while the texts are tested as the share holds
    // them at this call.
    std::vector<const OptionField*> out;
    for (const OptionField& f : optionFields())
        if (auto* text = std::get_if<QString OptionInfo::*>(&f.member))
            if (!savableText(info_->*(*text))) out.push_back(&f);
    return out;
}

}  // namespace k72
