// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog: a modal window owned by the caller that shows a multi-line
// text, read-only, with an OK button.
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QRB4ResWidgets.h"
#include "platform/appinfo.h"
#include "platform/cp932.h"

namespace QRB4Res {

int32_t Call_dlg110(QWidget* owner, int32_t /*kind: callers pass 1, the only kind*/, const QByteArray& text) {
    QDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("dlg110"));
    dialog.setWindowTitle(platform::kAppTitle);
    dialog.setWindowModality(Qt::ApplicationModal);

    auto* view = new QPlainTextEdit(&dialog);
    view->setObjectName(QStringLiteral("text"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The callers' texts end lines with CR LF.
    QString shown = platform::fromCp932(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    view->setPlainText(shown);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    layout->addWidget(buttons);
    dialog.resize(420, 240);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace QRB4Res
