// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/PanelKeys.h"

namespace k72 {
namespace {

// The bindings are built on the first call of panelKeyBindings and shared from then on, so the
// shortcuts and the tooltip hints that read them cannot disagree. withKeyHint joins such a hint to
// a button's tooltip.
QList<PanelKeyBinding> makeBindings() {
    QList<PanelKeyBinding> out;
    // Qt numbers its digit keys consecutively, so d = 7 gives Key_7.
    for (int d = 0; d <= 9; ++d)
        out.append({PanelKey::Digit, d, {QKeyCombination(Qt::Key(Qt::Key_0 + d))}, QStringLiteral("キー: %1").arg(d)});
    out.append({PanelKey::Route, -1, {QKeyCombination(Qt::Key_S)}, QStringLiteral("キー: S")});
    out.append({PanelKey::Section, -1, {QKeyCombination(Qt::Key_K)}, QStringLiteral("キー: K")});
    // Return is the main key; Enter on the number pad arrives with the keypad modifier, so its
    // combination must include it.
    out.append({PanelKey::Reset,
                -1,
                {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)},
                QStringLiteral("キー: Enter")});
    out.append({PanelKey::Forward,
                -1,
                {QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_PageDown)},
                QStringLiteral("キー: → / PageDown")});
    out.append({PanelKey::Back,
                -1,
                {QKeyCombination(Qt::Key_Left), QKeyCombination(Qt::Key_PageUp)},
                QStringLiteral("キー: ← / PageUp")});
    out.append({PanelKey::LateNight, -1, {QKeyCombination(Qt::Key_N)}, QStringLiteral("キー: N")});
    out.append({PanelKey::Clear, -1, {QKeyCombination(Qt::Key_C)}, QStringLiteral("キー: C")});
    return out;
}

}  // namespace

const QList<PanelKeyBinding>& panelKeyBindings() {
    static const QList<PanelKeyBinding> bindings = makeBindings();
    return bindings;
}

QString withKeyHint(const QString& tooltip, const QString& hint) {
    if (tooltip.isEmpty()) return hint;
    // Adding the same hint again leaves the tooltip as it is.
    if (tooltip.endsWith(hint)) return tooltip;  // appended once
    return tooltip + QLatin1Char('\n') + hint;
}

}  // namespace k72
