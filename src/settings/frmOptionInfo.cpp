// The options share of the settings record and the dialog's controls, bound
// through the field table: each field to the control named there.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "settings/OptionFields.h"
#include "settings/frmOption.h"

using k72::OptionInfo;

namespace {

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

// The control a field is shown in, by its name.
QWidget* controlOf(const frmOption& d, const k72::OptionField& f) {
    return d.findChild<QWidget*>(QLatin1String(f.control));
}

}  // namespace

void frmOption::GetOptionInfo(OptionInfo& info) const {
    for (const k72::OptionField& f : k72::optionFields()) {
        QWidget* control = controlOf(*this, f);
        if (auto* text = std::get_if<QString OptionInfo::*>(&f.member)) {
            if (auto* box = qobject_cast<QLineEdit*>(control))
                info.*(*text) = box->text();
            else if (auto* caption = qobject_cast<QLabel*>(control))
                info.*(*text) = caption->text();
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&f.member)) {
            info.*(*color) = static_cast<ColorButton*>(control)->colorValue();
        } else {
            int16_t& value = info.*std::get<int16_t OptionInfo::*>(f.member);
            if (auto* box = qobject_cast<QCheckBox*>(control))
                value = options::checkValue(box);
            else if (auto* o = qobject_cast<QRadioButton*>(control))
                value = o->isChecked() ? -1 : 0;
            else if (auto* c = qobject_cast<QComboBox*>(control))
                value = int16_t(c->currentIndex());
        }
    }
}

frmOption::RestoreError frmOption::SetOptionInfo(const OptionInfo& info) {
    auto invalid = [](const k72::OptionField& f) {
        return RestoreError{kInvalidValue, QStringLiteral("プロパティの値が不正です。(%1)").arg(QLatin1String(f.control))};
    };
    auto afterStep = [this](int step) {
        if (step == k72::kBacklightAfterStep && backlightHook) backlightHook();
        if (step == k72::kDigitSampleAfterStep) refreshDigitPreview();
    };
    int step = k72::optionRestoreOrder().front()->restore / 100;
    for (const k72::OptionField* field : k72::optionRestoreOrder()) {
        const k72::OptionField& f = *field;
        QWidget* control = controlOf(*this, f);
        for (; step < f.restore / 100; ++step) afterStep(step);
        if (auto* text = std::get_if<QString OptionInfo::*>(&f.member)) {
            if (auto* box = qobject_cast<QLineEdit*>(control))
                box->setText(info.*(*text));
            else if (auto* caption = qobject_cast<QLabel*>(control))
                caption->setText(info.*(*text));
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&f.member)) {
            static_cast<ColorButton*>(control)->setColorValue(info.*(*color));
        } else {
            const int16_t value = info.*std::get<int16_t OptionInfo::*>(f.member);
            if (auto* box = qobject_cast<QCheckBox*>(control)) {
                if (!options::setCheckValue(box, value)) return invalid(f);
            } else if (auto* o = qobject_cast<QRadioButton*>(control)) {
                setOptionValue(o, value);
            } else if (auto* c = qobject_cast<QComboBox*>(control)) {
                if (value < -1 || value >= c->count()) return invalid(f);
                c->setCurrentIndex(value);
            }
        }
    }
    if (loadPluginHook) loadPluginHook(txtSeiriPlgDir->text());
    return {};
}
