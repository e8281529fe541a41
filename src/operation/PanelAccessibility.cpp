// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/PanelAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace k72 {

namespace {

QAccessibleInterface* panelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("k72::GroupFrame"))
        if (auto* w = qobject_cast<GroupFrame*>(object)) return new QAccessibleWidget(w, QAccessible::Grouping);
    if (className == QLatin1String("k72::DisplayReporter"))
        if (auto* w = qobject_cast<DisplayReporter*>(object))
            return new QAccessibleWidget(w, QAccessible::Notification);
    return nullptr;
}

}  // namespace

void GroupFrame::installAccessible() {
    static const bool installed = (QAccessible::installFactory(panelInterface), true);
    Q_UNUSED(installed);
}

DisplayReporter::DisplayReporter(QWidget* panel) : QWidget(panel) {
    setObjectName(QStringLiteral("DisplayReporter"));
    GroupFrame::installAccessible();
    // One pixel in the panel's corner that draws nothing and takes no input or focus.
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DisplayReporter::report(const QString& text) {
    if (text.isEmpty()) return;
    // A notification is spoken when it is shown.
    hide();
    setAccessibleName(text);
    show();
}

}  // namespace k72
