// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operation panel for assistive technology. Its frames of controls are groups, not
// windows: Qt reports a plain QFrame with the role of a frame, which a screen reader
// (Orca) takes for an inactive window and so stays silent for every control inside.
// And what the display shows after a route setting or a step is told as a notification
// of the panel, which a screen reader speaks wherever the focus is (Orca speaks no other
// news of an object it does not follow, and Qt's news of a changed name or description
// carries no text it can speak).
#include <QFrame>
#include <QString>
#include <QWidget>

namespace k72 {

// A frame of the panel that holds controls: read as a group with its accessible name.
class GroupFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    // Makes Qt ask for the group's and the notice's interfaces; once.
    static void installAccessible();
};

// The panel's notice of what the display shows: an invisible point of the panel, read as
// a notification named by the last report, shown anew for each.
class DisplayReporter : public QWidget {
    Q_OBJECT
public:
    explicit DisplayReporter(QWidget* panel);
    // Tells the text (nothing when it is empty).
    void report(const QString& text);
};

}  // namespace k72
