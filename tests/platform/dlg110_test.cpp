// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/QRB4ResWidgets.h"
#include "platform/appinfo.h"
#include "platform/cp932.h"

namespace {

// Opens the text dialog with CP932 bytes and checks its look, its text and its return value: 1 for
// OK, 0 for Escape. Call_dlg110 blocks, so inspectThen queues a zero timer first; the dialog's own
// event loop fires it, the lambda copies the dialog's state into a SeenDialog and then closes the
// dialog. The tests read that record after the call has returned.
struct SeenDialog {
    bool found = false;
    QString title;
    QWidget* parent = nullptr;
    bool modal = false;
    QString text;
    bool readOnly = false;
};

// Inspects the modal dialog once it is up, then answers it with answer().
void inspectThen(SeenDialog& seen, std::function<void(QDialog*)> answer) {
    // The record is captured by reference and must live until the timer has fired; the answer is
    // copied, since the caller's temporary is gone by then.
    QTimer::singleShot(0, [&seen, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a modal dialog found stays false, which the tests assert before they trust the
        // other fields.
        if (!dialog) return;
        seen.found = true;
        seen.title = dialog->windowTitle();
        seen.parent = dialog->parentWidget();
        seen.modal = dialog->isModal();
        if (auto* view = dialog->findChild<QPlainTextEdit*>()) {
            seen.text = view->toPlainText();
            seen.readOnly = view->isReadOnly();
        }
        answer(dialog);
    });
}

TEST(TextDialog, ShowsDecodedTextOwnedByCallerUntilOk) {
    QWidget owner;
    owner.show();
    const QString text =
        QStringLiteral("機種：K72\r\nバージョン：4.0.0  ServiceRelease 1\r\n\r\n作成：K72 開発グループ\r\n");
    SeenDialog seen;
    inspectThen(seen, [](QDialog* dialog) {
        QPushButton* ok = nullptr;
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("OK"))) ok = b;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(QRB4Res::Call_dlg110(&owner, 1, platform::toCp932(text)), 1);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, platform::kAppTitle);
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.readOnly);
    // QPlainTextEdit hands its text back with single newlines, so the CR LF pairs passed in come
    // out as \n.
    EXPECT_EQ(seen.text, QStringLiteral("機種：K72\nバージョン：4.0.0  ServiceRelease 1\n\n作成：K72 開発グループ\n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TextDialog, DamagedBytesAndEscapeDoNotHarm) {
    // A lone lead byte at the end decodes to a replacement character.
    SeenDialog seen;
    inspectThen(seen, [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // The explicit length of 4 counts the three letters and the lead byte, without the literal's
    // terminating zero.
    EXPECT_EQ(QRB4Res::Call_dlg110(nullptr, 1, QByteArray("abc\x82", 4)), 0);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, QStringLiteral("abc\uFFFD"));
}

}  // namespace
