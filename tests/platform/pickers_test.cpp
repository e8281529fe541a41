// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include "platform/QRB4ResWidgets.h"
#include "platform/color.h"
#include "platform/cp932.h"
#include "platform/pickers.h"
#include "testsupport.h"

namespace {

using namespace QRB4Res;

// Runs answer on the picker once it is up.
template <class Dialog>
void whenShown(QWidget* expectedOwner, std::function<void(Dialog*)> answer, bool* seen) {
    // Captured by value, because this function returns before the timer fires inside the picker's
    // event loop. The flag behind seen must still exist then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        *seen = dialog->parentWidget() == expectedOwner && dialog->isModal();
        answer(dialog);
    });
}

// The owner is shown and the seam reset before each test, so no answer queued earlier can replace
// a real dialog.
class Pickers : public ::testing::Test {
protected:
    void SetUp() override {
        PickerSeam::reset();
        owner.show();
    }
    QWidget owner;
    bool seen = false;
};

TEST_F(Pickers, FilePickerReturnsTheChosenFileOrEmpty) {
    testsupport::TempDir dir;
    const QString file = dir.write(QStringLiteral("鳴る.wav"), "RIFF");
    const QByteArray filter = buildFileFilter({{"Waveサウンド(*.wav)", "*.wav"}});
    whenShown<QFileDialog>(
        &owner,
        [&](QFileDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("サウンドの選択"));
            EXPECT_EQ(d->nameFilters(), QStringList(QStringLiteral("Waveサウンド(*.wav)")));
            d->selectFile(file);
            // QFileDialog declares accept() protected; through the public QDialog slot the same
            // override runs.
            static_cast<QDialog*>(d)->accept();
        },
        &seen);
    EXPECT_EQ(Qr3FileDlg(&owner, 0, filter, QString(), QStringLiteral("サウンドの選択")), file);
    EXPECT_TRUE(seen);

    // Cleared so that the second check cannot pass on the first dialog's result.
    seen = false;
    whenShown<QFileDialog>(
        &owner, [](QFileDialog* d) { d->reject(); }, &seen);
    EXPECT_EQ(Qr3FileDlg(&owner, 0, filter, QString(), QStringLiteral("t")), QString());
    EXPECT_TRUE(seen);
}

TEST_F(Pickers, FolderPickerReturnsTheChosenFolderOrEmpty) {
    testsupport::TempDir dir;
    whenShown<QFileDialog>(
        &owner,
        [&](QFileDialog* d) {
            EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
            d->setDirectory(dir.path());
            d->selectFile(dir.path());
            static_cast<QDialog*>(d)->accept();
        },
        &seen);
    // Compared as QDir, so a different spelling of the same folder, such as a trailing slash, does
    // not matter.
    EXPECT_EQ(QDir(Qr3FolderDlg(&owner, QStringLiteral("フォルダーを選択してください"))), QDir(dir.path()));
    EXPECT_TRUE(seen);
    whenShown<QFileDialog>(
        &owner, [](QFileDialog* d) { d->reject(); }, &seen);
    EXPECT_EQ(Qr3FolderDlg(&owner, QStringLiteral("t")), QString());
}

TEST_F(Pickers, ColorPickerTakesTheColourAndSixteenCustomColoursInAndOut) {
    CustomColorTable table{};
    // Seventeen entries although Qt's dialog is given sixteen: the last one, 0x010203 * 17 =
    // 0x112233, must come through untouched.
    for (int i = 0; i < 17; ++i) table[i] = 0x010203u * uint32_t(i + 1);
    table[5] = 0x80000005u;  // a system colour and a value with a high byte: kept while untouched
    table[6] = 0xFF123456u;
    uint32_t color = 0x72D2F8;
    whenShown<QColorDialog>(
        &owner,
        [](QColorDialog* d) {
            EXPECT_EQ(platform::toBgr(d->currentColor()), 0x72D2F8u);
            EXPECT_EQ(platform::toBgr(QColorDialog::customColor(3)), 0x010203u * 4);
            // Custom colours are static in QColorDialog, shared by all its instances, so the table
            // has to be filled in before the dialog and read back after it.
            QColorDialog::setCustomColor(3, platform::fromBgr(0x123456));
            d->setCurrentColor(platform::fromBgr(0x00FF80));
            d->accept();
        },
        &seen);
    EXPECT_EQ(Qr3ChooseColor(&owner, color, table), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(color, 0x00FF80u);
    EXPECT_EQ(table[3], 0x123456u);
    // The high bytes of entries 5 and 6 would be lost on a round trip through QColor, so only
    // entries changed in the dialog may be written back.
    EXPECT_EQ(table[5], 0x80000005u);
    EXPECT_EQ(table[6], 0xFF123456u);
    EXPECT_EQ(table[15], 0x010203u * 16);
    EXPECT_EQ(table[16], 0x010203u * 17);

    // Cancelled: no colour, but the custom colours the operator made stay.
    whenShown<QColorDialog>(
        &owner,
        [](QColorDialog* d) {
            QColorDialog::setCustomColor(0, platform::fromBgr(0xABCDEF));
            d->setCurrentColor(Qt::red);
            d->reject();
        },
        &seen);
    // The two outputs part ways on a cancel: the chosen colour keeps its value, while the edited
    // custom colour is stored.
    EXPECT_EQ(Qr3ChooseColor(&owner, color, table), 0);
    EXPECT_EQ(color, 0x00FF80u);
    EXPECT_EQ(table[0], 0xABCDEFu);
}

TEST_F(Pickers, DatePickerFillsYearMonthAndDay) {
    Dlg111Date date;
    whenShown<QDialog>(
        &owner,
        [](QDialog* d) {
            auto* calendar = d->findChild<QCalendarWidget*>();
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
            calendar->setSelectedDate(QDate(2008, 1, 9));
            d->accept();
        },
        &seen);
    EXPECT_NE(Call_dlg111(&owner, date), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(date.Year, 2008);
    EXPECT_EQ(date.Month, 1);
    EXPECT_EQ(date.Day, 9);
    EXPECT_EQ(date.DayOfWeek, 3);  // a Wednesday

    Dlg111Date untouched;
    // A marker value that shows a cancelled picker leaves the structure alone.
    untouched.Year = 7;
    whenShown<QDialog>(
        &owner, [](QDialog* d) { d->reject(); }, &seen);
    EXPECT_EQ(Call_dlg111(&owner, untouched), 0);
    EXPECT_EQ(untouched.Year, 7);
}

TEST_F(Pickers, SeamAnswersWithoutShowingAndRecordsTheCall) {
    // Answers are taken in the order they were queued, whatever their kind, so the calls below
    // must follow the same sequence: path, colour, colour, date.
    PickerSeam::answerPath(QStringLiteral("/x.bmp"));
    // An empty colour stands for a cancel, and the function still edits the table, as an operator
    // can before cancelling.
    PickerSeam::answerColor(std::nullopt, [](CustomColorTable& t) { t[16] = 5; });
    PickerSeam::answerColor(0x1000123u);
    PickerSeam::answerDate(QDate(999, 12, 31));
    EXPECT_EQ(Qr3FileDlg(&owner, 0, buildFileFilter({{"a", "*.a"}}), QString(), QStringLiteral("title")),
              QStringLiteral("/x.bmp"));
    CustomColorTable table{};
    uint32_t color = 7;
    EXPECT_EQ(Qr3ChooseColor(&owner, color, table), 0);
    EXPECT_EQ(color, 7u);
    EXPECT_EQ(table[16], 5u);
    EXPECT_EQ(Qr3ChooseColor(&owner, color, table), 1);
    // The queued 0x1000123 has a bit above the 24 colour bits, which is cut off on the way out.
    EXPECT_EQ(color, 0x000123u);
    Dlg111Date date;
    EXPECT_EQ(Call_dlg111(&owner, date), 1);
    EXPECT_EQ(date.Year, 999);
    EXPECT_FALSE(PickerSeam::hasQueuedAnswers());
    // One record per call, cancelled ones included; index 1 is the cancelled colour call, which
    // started from 7.
    ASSERT_EQ(PickerSeam::calls().size(), 4);
    EXPECT_EQ(PickerSeam::calls()[0].title, QStringLiteral("title"));
    EXPECT_EQ(PickerSeam::calls()[0].owner, &owner);
    EXPECT_EQ(PickerSeam::calls()[1].startColor, 7u);
    // An answer of another kind counts as a cancel.
    PickerSeam::answerPath(QStringLiteral("/y"));
    EXPECT_EQ(Qr3ChooseColor(&owner, color, table), 0);
    // The seam's state is static and would otherwise carry over into later tests.
    PickerSeam::reset();
}

}  // namespace
