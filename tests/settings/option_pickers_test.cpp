// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include "elements/R_Degit.h"
#include "platform/color.h"
#include "platform/pickers.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

namespace {

using QRB4Res::PickerKind;
using QRB4Res::PickerSeam;

// Drives the option dialog's picker buttons by queuing answers in PickerSeam, clicking a button,
// then checking the control it fills and the recorded call. The seam's answers and calls are
// static state that outlives a test, so they are reset before and after each one. A test queues
// its answer before the click that uses it, and an empty path or nullopt stands for a cancelled
// picker. Tests that look at calls() by index depend on when the last reset happened.
class OptionPickers : public ::testing::Test {
protected:
    void SetUp() override { PickerSeam::reset(); }
    void TearDown() override {
        // Checked before the reset, which would throw away the leftover answers this looks for.
        EXPECT_FALSE(PickerSeam::hasQueuedAnswers()) << "an answer was not asked for";
        PickerSeam::reset();
    }
    const QRB4Res::PickerCall& onlyCall() const {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot stand in
        // a function that returns a value.
        EXPECT_EQ(PickerSeam::calls().size(), 1);
        return PickerSeam::calls().front();
    }
    frmOption dlg;
};

TEST_F(OptionPickers, FileButtonsFillTheirBoxAndACancelChangesNothing) {
    struct Case {
        QPushButton* button;
        QLineEdit* box;
        const char16_t* title;
        QStringList masks;
    };
    dlg.Option3[1]->setChecked(true);  // the panel-picture frames can be used
    std::vector<Case> cases;
    // Index 2 is left out: the sound boxes are numbered 0, 1 and 3 to 10, as in
    // OptionSettings::soundFile.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        cases.push_back({dlg.cmdSelectSound[i], dlg.txtSelectSound[i], u"サウンドの選択", {"*.wav", "*.mid"}});
    for (int i = 0; i < 3; ++i)
        cases.push_back({dlg.Command6[i], dlg.txtSelectPanel[i], u"パネル画像の選択", {"*.bmp", "*.gif", "*.jpg"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // Drops the calls of the case before, so that this case's two clicks are calls 0 and 1.
        PickerSeam::reset();
        c.box->setText(QStringLiteral("before"));
        // The cancel comes first, while the box holds a known text; after the second click it
        // could not be told from a picker that did nothing.
        PickerSeam::answerPath(QString());
        c.button->click();
        EXPECT_EQ(c.box->text(), QStringLiteral("before"));
        PickerSeam::answerPath(QStringLiteral("/home/op/音.wav"));
        c.button->click();
        EXPECT_EQ(c.box->text(), QStringLiteral("/home/op/音.wav"));
        // An ASSERT, since the next line indexes the second call.
        ASSERT_EQ(PickerSeam::calls().size(), 2);
        const QRB4Res::PickerCall& call = PickerSeam::calls()[1];
        EXPECT_EQ(call.kind, PickerKind::File);
        EXPECT_EQ(call.owner, &dlg);
        EXPECT_EQ(call.title, QString::fromUtf16(c.title));
        QStringList masks;
        for (const auto& t : call.fileTypes) masks << t.masks;
        EXPECT_EQ(masks, c.masks);
    }
    // The loop resets at its start, not its end, so the calls still here are those of the last
    // case, the third picture button.
    EXPECT_EQ(PickerSeam::calls()[1].fileTypes[0].label, QStringLiteral("ビットマップ(*.bmp)"));
}

TEST_F(OptionPickers, FolderButtonsFillTheirFolderBox) {
    for (int i = 0; i < 2; ++i) {
        PickerSeam::reset();
        dlg.Text2[i]->setText(QStringLiteral("old"));
        PickerSeam::answerPath(QString());
        dlg.Command3[i]->click();
        EXPECT_EQ(dlg.Text2[i]->text(), QStringLiteral("old"));
        PickerSeam::answerPath(QStringLiteral("/data/運賃"));
        dlg.Command3[i]->click();
        EXPECT_EQ(dlg.Text2[i]->text(), QStringLiteral("/data/運賃"));
        EXPECT_EQ(PickerSeam::calls()[1].kind, PickerKind::Folder);
        EXPECT_EQ(PickerSeam::calls()[1].title, QStringLiteral("フォルダーを選択してください"));
    }
}

TEST_F(OptionPickers, ColourButtonsStartAtTheirFaceAndShareTheCustomColours) {
    // A reference to the record itself, so the clicks below show through it. It is cleared first
    // because the count in slot 0 must start from zero.
    auto& custom = mdlIniIoEx::Record().customColors;
    custom = {};
    custom[16] = 0xAB;
    for (ColorButton* b : {dlg.Command5[0], dlg.Command5[2], dlg.Command9[1], dlg.Command8[2]}) {
        SCOPED_TRACE(b->objectName().toStdString());
        PickerSeam::reset();
        // Read before the click, which replaces the face with the answer.
        const uint32_t before = platform::toBgr(b->backColor());
        // The callback edits the table the picker was given. Four buttons each add 1 to slot 0, so
        // it ends at 4 only if each edit is stored and handed on to the next button; slot 16 must
        // come through untouched.
        PickerSeam::answerColor(0x0000FF, [](QRB4Res::CustomColorTable& t) { t[0] += 1; });
        b->click();
        EXPECT_EQ(onlyCall().startColor, before);
        EXPECT_EQ(onlyCall().owner, &dlg);
        EXPECT_EQ(platform::toBgr(b->backColor()), 0x0000FFu);
    }
    EXPECT_EQ(custom[0], 4u);
    EXPECT_EQ(custom[16], 0xABu);
    // Cancelled: the face stays.
    PickerSeam::answerColor(std::nullopt);
    dlg.Command9[0]->click();
    EXPECT_EQ(platform::toBgr(dlg.Command9[0]->backColor()), 0x808080u);
}

TEST_F(OptionPickers, DigitColourButtonsRefreshTheSampleEvenWhenCancelled) {
    dlg.Command8[0]->setBackColor(platform::fromBgr(0x111111));
    dlg.Command8[1]->setBackColor(platform::fromBgr(0x222222));
    // Setting a button's face does not itself repaint the sample. Without this check the
    // expectations after the click could hold before it.
    ASSERT_NE(dlg.R_Degit1->BackColor(), 0x111111u);
    PickerSeam::answerColor(std::nullopt);
    dlg.Command8[1]->click();
    EXPECT_EQ(dlg.R_Degit1->BackColor(), 0x111111u);
    EXPECT_EQ(dlg.R_Degit1->BaseForeColor(), 0x222222u);
    // Command8[2] has not been changed yet, so this is the lit colour the dialog started with.
    EXPECT_EQ(dlg.R_Degit1->DegitForeColor(), 0x72D2F8u);
    PickerSeam::answerColor(0x00FF00);
    dlg.Command8[2]->click();
    EXPECT_EQ(dlg.R_Degit1->DegitForeColor(), 0x00FF00u);
}

TEST_F(OptionPickers, DateButtonWritesTheChosenDate) {
    dlg.chkUseSeiriPrev->setChecked(true);  // the date frame can be used
    // The starting text is read from the label rather than computed, so the test does not depend
    // on the day it runs.
    const QString today = dlg.Label10->text();
    PickerSeam::answerDate(std::nullopt);
    dlg.Command7->click();
    EXPECT_EQ(dlg.Label10->text(), today);
    PickerSeam::answerDate(QDate(2008, 1, 9));
    dlg.Command7->click();
    // Month and day are padded to two digits: 1 and 9 become 01 and 09.
    EXPECT_EQ(dlg.Label10->text(), QStringLiteral("2008/01/09"));
    // The year is written without leading zeros.
    PickerSeam::answerDate(QDate(999, 12, 31));
    dlg.Command7->click();
    EXPECT_EQ(dlg.Label10->text(), QStringLiteral("999/12/31"));
    EXPECT_EQ(PickerSeam::calls()[0].kind, PickerKind::Date);
}

TEST_F(OptionPickers, OpenFolderHandsOnlyAnExistingFolderToTheFileManager) {
    testsupport::TempDir dir;
    QList<QUrl> opened;
    // Records the URL in place of a file manager. It holds opened by reference and dlg outlives
    // that list, so no folder button may be clicked after the test body.
    dlg.openFolderHook = [&](const QUrl& url) { opened << url; };
    const QString file = dir.write(QStringLiteral("run.sh"), "#!/bin/sh\n");
    // In turn: an empty box, a path that does not exist, a file that does, a command line and a
    // web address.
    for (const QString& text : {QString(), dir.path() + "/missing", file, QStringLiteral("xdg-open /etc"),
                                QStringLiteral("http://example.com/")}) {
        dlg.Text2[0]->setText(text);
        dlg.Command10[0]->click();
    }
    EXPECT_TRUE(opened.isEmpty());
    dlg.Text2[1]->setText(dir.path());
    dlg.Command10[1]->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    // Compared as QDir, so a trailing slash in one of the paths makes no difference.
    EXPECT_EQ(QDir(opened[0].toLocalFile()), QDir(dir.path()));
}

}  // namespace
