// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/msgbox.h"

#include <QMessageBox>
#include <QQueue>
#include <cstdio>

namespace platform {
namespace {
// Delivers a message by the first route that applies in msgBox: stderr when unattended, a queued
// answer, the unexpected handler, then a modal QMessageBox. The flag, queue, handler and record
// are function-local statics shared by the whole program.
QQueue<MsgResult>& answers() {
    static QQueue<MsgResult> q;
    return q;
}
bool& unattendedFlag() {
    static bool flag = false;
    return flag;
}
MsgBoxSeam::UnexpectedHandler& unexpected() {
    static MsgBoxSeam::UnexpectedHandler handler;
    return handler;
}
}  // namespace

void MsgBoxSeam::setUnexpectedHandler(UnexpectedHandler handler) { unexpected() = std::move(handler); }
void MsgBoxSeam::setNextAnswer(MsgResult answer) { answers().enqueue(answer); }
bool MsgBoxSeam::hasQueuedAnswers() { return !answers().isEmpty(); }
QList<ShownMessage>& MsgBoxSeam::shown() {
    static QList<ShownMessage> list;
    return list;
}
// The handler given to setUnexpectedHandler stays in place after a reset.
void MsgBoxSeam::reset() {
    unattendedFlag() = false;
    answers().clear();
    shown().clear();
}

void setUnattended(bool unattended) { unattendedFlag() = unattended; }
bool unattended() { return unattendedFlag(); }

MsgResult msgBox(QWidget* parent, const QString& text, MsgKind kind, const QString& title) {
    // Tested first, so in unattended mode queued answers stay queued and nothing is added to
    // shown().
    if (unattendedFlag()) {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), line.toUtf8().constData());
        std::fflush(stderr);
        // With nobody to ask, a question counts as No, although the dialog's default button is
        // Yes.
        return kind == MsgKind::YesNoQuestion ? MsgResult::No : MsgResult::Ok;
    }
    // Answers are used up one per message, oldest first, and are not matched to the kind: a queued
    // Yes is returned for an Ok message too.
    if (!answers().isEmpty()) {
        MsgBoxSeam::shown().append({text, title, kind});
        return answers().dequeue();
    }
    // Only reached with the queue empty; the handler's result is returned as it is, and the
    // message is not recorded in shown().
    if (unexpected()) return unexpected()({text, title, kind});
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
        case MsgKind::Ok:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgKind::OkError:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgKind::YesNoQuestion:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    const int r = box.exec();
    // Any result but Yes, such as closing the box with Escape, counts as No.
    if (kind == MsgKind::YesNoQuestion) return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    return MsgResult::Ok;
}

}  // namespace platform
