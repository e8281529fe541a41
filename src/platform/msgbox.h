// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes in the fixed kinds the program uses, behind one seam: tests
// queue answers in advance and read back what would have been shown.
#include <QList>
#include <QString>
#include <functional>

#include "platform/appinfo.h"

class QWidget;

namespace platform {

enum class MsgKind {
    Ok,            // OK button, no icon
    OkError,       // OK button, error icon
    YesNoQuestion  // Yes and No buttons, question icon
};

enum class MsgResult { Ok, Yes, No };

// Shows a modal message box and returns the button pressed.
MsgResult msgBox(QWidget* parent, const QString& text, MsgKind kind = MsgKind::Ok, const QString& title = kAppTitle);

// Whether someone may be there to answer a box. Once the program ends at a
// signal or at the desktop session's end nobody may be: msgBox then shows
// nothing, writes the box's title and text to standard error and returns the
// answer that changes nothing (OK; No to a question).
void setUnattended(bool unattended);
bool unattended();

struct ShownMessage {
    QString text;
    QString title;
    MsgKind kind;
};

// Test seam. While answers are queued, msgBox shows nothing, records the box
// and returns the next answer. Without a queued answer the unexpected-box
// handler answers when one is set (tests fail there instead of blocking on a
// modal box); otherwise a real box is shown.
class MsgBoxSeam {
public:
    using UnexpectedHandler = std::function<MsgResult(const ShownMessage&)>;
    static void setUnexpectedHandler(UnexpectedHandler handler);
    static void setNextAnswer(MsgResult answer);
    static bool hasQueuedAnswers();
    static QList<ShownMessage>& shown();
    static void reset();
};

}  // namespace platform
