// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dlg100.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/QRB4ResWidgets.h"

namespace QRB4Res {
namespace {

// Lets the operator choose how numbers are displayed, and reports each choice while the dialog is
// open. The constructor builds the controls from the caller's values, then hands the dialog to the
// registered sample maker, which is held in one function-local static shared by all dialogs.
// Changes flow from the controls through emitChanged to settingsChanged, while Call_dlg100 returns
// the final values to its caller.
Dlg100SampleMaker& sampleMaker() {
    static Dlg100SampleMaker maker;
    return maker;
}

}  // namespace

// The index of a name is the mode's number: the constructor uses it as the button id, and
// zeroMode() returns that id. Reordering the list changes what a chosen mode means.
const QStringList& Dlg100::zeroModeNames() {
    static const QStringList names = {
        QStringLiteral("0 と空欄は表示しない（-1 はそのまま）"),
        QStringLiteral("0 と空欄は「0」と表示する（-1 はそのまま）"),
        QStringLiteral("-1 は「0」と表示し、0 は表示しない"),
        QStringLiteral("-1、0 と空欄はすべて「0」と表示する"),
    };
    return names;
}

Dlg100::Dlg100(QWidget* owner, int16_t keta, int16_t zeroMode, int16_t shift, int16_t fillZero)
    : QDialog(owner ? owner->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      keta_(keta),
      otherZeroMode_(zeroMode) {
    setWindowTitle(QStringLiteral("数字の表示設定"));
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);

    auto* modeBox = new QGroupBox(QStringLiteral("0・-1・空欄の表示"), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    zeroModes_ = new QButtonGroup(this);
    for (int m = 0; m < zeroModeNames().size(); ++m) {
        auto* b = new QRadioButton(zeroModeNames()[m], modeBox);
        zeroModes_->addButton(b, m);
        modeLayout->addWidget(b);
    }
    // A mode outside 0..3 (negative: values shown as they are) stays selected
    // as long as the operator picks no other.
    if (QAbstractButton* b = zeroModes_->button(zeroMode)) b->setChecked(true);
    layout->addWidget(modeBox);

    // At least one position keeps both ranges valid when keta is 0 or negative. With keta 4 the
    // shift runs 0..3, leaving one position for a digit, and the zero fill 0..4.
    const int positions = std::max<int>(keta, 1);
    auto* numbers = new QGroupBox(QStringLiteral("桁の設定（%1 桁）").arg(keta), this);
    auto* grid = new QVBoxLayout(numbers);
    auto addSpin = [&](const QString& caption, int max, int value) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption, numbers);
        auto* spin = new QSpinBox(numbers);
        spin->setRange(0, max);
        // An out-of-range value is replaced here, not preserved as an unknown zero mode is: with
        // keta 4 a shift of 7 becomes 3, and OK returns 3 even if the operator touched nothing.
        spin->setValue(std::clamp(value, 0, max));
        label->setBuddy(spin);
        row->addWidget(label, 1);
        row->addWidget(spin);
        grid->addLayout(row);
        return spin;
    };
    shift_ = addSpin(QStringLiteral("右に空ける桁数（シフト）(&S)"), positions - 1, shift);
    fillZero_ = addSpin(QStringLiteral("0 で埋める最小桁数（0 は埋めない）(&Z)"), positions, fillZero);
    layout->addWidget(numbers);

    auto* sampleBox = new QGroupBox(QStringLiteral("見本"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleArea_ = new QWidget(sampleBox);
    new QVBoxLayout(sampleArea_);
    sampleArea_->layout()->setContentsMargins(0, 0, 0, 0);
    sampleLayout->addWidget(sampleArea_);
    layout->addWidget(sampleBox);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    // Connected only after the initial values are set, so filling the controls emits no
    // settingsChanged. idClicked answers to clicks, not to setChecked, whereas valueChanged also
    // reports values set by code.
    connect(zeroModes_, &QButtonGroup::idClicked, this, [this] { emitChanged(); });
    connect(shift_, &QSpinBox::valueChanged, this, [this] { emitChanged(); });
    connect(fillZero_, &QSpinBox::valueChanged, this, [this] { emitChanged(); });

    // Runs last because the maker receives the dialog itself: by now the getters have their
    // controls and the signals are connected.
    if (sampleMaker()) sampleMaker()(*this, owner);
    // The frame is hidden when no maker is set or the maker added nothing to the area's layout.
    sampleBox->setVisible(!sampleArea_->layout()->isEmpty());
}

int16_t Dlg100::zeroMode() const {
    // checkedId() is -1 while no button is checked, so a dialog opened with mode -1 or 7 gives
    // that number back until a mode is picked.
    const int id = zeroModes_->checkedId();
    return id >= 0 ? int16_t(id) : otherZeroMode_;
}

int16_t Dlg100::shift() const { return int16_t(shift_->value()); }

int16_t Dlg100::fillZero() const { return int16_t(fillZero_->value()); }

QRadioButton* Dlg100::zeroModeButton(int mode) const { return qobject_cast<QRadioButton*>(zeroModes_->button(mode)); }

void Dlg100::emitChanged() { emit settingsChanged(zeroMode(), shift(), fillZero()); }

// Affects dialogs constructed afterwards; the constructor calls the maker just once.
void setDlg100SampleMaker(Dlg100SampleMaker maker) { sampleMaker() = std::move(maker); }

int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero) {
    Dlg100 dlg(owner, keta, zeroMode, shift, fillZero);
    // On cancel the three references keep their old values, though listeners to settingsChanged
    // may already have seen others.
    if (dlg.exec() != QDialog::Accepted) return 0;
    zeroMode = dlg.zeroMode();
    shift = dlg.shift();
    fillZero = dlg.fillZero();
    return 1;
}

}  // namespace QRB4Res
