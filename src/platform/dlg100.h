// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The digit settings dialog behind QRB4Res::Call_dlg100: how 0, -1 and the
// empty value show (ZeroMode), Shift and FillZero of a digit element. The
// digit element library supplies the live sample through setDlg100SampleMaker,
// so this library needs no drawing of its own.
#include <QDialog>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QDialogButtonBox;
class QRadioButton;
class QSpinBox;

namespace QRB4Res {

class Dlg100 : public QDialog {
    Q_OBJECT
public:
    // The four ZeroMode choices, in mode order.
    static const QStringList& zeroModeNames();

    Dlg100(QWidget* owner, int16_t keta, int16_t zeroMode, int16_t shift, int16_t fillZero);

    int16_t keta() const { return keta_; }
    int16_t zeroMode() const;
    int16_t shift() const;
    int16_t fillZero() const;

    // The controls, for the sample maker and for tests.
    QRadioButton* zeroModeButton(int mode) const;
    QSpinBox* shiftBox() const { return shift_; }
    QSpinBox* fillZeroBox() const { return fillZero_; }
    QDialogButtonBox* buttons() const { return buttons_; }
    // An empty area (with a layout) where the sample maker puts its sample.
    QWidget* sampleArea() const { return sampleArea_; }

signals:
    // Any of the three values changed in the controls.
    void settingsChanged(int16_t zeroMode, int16_t shift, int16_t fillZero);

private:
    void emitChanged();

    int16_t keta_;
    int16_t otherZeroMode_;  // a passed-in mode outside 0..3, kept unless another is chosen
    QButtonGroup* zeroModes_;
    QSpinBox* shift_;
    QSpinBox* fillZero_;
    QWidget* sampleArea_;
    QDialogButtonBox* buttons_;
};

// Fills dlg.sampleArea() with a live sample and follows settingsChanged.
// owner is the widget given to Call_dlg100 (the element itself).
using Dlg100SampleMaker = std::function<void(Dlg100& dlg, QWidget* owner)>;
void setDlg100SampleMaker(Dlg100SampleMaker maker);

}  // namespace QRB4Res
