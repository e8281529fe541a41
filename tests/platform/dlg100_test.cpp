// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "guisupport.h"
#include "platform/QRB4ResWidgets.h"
#include "platform/dlg100.h"

using QRB4Res::Dlg100;

namespace {

// Drives Dlg100 through Call_dlg100 and checks what comes back in the three in-out values. A
// callback handed to whenModal must be registered before the call, since Call_dlg100 returns only
// after the dialog has been answered. One test builds the dialog directly to look at its ranges,
// and the last one installs a sample maker and removes it again, as that hook outlives the call.
TEST(Dlg100, OkReturnsOneWithTheEditedValues) {
    QWidget owner;
    int16_t zeroMode = 0, shift = 0, fillZero = 0;
    testsupport::whenModal<QRB4Res::Dlg100>([&](Dlg100& dlg) {
        EXPECT_EQ(dlg.parentWidget(), &owner);
        EXPECT_TRUE(dlg.zeroModeButton(0)->isChecked());
        dlg.zeroModeButton(2)->click();
        dlg.shiftBox()->setValue(3);
        dlg.fillZeroBox()->setValue(5);
        dlg.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(QRB4Res::Call_dlg100(&owner, 5, zeroMode, shift, fillZero), 1);
    EXPECT_EQ(zeroMode, 2);
    EXPECT_EQ(shift, 3);
    EXPECT_EQ(fillZero, 5);
}

TEST(Dlg100, CancelAndEscapeLeaveTheValuesAsPassed) {
    for (const bool escape : {false, true}) {
        int16_t zeroMode = 3, shift = 1, fillZero = 2;
        testsupport::whenModal<QRB4Res::Dlg100>([escape](Dlg100& dlg) {
            // Each edit differs from the passed 3, 1, 2, so writing back on a cancel would show up
            // below.
            dlg.zeroModeButton(0)->click();
            dlg.shiftBox()->setValue(0);
            dlg.fillZeroBox()->setValue(4);
            // QDialog answers the Escape key with reject(), so calling it stands in for the key
            // press.
            if (escape)
                dlg.reject();
            else
                dlg.buttons()->button(QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(QRB4Res::Call_dlg100(nullptr, 4, zeroMode, shift, fillZero), 0);
        EXPECT_EQ(zeroMode, 3);
        EXPECT_EQ(shift, 1);
        EXPECT_EQ(fillZero, 2);
    }
}

TEST(Dlg100, RangesFollowThePositions) {
    // With 6 positions the shift runs from 0 to 5 and the zero fill from 0 to 6, so the passed 9
    // shows as 5 and -2 as 0.
    Dlg100 dlg(nullptr, 6, -1, 9, -2);
    EXPECT_EQ(dlg.shiftBox()->minimum(), 0);
    EXPECT_EQ(dlg.shiftBox()->maximum(), 5);
    EXPECT_EQ(dlg.fillZeroBox()->maximum(), 6);
    EXPECT_EQ(dlg.shift(), 5);  // shown within range
    EXPECT_EQ(dlg.fillZero(), 0);
    // A mode without a button stays until another is chosen.
    for (int m = 0; m < 4; ++m) EXPECT_FALSE(dlg.zeroModeButton(m)->isChecked());
    EXPECT_EQ(dlg.zeroMode(), -1);
    dlg.zeroModeButton(1)->click();
    EXPECT_EQ(dlg.zeroMode(), 1);
    // Four distinct, named choices.
    const QStringList names = Dlg100::zeroModeNames();
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
}

TEST(Dlg100, SampleMakerGetsEveryChange) {
    QList<std::tuple<int, int, int>> seen;
    QWidget* givenOwner = nullptr;
    QRB4Res::setDlg100SampleMaker([&](Dlg100& dlg, QWidget* owner) {
        givenOwner = owner;
        dlg.sampleArea()->layout()->addWidget(new QLabel(QStringLiteral("sample"), dlg.sampleArea()));
        QObject::connect(&dlg, &Dlg100::settingsChanged, [&](int16_t z, int16_t s, int16_t f) {
            seen.append({z, s, f});
        });
    });
    QWidget owner;
    int16_t zeroMode = 0, shift = 0, fillZero = 0;
    testsupport::whenModal<QRB4Res::Dlg100>([](Dlg100& dlg) {
        dlg.zeroModeButton(3)->click();
        dlg.shiftBox()->setValue(1);
        dlg.fillZeroBox()->setValue(2);
        dlg.accept();
    });
    EXPECT_EQ(QRB4Res::Call_dlg100(&owner, 4, zeroMode, shift, fillZero), 1);
    // The maker captures locals of this test by reference, so it must be gone before they are.
    QRB4Res::setDlg100SampleMaker(nullptr);
    EXPECT_EQ(givenOwner, &owner);
    // Three edits give three signals. The assertion also guards back(), which needs a non-empty
    // list.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.back(), std::make_tuple(3, 1, 2));
}

}  // namespace
