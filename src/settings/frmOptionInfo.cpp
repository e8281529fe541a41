// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's controls bound to the options through the field table: each
// field to the control named there, shown from the options and written back
// into them at each change.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "platform/msgbox.h"
#include "settings/OptionFields.h"
#include "settings/frmOption.h"

using k72::OptionField;
using k72::OptionInfo;

namespace {

// An option button's value: -1 selected, 0 not. Clearing one leaves its group
// without a selection, which an exclusive group would refuse.
void setOptionValue(QRadioButton* b, int16_t value) {
    // Any value other than 0 selects, so 1 works like -1. Selecting in an exclusive group clears
    // the button chosen before.
    if (value != 0) {
        b->setChecked(true);
        return;
    }
    // A button that is already clear leaves its group untouched.
    if (!b->isChecked()) return;
    QButtonGroup* group = b->group();
    // The exclusive mode is lifted for this one call and put back at once, so that the operator's
    // next click again clears the other buttons. The group is read beforehand and may be nullptr.
    if (group) group->setExclusive(false);
    b->setChecked(false);
    if (group) group->setExclusive(true);
}

}  // namespace

// Looks the caption up by the name of the control, not by the name of the field. A text field
// whose control has no row in the table also gets an empty string, and would stand as a bare "・"
// in the message of warnUnsavableTexts, so a new text control needs a row here.
QString frmOption::textCaption(const OptionField& f) {
    struct Caption {
        const char* control;
        const char16_t* caption;
    };
    static const Caption kCaptions[] = {
        {"Text2(0)", u"運賃データのあるフォルダー"},
        {"Text2(1)", u"放送用データのあるフォルダー"},
        {"txtSelectPanel(0)", u"バックライトOFF時の画像"},
        {"txtSelectPanel(1)", u"ON1の画像"},
        {"txtSelectPanel(2)", u"ON2の画像"},
        {"txtSelectSound(0)", u"系統設定時のサウンド"},
        {"txtSelectSound(1)", u"リセット時のサウンド"},
        {"txtSelectSound(7)", u"送り・戻し時のサウンド"},
        {"txtSelectSound(8)", u"送り・戻し時のサウンド「1」の場合"},
        {"txtSelectSound(9)", u"送り・戻し時のサウンド「2」の場合"},
        {"txtSelectSound(10)", u"送り・戻し時のサウンド「3」の場合"},
        {"txtSelectSound(3)", u"放送前のサウンド"},
        {"txtSelectSound(4)", u"放送前のサウンド「1」の場合"},
        {"txtSelectSound(5)", u"放送前のサウンド「2」の場合"},
        {"txtSelectSound(6)", u"放送前のサウンド「3」の場合"},
        {"txtSeiriPlgDir", u"整理券プラグイン"},
        {"Label10", u"整理券の固定の日付"},
    };
    // Colours, checks, options and lists leave here, before the search.
    if (f.kind != k72::OptionKind::Text) return {};
    for (const Caption& c : kCaptions)
        if (qstrcmp(c.control, f.control) == 0) return QString::fromUtf16(c.caption);
    return {};
}

// Tells the operator and changes nothing: the texts stay in the options and in their boxes. With
// nothing to report no message appears.
void frmOption::warnUnsavableTexts() {
    const std::vector<const OptionField*> fields = settings_->unsavableTexts();
    if (fields.empty()) return;
    QString text = QStringLiteral(
        "次の項目に設定ファイルへ保存できない文字が含まれています。"
        "K72 を終了するまではそのまま使えますが、次回の起動時には読み込まれません。\r\n");
    for (const OptionField* f : fields) text += QStringLiteral("\r\n・") + textCaption(*f);
    platform::msgBox(this, text, platform::MsgKind::OkError, QStringLiteral("設定保存エラー"));
}

namespace {

// Whether control is of the kind that shows field f.
bool holdsField(const QWidget* control, const OptionField& f) {
    switch (f.kind) {
        case k72::OptionKind::Text:
            // A label counts as a text control because the fixed date is shown in Label10.
            return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QLabel*>(control);
        case k72::OptionKind::Color:
            // The unchecked cast to ColorButton in showField relies on this test.
            return qobject_cast<const ColorButton*>(control);
        case k72::OptionKind::Check:
            return qobject_cast<const QCheckBox*>(control);
        case k72::OptionKind::Option:
            return qobject_cast<const QRadioButton*>(control);
        case k72::OptionKind::List:
            return qobject_cast<const QComboBox*>(control);
    }
    return false;
}

// The one control of the dialog named for f and able to show it; nullptr for none.
QWidget* controlOf(const QWidget* dialog, const OptionField& f) {
    // The search goes down through all nested frames. Two controls of the same name give nullptr
    // rather than an arbitrary one of them, so a duplicated name shows up in bindingFaults.
    const QList<QWidget*> named = dialog->findChildren<QWidget*>(QLatin1String(f.control));
    return named.size() == 1 && holdsField(named.front(), f) ? named.front() : nullptr;
}

}  // namespace

// Repeats the lookup that bindControls uses instead of reading bound_, so it names the fields
// which that lookup leaves unbound.
QStringList frmOption::bindingFaults() const {
    QStringList faults;
    for (const OptionField& f : k72::optionFields())
        if (!controlOf(this, f))
            faults << QStringLiteral("%1: %2").arg(QLatin1String(f.name), QLatin1String(f.control));
    return faults;
}

void frmOption::bindControls() {
    // Each pair keeps the address of a table entry. showField compares these addresses, so it must
    // be given an entry of the same table; a copy would not be found.
    bound_.reserve(k72::optionFields().size());
    for (const OptionField& f : k72::optionFields())
        if (QWidget* control = controlOf(this, f)) bound_.emplace_back(&f, control);
    // The options into the controls, in the restore order, so that the
    // enabling rules follow as they do for a restore.
    for (const OptionField* f : k72::optionRestoreOrder()) showField(*f);
    // The signals are connected after the controls have been filled, so the filling above does not
    // write back into the options through storeControl.
    for (const auto& [f, control] : bound_) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        QWidget* c = control;
        auto store = [this, c] { storeControl(c); };
        if (auto* box = qobject_cast<QLineEdit*>(c))
            connect(box, &QLineEdit::textChanged, this, store);
        else if (auto* check = qobject_cast<QCheckBox*>(c)) {
            // stateChanged and not toggled: a step between grey and ticked leaves isChecked() true
            // and would raise no toggled.
            connect(check, &QCheckBox::stateChanged, this, store);
            // Once the operator clicks a box restored grey, it is a two-state box.
            connect(check, &QCheckBox::clicked, check, [check] { check->setTristate(false); });
        } else if (auto* o = qobject_cast<QRadioButton*>(c))
            connect(o, &QRadioButton::toggled, this, store);
        else if (auto* list = qobject_cast<QComboBox*>(c))
            connect(list, &QComboBox::currentIndexChanged, this, store);
        else if (auto* color = qobject_cast<ColorButton*>(c))
            connect(color, &ColorButton::colorValueChanged, this, store);
        // Label10, the fixed date, is written by the date picker.
    }
    // From here on a change from outside reaches its control through showField. If the control
    // showed something else, its signal then passes the value through storeControl back to store.
    settings_->showField = [this](const OptionField& f) { showField(f); };
    settings_->showDigitSample = [this] { refreshDigitPreview(); };
}

void frmOption::showField(const OptionField& f) {
    const auto it = std::find_if(bound_.begin(), bound_.end(), [&](const auto& b) { return b.first == &f; });
    if (it == bound_.end()) return;
    QWidget* control = it->second;
    const OptionInfo& info = settings_->info();
    // The type of the member pointer picks the branch: QString for texts, uint32_t for colours,
    // int16_t for checks, options and lists.
    if (auto* text = std::get_if<QString OptionInfo::*>(&f.member)) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setText(info.*(*text));
        else if (auto* caption = qobject_cast<QLabel*>(control))
            caption->setText(info.*(*text));
    } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&f.member)) {
        static_cast<ColorButton*>(control)->setColorValue(info.*(*color));
    } else {
        // For a list the value is the index of the entry, and -1 leaves it without a choice.
        const int16_t value = info.*std::get<int16_t OptionInfo::*>(f.member);
        if (auto* box = qobject_cast<QCheckBox*>(control))
            options::setCheckValue(box, value);
        else if (auto* o = qobject_cast<QRadioButton*>(control))
            setOptionValue(o, value);
        else if (auto* c = qobject_cast<QComboBox*>(control))
            c->setCurrentIndex(value);
    }
}

void frmOption::storeControl(QWidget* control) {
    const auto it = std::find_if(bound_.begin(), bound_.end(), [&](const auto& b) { return b.second == control; });
    if (it == bound_.end()) return;
    const OptionField& f = *it->first;
    if (auto* box = qobject_cast<QLineEdit*>(control))
        settings_->store(f, box->text());
    else if (auto* caption = qobject_cast<QLabel*>(control))
        settings_->store(f, caption->text());
    else if (auto* color = qobject_cast<ColorButton*>(control))
        settings_->store(f, color->colorValue());
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        settings_->store(f, options::checkValue(check));
    else if (auto* o = qobject_cast<QRadioButton*>(control))
        settings_->store(f, int16_t(o->isChecked() ? -1 : 0));
    else if (auto* c = qobject_cast<QComboBox*>(control))
        settings_->store(f, int16_t(c->currentIndex()));
}
