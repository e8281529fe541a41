// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/DegitAccessible.h"

#include "elements/R_Degit.h"

namespace degit {
namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("R_Degit"))
        if (auto* element = qobject_cast<R_Degit*>(object)) return new DegitAccessible(element);
    return nullptr;
}

}  // namespace

DegitAccessible::DegitAccessible(R_Degit* element) : QAccessibleWidget(element, QAccessible::StaticText) {}

void DegitAccessible::install() {
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
}

const R_Degit& DegitAccessible::element() const { return *static_cast<const R_Degit*>(widget()); }

QString DegitAccessible::text(QAccessible::Text t) const {
    // The fare with its unit as the value's text and as the description: the value a
    // screen reader is handed is a bare number, the description it reads out.
    if (t == QAccessible::Value || t == QAccessible::Description) return element().accessibleValueText();
    return QAccessibleWidget::text(t);
}

void* DegitAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant DegitAccessible::currentValue() const { return element().accessibleValue(); }

}  // namespace degit
