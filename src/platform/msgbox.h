#pragma once
// Message boxes in the fixed kinds the program uses, behind one seam: tests
// queue answers in advance and read back what would have been shown.
#include <QList>
#include <QString>

#include "platform/appinfo.h"

class QWidget;

namespace platform {

enum class MsgKind {
    Ok,           // OK button, no icon
    OkError,      // OK button, error icon
    YesNoQuestion // Yes and No buttons, question icon
};

enum class MsgResult { Ok, Yes, No };

// Shows a modal message box and returns the button pressed.
MsgResult msgBox(QWidget* parent, const QString& text, MsgKind kind = MsgKind::Ok,
                 const QString& title = kAppTitle);

struct ShownMessage {
    QString text;
    QString title;
    MsgKind kind;
};

// Test seam. While answers are queued, msgBox shows nothing, records the box
// and returns the next answer. Without a queued answer a real box is shown.
class MsgBoxSeam {
public:
    static void setNextAnswer(MsgResult answer);
    static bool hasQueuedAnswers();
    static QList<ShownMessage>& shown();
    static void reset();
};

}  // namespace platform
