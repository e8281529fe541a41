// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket preview end to end: a plug-in chosen on the options page, the
// sample route set and stepped on the panel, the widened panel's picture read
// back with a barcode scanner, the company switched and the ticket copied.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "../platform/barcodereader.h"
#include "announce/mdlSndAPI.h"
#include "guisupport.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/pickers.h"
#include "settings/PluginPage.h"
#include "settings/frmOption.h"
#include "testsupport.h"

using k72::appState;
using k72::PictureBox;

namespace {

using testsupport::click;

const QString kSamples = QStringLiteral(K72_SOURCE_DIR "/samples");

class TicketPreview : public ::testing::Test {
protected:
    void SetUp() override {
        appState().reset();
        DataIo::ClearFareData();
        mdlSndAPI::CloseAllSounds();
        for (int i = 0; i < 4; ++i) boxes.answer(platform::MsgResult::Ok);
        program.endProgram = [] {};
        program.start();
        opt()->Text2[0]->setText(kSamples);
        opt()->Text2[1]->setText(kSamples);
        QRB4Res::PickerSeam::reset();
        QRB4Res::PickerSeam::answerPath(kSamples + QStringLiteral("/plugins/full.4SP"));
    }
    void TearDown() override { QRB4Res::PickerSeam::reset(); }

    frmCtl* panel() const { return program.panel(); }
    frmOption* opt() const { return program.options(); }
    void key(int k) { QTest::mouseClick(panel()->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13)); }

    // The preview area of the panel as it is on the screen.
    QImage shownPreview() const {
        const QImage shot = panel()->grab().toImage();
        return shot.copy(panel()->picSeirikenPrev->geometry());
    }

    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
};

TEST_F(TicketPreview, EveryStopShowsItsTicketWithAReadableBarcode) {
    opt()->chkUseSeiriPrev->setChecked(true);
    opt()->show();
    click(opt()->Command1);
    opt()->hide();
    ASSERT_EQ(opt()->txtSeiriPlgDir->text(), kSamples + QStringLiteral("/plugins/full.4SP"));
    EXPECT_EQ(panel()->Combo1->count(), 3);
    EXPECT_EQ(panel()->picSeirikenPrev->size(), QSize(224, 116));

    key(10);  // "系統"
    key(1);
    click(panel()->Command1[1]);  // "リセット"
    ASSERT_TRUE(panel()->Command2[1]->isEnabled()) << "route 1 of the samples was set";
    click(panel()->Check4);
    ASSERT_GE(panel()->width(), panel()->picSeirikenPrev->geometry().right() + 1) << "the preview lies in the panel";

    // The sample route has fifteen stops; its ticket numbers run 1..15.
    for (int stop = 1; stop <= 15; ++stop) {
        const QString expected = QStringLiteral("CODE-128:00001%1").arg(stop, 3, 10, QChar(u'0'));
        EXPECT_EQ(testsupport::readBarcodes(shownPreview()), QStringList(expected)) << "stop " << stop;
        click(panel()->Command2[1]);  // "データ送り"
    }

    // No company is printed until the operator chooses one; another company
    // shows from the next presentation on; the copy is the ticket itself.
    const QRect company(4, 2, 150, 14);
    EXPECT_EQ(panel()->Combo1->currentIndex(), -1);
    const QImage before = panel()->picSeirikenPrev->image().copy(company);
    for (int y = 1; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) ASSERT_EQ(qGray(before.pixel(x, y)), 255) << x << "," << y;
    panel()->Combo1->setCurrentIndex(2);
    click(panel()->Command2[0]);  // "データ戻し"
    EXPECT_NE(panel()->picSeirikenPrev->image().copy(company), before);
    panel()->MnuHideCopy->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(224, 116));
    EXPECT_EQ(testsupport::readBarcodes(copied), QStringList(QStringLiteral("CODE-128:00001014")));
}

TEST_F(TicketPreview, UntickedPreviewStaysBlank) {
    opt()->chkUseSeiriPrev->setChecked(true);
    opt()->show();
    click(opt()->Command1);
    opt()->hide();
    opt()->chkUseSeiriPrev->setChecked(false);
    key(10);
    key(1);
    click(panel()->Command1[1]);
    QImage white(panel()->picSeirikenPrev->size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(panel()->picSeirikenPrev->image(), white);
}

// The empty preview says on screen how to choose a plug-in; the hint is not part of the
// picture (a copy stays white) and gives way to the ticket.
TEST_F(TicketPreview, EmptyPreviewShowsHowToChooseAPlugin) {
    click(panel()->Check4);
    const auto hintPixels = [](const QImage& shot) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != QColor(Qt::white)) ++n;
        return n;
    };
    PictureBox* picture = panel()->picSeirikenPrev;
    EXPECT_TRUE(picture->blankHint().contains(QStringLiteral("整理券プレビュー機能を使用する")));
    EXPECT_GT(hintPixels(shownPreview()), 100) << "the hint is drawn in the box";
    EXPECT_EQ(hintPixels(picture->image()), 0) << "the picture itself stays white";

    opt()->chkUseSeiriPrev->setChecked(true);
    opt()->show();
    click(opt()->Command1);
    opt()->hide();
    key(10);
    key(1);
    click(panel()->Command1[1]);
    ASSERT_FALSE(picture->isBlank());
    EXPECT_EQ(shownPreview().convertToFormat(QImage::Format_RGB32), picture->image()) << "the ticket alone is shown";
}

}  // namespace
