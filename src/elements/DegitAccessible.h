// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technology reads of a digit element: its name (set by the
// window that places it, "運賃 3番") and the digits it shows as its value, with
// the element's unit ("190円"); nothing when it shows no digits.
#include <QAccessibleWidget>

class R_Degit;

namespace degit {

class DegitAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DegitAccessible(R_Degit* element);

    // Makes Qt ask this class for every digit element; once. The window that
    // names its elements (the display) installs it.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}  // shown, not entered
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

private:
    const R_Degit& element() const;
};

}  // namespace degit
