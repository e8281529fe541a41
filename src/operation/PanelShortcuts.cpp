// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/PanelShortcuts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QShortcut>

#include "operation/PanelButton.h"
#include "operation/PanelKeys.h"
#include "operation/frmCtl.h"

namespace k72 {

// The button is looked up when a key is pressed, not when the shortcuts are installed. Each
// shortcut keeps only its action and digit and asks panelKeyButton for the target, so a change of
// EntryMode or of the focus counts from the next key press. Where the lookup gives no button, the
// key does nothing.
QAbstractButton* panelKeyButton(frmCtl& panel, PanelKey action, int digit) {
    const bool keypad = panel.EntryMode == 0;
    switch (action) {
        case PanelKey::Digit:
            // The range is tested before the digit is used as an index; other actions carry -1.
            return keypad && digit >= 0 && digit <= 9 ? panel.CommandButton1[digit] : nullptr;
        case PanelKey::Route:
            return keypad ? panel.CommandButton1[10] : nullptr;
        case PanelKey::Section:
            return keypad ? panel.CommandButton1[11] : nullptr;
        case PanelKey::Reset:
            // Enter in a focused list box chooses its entry (the company list): not also "リセット".
            if (qobject_cast<QComboBox*>(panel.focusWidget())) return nullptr;
            // With the keypad in front (EntryMode 0) this is Command1[1], otherwise Command1[0].
            return panel.Command1[keypad ? 1 : 0];
        case PanelKey::Forward:
            return panel.Command2[1];
        case PanelKey::Back:
            return panel.Command2[0];
        case PanelKey::LateNight:
            return panel.Check2;
        case PanelKey::Clear:
            return panel.Check1;
    }
    return nullptr;
}

// Call this once per panel, after its buttons are created: a second set of shortcuts on the same
// keys would make them ambiguous, and Qt then does not emit activated.
void installPanelKeys(frmCtl& panel) {
    for (const PanelKeyBinding& b : panelKeyBindings()) {
        for (const QKeyCombination& key : b.keys) {
            // The panel owns the shortcut, so the reference its handler captures lasts as long as
            // the shortcut does.
            auto* shortcut = new QShortcut(QKeySequence(key), &panel);
            shortcut->setContext(Qt::WindowShortcut);
            shortcut->setAutoRepeat(false);  // one press, one click
            QObject::connect(shortcut, &QShortcut::activated, &panel, [&panel, action = b.action, digit = b.digit] {
                // A disabled button (or one in a disabled frame) ignores the click.
                if (QAbstractButton* button = panelKeyButton(panel, action, digit)) button->click();
            });
        }
        // Every button the key can press shows it; both "リセット" buttons show Enter.
        QList<QAbstractButton*> buttons;
        // The entry frames' buttons are named directly, because panelKeyButton would leave out
        // those of the frame not in front at this moment.
        if (b.action == PanelKey::Reset)
            buttons = {panel.Command1[0], panel.Command1[1]};
        else if (b.action == PanelKey::Digit)
            buttons = {panel.CommandButton1[b.digit]};
        else if (b.action == PanelKey::Route)
            buttons = {panel.CommandButton1[10]};
        else if (b.action == PanelKey::Section)
            buttons = {panel.CommandButton1[11]};
        else
            buttons = {panelKeyButton(panel, b.action, b.digit)};
        for (QAbstractButton* button : buttons)
            if (button) button->setToolTip(withKeyHint(button->toolTip(), b.hint));
    }
}

}  // namespace k72
