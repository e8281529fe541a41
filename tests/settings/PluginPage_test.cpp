// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/pickers.h"
#include "settings/PluginPage.h"
#include "settings/SettingsRecord.h"
#include "settings/frmOption.h"
#include "testsupport.h"

using options::PluginPage;

namespace {

// Gives the path and not the contents, since the dialog is handed file names.
QString sample(const char* name) { return QStringLiteral(K72_SOURCE_DIR "/samples/plugins/") + QLatin1String(name); }

// Copies the texts in display order, so comparing with an expected list checks order and count as
// well as wording.
QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QStringList entries(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// What full.4SP must produce: ten lines, four of them barcode details that appear because the
// plug-in can print barcodes. The ranges repeat its info block, and route mode 1 reads as 連番式.
const QStringList kFullReport = {
    QStringLiteral("日付の印字 ---> 可能"),           QStringLiteral("時刻の印字 ---> 可能"),
    QStringLiteral("系統番号の印字 ---> 可能"),       QStringLiteral("停名の印字 ---> 可能"),
    QStringLiteral("バーコード印字 ---> 可能"),       QStringLiteral("バーコード本数 ---> 1"),
    QStringLiteral("バーコード系統方式 ---> 連番式"), QStringLiteral("設定可能な系統範囲 ---> 1 ～ 99999"),
    QStringLiteral("停留所認識範囲 ---> 1 ～ 301"),   QStringLiteral("社名切り替え:---> 可能"),
};
// What plain.4SP must produce: the barcode line says 不可 and its four detail lines are left out, so
// six remain.
const QStringList kPlainReport = {
    QStringLiteral("日付の印字 ---> 可能"),     QStringLiteral("時刻の印字 ---> 不可"),
    QStringLiteral("系統番号の印字 ---> 不可"), QStringLiteral("停名の印字 ---> 不可"),
    QStringLiteral("バーコード印字 ---> 不可"), QStringLiteral("社名切り替え:---> 不可"),
};
const QStringList kCompanies = {QStringLiteral("K72交通"), QStringLiteral("みなと市営バス"),
                                QStringLiteral("山手観光バス")};

// The options dialog with the panel's preview picture and company list; the
// file picker answers from the pickers' queue and records how it was asked.
class PluginChoice : public ::testing::Test {
protected:
    // The picker's queue and call record are static and outlive a test, so they are emptied before
    // each test and again in the destructor. Otherwise an unused answer or an old call would show
    // up in the next one.
    PluginChoice() {
        QRB4Res::PickerSeam::reset();
        // The plug-in frame is usable only while the preview is ticked.
        dlg.show();
        dlg.chkUseSeiriPrev->setChecked(true);
        // The preview and the company list belong to the fixture, not to the dialog, so the page
        // has to be given them before the first choice.
        page->setPanelControls(&preview, &companies);
        // This size matches neither sample (224 x 116 and 120 x 90), so either of those sizes
        // later on must come from a load.
        preview.resize(220, 93);
    }
    ~PluginChoice() override { QRB4Res::PickerSeam::reset(); }

    // Picks path in the file picker through a click on "...".
    void choose(const QString& path) {
        // The answer is queued before the click because the picker is opened and answered while
        // the click is being handled.
        QRB4Res::PickerSeam::answerPath(path);
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    }
    const QList<QRB4Res::PickerCall>& asked() const { return QRB4Res::PickerSeam::calls(); }

    frmOption dlg;
    // Taken from dlg, which therefore has to stay declared above it: members are initialised in
    // the order of their declaration.
    PluginPage* page = dlg.pluginPage;
    QWidget preview;
    QComboBox companies;
    testsupport::ScopedMessageBoxes boxes;
    testsupport::TempDir dir;
};

TEST_F(PluginChoice, ReportRemarksSizeAndCompaniesOfTheChosenPlugin) {
    choose(sample("full.4SP"));
    // The resource library's file picker, owned by the dialog.
    ASSERT_EQ(asked().size(), 1);
    // The call can be indexed because the ASSERT above has established that there is exactly one.
    EXPECT_EQ(asked()[0].kind, QRB4Res::PickerKind::File);
    EXPECT_EQ(asked()[0].owner, &dlg);
    EXPECT_EQ(asked()[0].title, QStringLiteral("プラグインの選択"));
    ASSERT_EQ(asked()[0].fileTypes.size(), 1);
    EXPECT_EQ(asked()[0].fileTypes[0].label, QStringLiteral("整理券プラグイン(*.4SP)"));
    EXPECT_EQ(asked()[0].fileTypes[0].masks, QStringList(QStringLiteral("*.4SP")));
    EXPECT_EQ(dlg.txtSeiriPlgDir->text(), sample("full.4SP"));
    EXPECT_EQ(lines(dlg.List1), kFullReport);
    EXPECT_TRUE(dlg.txtPlginComment->toPlainText().startsWith(QStringLiteral("標準整理券（バーコード付き）")));
    // The preview takes its size from PrevWidth and PrevHeight of the loaded plug-in.
    EXPECT_EQ(preview.size(), QSize(224, 116));
    EXPECT_EQ(entries(&companies), kCompanies);
    // The fixture records message boxes instead of showing them, so an empty record means that the
    // load raised no error.
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A plug-in without barcode or companies: six lines, and the list the choice cleared stays empty.
    choose(sample("plain.4SP"));
    EXPECT_EQ(lines(dlg.List1), kPlainReport);
    EXPECT_EQ(dlg.txtPlginComment->toPlainText(), QStringLiteral("簡易整理券\n整理券番号と日付だけを印字します。"));
    EXPECT_EQ(preview.size(), QSize(120, 90));
    EXPECT_EQ(companies.count(), 0);
}

TEST_F(PluginChoice, SamePluginTwiceFillsTheCompanyListOnce) {
    choose(sample("full.4SP"));
    // Loading appends names, and choosing a file clears the list first. Hence the second choice
    // ends with three names, while two direct calls of SetPlgin further down end with six.
    choose(sample("full.4SP"));
    EXPECT_EQ(entries(&companies), kCompanies);
    EXPECT_EQ(lines(dlg.List1), kFullReport);
}

TEST_F(PluginChoice, ClearingKeepsCompaniesAndPreviewSize) {
    choose(sample("full.4SP"));
    // Command11 empties the path, the report and the remarks. The company list and the preview
    // size stay as the last plug-in left them.
    QTest::mouseClick(dlg.Command11, Qt::LeftButton);
    EXPECT_TRUE(dlg.txtSeiriPlgDir->text().isEmpty());
    EXPECT_EQ(dlg.List1->count(), 0);
    EXPECT_TRUE(dlg.txtPlginComment->toPlainText().isEmpty());
    EXPECT_EQ(entries(&companies), kCompanies);
    EXPECT_EQ(preview.size(), QSize(224, 116));
}

TEST_F(PluginChoice, CancelledPickerChangesNothing) {
    choose(sample("full.4SP"));
    // An empty path is how the picker reports a cancel. The company list surviving shows that it
    // is cleared after the picker has returned a path, not when the button is pressed.
    choose(QString());
    EXPECT_EQ(dlg.txtSeiriPlgDir->text(), sample("full.4SP"));
    EXPECT_EQ(lines(dlg.List1), kFullReport);
    EXPECT_EQ(entries(&companies), kCompanies);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PluginChoice, NoPluginShowsTheLoadErrorAndKeepsThePrevious) {
    // The sample's bytes are read here so that three of the damaged files can be made from a valid
    // one.
    QFile f(sample("full.4SP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray full = f.readAll();
    // The binary row gives its length of 9 because it contains zero bytes. The cut row ends
    // halfway through the JSON, the count row claims 4 companies beside three names, and the last
    // has no width.
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"empty.4SP", ""},
        {"binary.4SP", QByteArray("MZ\x90\x00\x03\x00\x00\x00\x04", 9)},
        {"cut.4SP", full.left(full.size() / 2)},
        {"company-count.4SP", QByteArray(full).replace("\"CorpCount\": 3", "\"CorpCount\": 4")},
        {"zero-size.4SP", QByteArray(full).replace("\"PrevWidth\": 224", "\"PrevWidth\": 0")},
    };
    for (const auto& d : damaged) {
        // Every round begins with a good plug-in, so there is a known state for the failed load to
        // keep.
        choose(sample("plain.4SP"));
        const QString remarks = dlg.txtPlginComment->toPlainText();
        // The plain sample has no companies, so without this entry the empty list checked below
        // would prove nothing.
        companies.addItem(QStringLiteral("left from before"));
        // Queued beforehand, because the error box opens and waits for its answer inside choose().
        boxes.answer(platform::MsgResult::Ok);
        choose(dir.write(QLatin1String(d.name), d.bytes));
        ASSERT_EQ(boxes.shown().size(), 1) << d.name;
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("プラグインロードエラー"));
        EXPECT_EQ(boxes.shown()[0].kind, platform::MsgKind::OkError);
        // The record of boxes is shared between rounds; unless it is emptied, the next round would
        // count two.
        platform::MsgBoxSeam::shown().clear();
        // The failed file replaces neither the path, the report, the remarks nor the preview size.
        // The company list is the exception, as it was cleared before the load began.
        EXPECT_EQ(dlg.txtSeiriPlgDir->text(), sample("plain.4SP")) << d.name;
        EXPECT_EQ(lines(dlg.List1), kPlainReport) << d.name;
        EXPECT_EQ(dlg.txtPlginComment->toPlainText(), remarks) << d.name;
        EXPECT_EQ(preview.size(), QSize(120, 90)) << d.name;
        EXPECT_EQ(companies.count(), 0) << "cleared before the load: " << d.name;
    }
}

TEST_F(PluginChoice, FolderNamesOutsideCodePage932) {
    // The bytes are read once and written into each folder, so the rounds differ in the path and
    // not in the content.
    const QByteArray plain = [] {
        QFile f(sample("plain.4SP"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // ü and Hangul have no code page 932 form; 〜 (U+301C) has only a look-alike's.
    for (const char* folder : {"Müller", "한글", "波〜線"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(folder)));
        const QString path = dir.write(QString::fromUtf8(folder) + QStringLiteral("/整理券.4SP"), plain);
        choose(path);
        EXPECT_TRUE(boxes.shown().isEmpty()) << folder;
        // The field holds the path as chosen, with no character replaced by a code page 932
        // substitute.
        EXPECT_EQ(dlg.txtSeiriPlgDir->text(), path) << folder;
        EXPECT_EQ(lines(dlg.List1), kPlainReport) << folder;
        EXPECT_EQ(preview.size(), QSize(120, 90)) << folder;
        // Goes back to the other sample so that the plain report and the 120 x 90 preview seen in
        // the next round can't be left over from this one.
        choose(sample("full.4SP"));
    }
}

TEST_F(PluginChoice, OkSaysWhenThePathCannotBeSaved) {
    // Savable paths need a code page 932 form for every character, which ① has, and have to fit
    // the length of a settings text. The last row takes 1 + 17000 x 2 = 34001 bytes, above the
    // limit of 32767. An empty path is savable too.
    const struct {
        QString path;
        bool savable;
    } cases[] = {
        {QStringLiteral("/home/運転士/整理券①.4SP"), true},
        {QString(), true},
        {QStringLiteral("/home/Müller/x.4SP"), false},
        {QStringLiteral("/home/한글/x.4SP"), false},
        {QStringLiteral("/home/波〜線/x.4SP"), false},
        {QStringLiteral("/") + QString(17000, u'あ'), false},  // longer than a settings text
    };
    for (const auto& c : cases) {
        // The check behind the dialog's warning is tested on its own first; the rest of the loop
        // then tests that the dialog acts on it. left(40) keeps the very long path out of the
        // failure message.
        EXPECT_EQ(k72::savableText(c.path), c.savable) << c.path.left(40).toStdString();
        // OK hid the dialog in the previous round, so it is shown again before the next click.
        dlg.show();
        // Set directly, without the picker, because these files don't exist and could not be
        // loaded.
        dlg.txtSeiriPlgDir->setText(c.path);
        // An answer is queued just where a box is expected, so no unused one is carried into a
        // later round.
        if (!c.savable) boxes.answer(platform::MsgResult::Ok);
        QTest::mouseClick(dlg.Command4, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible()) << "OK closes the dialog either way";
        EXPECT_EQ(dlg.txtSeiriPlgDir->text(), c.path) << "the plug-in stays in use";
        if (c.savable) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.path.toStdString();
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << c.path.left(40).toStdString();
        // The message closes with the name of the setting that was not saved, after a blank line.
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\r\n\r\n・整理券プラグイン")))
            << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("設定保存エラー"));
        EXPECT_EQ(boxes.shown()[0].kind, platform::MsgKind::OkError);
        platform::MsgBoxSeam::shown().clear();
    }
}

TEST_F(PluginChoice, SetPlginResult) {
    QString empty;
    // The result is 0 when there is nothing to load, both for an empty path and for a missing
    // file, and 2 for a plug-in that was loaded.
    EXPECT_EQ(page->SetPlgin(empty), 0);
    QString missing = dir.path() + "/missing.4SP";
    EXPECT_EQ(page->SetPlgin(missing), 0);
    EXPECT_EQ(dlg.List1->count(), 0);
    QString full = sample("full.4SP");
    EXPECT_EQ(page->SetPlgin(full), 2);
    EXPECT_EQ(dlg.List1->count(), 10);
    // SetPlgin itself neither clears the company list nor takes the path.
    EXPECT_EQ(page->SetPlgin(full), 2);
    // Two loads added three names each. Clearing is left to the code that handles the picker, so
    // anyone calling SetPlgin directly has to clear the list first.
    EXPECT_EQ(companies.count(), 6);
    EXPECT_TRUE(dlg.txtSeiriPlgDir->text().isEmpty());
}

TEST(PluginReport, FlagsCountOnlyWhenExactlyOne) {
    QRB4Res::PlgInfo info;
    // The parser refuses a flag of 2, but reportLines takes the structure as it is, so odd values
    // are set here directly. Both 2 and -1 must read as 不可, and so must CanStopName, which is left
    // at its default.
    info.CanDate = 2;
    info.CanTime = -1;
    info.CanRouteNo = 1;
    info.CanBarcode = 1;
    info.BarcodeCount = 2;
    info.RouteMax = 300;
    info.BarcodeRouteMode = 0;
    info.StopRangeLow = 0;
    info.StopRangeHigh = 63;
    // CorpCount is a count and not a flag, so 5 still means that switching companies is possible.
    info.CorpCount = 5;
    EXPECT_EQ(PluginPage::reportLines(info),
              QStringList({QStringLiteral("日付の印字 ---> 不可"), QStringLiteral("時刻の印字 ---> 不可"),
                           QStringLiteral("系統番号の印字 ---> 可能"), QStringLiteral("停名の印字 ---> 不可"),
                           QStringLiteral("バーコード印字 ---> 可能"), QStringLiteral("バーコード本数 ---> 2"),
                           QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"),
                           QStringLiteral("設定可能な系統範囲 ---> 1 ～ 300"),
                           QStringLiteral("停留所認識範囲 ---> 0 ～ 63"), QStringLiteral("社名切り替え:---> 可能")}));
    // A barcode flag other than 1 also drops the four detail lines, though their values are still
    // set: 10 - 4 = 6.
    info.CanBarcode = 2;
    EXPECT_EQ(PluginPage::reportLines(info).size(), 6);
}

}  // namespace
