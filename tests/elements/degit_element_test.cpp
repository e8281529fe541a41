// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "elements/R_Degit.h"
#include "guisupport.h"
#include "platform/dlg100.h"

using degit::DegitValue;

namespace {

// Drives R_Degit through its public interface and checks the stored properties, the widget size
// and the picture from image(). Many cases turn on one split: setValue, setKeta, setDegitSize,
// setDegitStyle and ResetDegit redraw, while setShift, setFillZero, setZeroMode and readProperties
// only store, so the picture follows at the next redraw. The dialog cases give whenModal a
// callback before they call ShowSetDlg, which returns only once that callback has closed the
// dialog.
TEST(DegitProperties, DefaultsOfANewElement) {
    R_Degit d;
    EXPECT_TRUE(d.Value() == DegitValue::integer(0));
    EXPECT_EQ(d.Keta(), 4);
    EXPECT_EQ(d.Shift(), 0);
    EXPECT_EQ(d.FillZero(), 0);
    EXPECT_EQ(d.ZeroMode(), 0);
    EXPECT_EQ(d.DegitSize(), 0);
    EXPECT_EQ(d.DegitStyle(), 0);
    EXPECT_EQ(d.BaseForeColor(), 0x969696u);
    EXPECT_EQ(d.DegitForeColor(), 0x72D2F8u);
    EXPECT_EQ(d.BackColor(), 0x808080u);
    EXPECT_TRUE(d.UserSet());
    EXPECT_FALSE(d.propertiesChanged());
    EXPECT_EQ(d.size(), QSize(52, 20));
}

struct NormCase {
    const char* what;
    std::function<void(R_Degit&)> set;
    std::function<int(const R_Degit&)> get;
    int expected;
};

// Each property has its own rule for a bad value, shown here with the default Keta of 4. Keta
// outside 1..15 and DegitSize outside 0..3 fall back to their defaults, not to the nearest bound.
// Shift is clamped to 0..Keta-1, so 9 gives 3. FillZero is cut to Keta and ZeroMode above 3
// becomes 0, but both keep negative values. DegitStyle 9 is stored unchanged.
TEST(DegitProperties, SettersBringValuesIntoRange) {
    const NormCase cases[] = {
        {"Keta 0", [](R_Degit& d) { d.setKeta(0); }, &R_Degit::Keta, 4},
        {"Keta -3", [](R_Degit& d) { d.setKeta(-3); }, &R_Degit::Keta, 4},
        {"Keta 16", [](R_Degit& d) { d.setKeta(16); }, &R_Degit::Keta, 4},
        {"Keta 15", [](R_Degit& d) { d.setKeta(15); }, &R_Degit::Keta, 15},
        {"Shift 9", [](R_Degit& d) { d.setShift(9); }, &R_Degit::Shift, 3},
        {"Shift -2", [](R_Degit& d) { d.setShift(-2); }, &R_Degit::Shift, 0},
        {"Shift 3", [](R_Degit& d) { d.setShift(3); }, &R_Degit::Shift, 3},
        {"FillZero 9", [](R_Degit& d) { d.setFillZero(9); }, &R_Degit::FillZero, 4},
        {"FillZero -5", [](R_Degit& d) { d.setFillZero(-5); }, &R_Degit::FillZero, -5},
        {"ZeroMode 7", [](R_Degit& d) { d.setZeroMode(7); }, &R_Degit::ZeroMode, 0},
        {"ZeroMode 4", [](R_Degit& d) { d.setZeroMode(4); }, &R_Degit::ZeroMode, 0},
        {"ZeroMode 3", [](R_Degit& d) { d.setZeroMode(3); }, &R_Degit::ZeroMode, 3},
        {"ZeroMode -1", [](R_Degit& d) { d.setZeroMode(-1); }, &R_Degit::ZeroMode, -1},
        {"DegitSize 5", [](R_Degit& d) { d.setDegitSize(5); }, &R_Degit::DegitSize, 0},
        {"DegitSize -1", [](R_Degit& d) { d.setDegitSize(-1); }, &R_Degit::DegitSize, 0},
        {"DegitSize 3", [](R_Degit& d) { d.setDegitSize(3); }, &R_Degit::DegitSize, 3},
        {"DegitStyle 9", [](R_Degit& d) { d.setDegitStyle(9); }, &R_Degit::DegitStyle, 9},
    };
    for (const auto& c : cases) {
        // A new element per case: a Keta left at 15 would move the limits of Shift and FillZero,
        // and a flag already raised would hide a setter that fails to raise it.
        R_Degit d;
        c.set(d);
        EXPECT_EQ(c.get(d), c.expected) << c.what;
        // The flag goes up even when nothing ends up different: setKeta(0) leaves the 4 in place
        // and still counts as a change.
        EXPECT_TRUE(d.propertiesChanged()) << c.what;
    }
}

TEST(DegitProperties, SizeFollowsKetaAndDegitSize) {
    R_Degit d;
    d.setKeta(16);
    EXPECT_EQ(d.size(), QSize(52, 20));
    d.setKeta(15);
    EXPECT_EQ(d.size(), QSize(15 * 13, 20));
    const std::pair<int16_t, QSize> sizes[] = {
        {1, {15 * 17, 26}}, {2, {15 * 19, 29}}, {3, {15 * 11, 15}}, {5, {15 * 13, 20}}};
    for (const auto& [size, px] : sizes) {
        d.setDegitSize(size);
        EXPECT_EQ(d.size(), px) << size;
        EXPECT_EQ(d.image().size(), px) << size;
    }
    // A stored DegitSize outside 1..3 sizes by the first row and stays as it is.
    platform::PropertyBag bag;
    bag.write(QStringLiteral("DegitSize"), 7, 0);
    d.readProperties(bag);
    d.setKeta(5);
    EXPECT_EQ(d.DegitSize(), 7);
    EXPECT_EQ(d.size(), QSize(65, 20));
}

TEST(DegitProperties, KetaDoesNotRebindShiftOrFillZero) {
    R_Degit d;
    // Keta goes first because setShift and setFillZero check against the Keta of the moment: at 4
    // they would store 3 and 4, not 9 and 10. Lowering Keta later does not check them again.
    d.setKeta(10);
    d.setShift(9);
    d.setFillZero(10);
    d.setKeta(4);
    EXPECT_EQ(d.Shift(), 9);
    EXPECT_EQ(d.FillZero(), 10);
}

// DegitValue compares kind as well as number, so real 0.0 must not return as integer 0, nor the
// text "0012" as 12. Zero substitution affects what is shown, not what is stored.
TEST(DegitProperties, ValueComesBackExactly) {
    R_Degit d;
    for (const DegitValue& v : {DegitValue::real(0.0), DegitValue::text(QStringLiteral("0012")),
                                DegitValue::text(QString()), DegitValue::integer(-1), DegitValue::real(2.5)}) {
        d.setValue(v);
        EXPECT_TRUE(d.Value() == v) << qPrintable(v.displayText());
    }
}

TEST(DegitProperties, DoubleClickOnlyRaisesTheEvent) {
    R_Degit d;
    d.setUserSet(false);
    QSignalSpy spy(&d, &R_Degit::DblClick);
    QTest::mouseDClick(&d, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(DegitReset, LightsEverythingAndKeepsTheFormat) {
    R_Degit d;
    d.setKeta(6);
    d.setZeroMode(2);
    d.setShift(1);
    d.setFillZero(3);
    d.ResetDegit(true);
    EXPECT_TRUE(d.Value() == DegitValue::text(QStringLiteral("888888")));
    EXPECT_EQ(d.ZeroMode(), 2);
    EXPECT_EQ(d.Shift(), 1);
    EXPECT_EQ(d.FillZero(), 3);
    // Every position lit although the shift would move a value left.
    const QImage img = d.image();
    // 0x969696 is the default BaseForeColor, the colour of unlit segments. Drawn through the
    // format, Shift 1 would give "88888 " and leave the last position unlit, so the reset look has
    // to bypass it.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.pixel(x, y), 0xFF969696u) << x << "," << y;
    // The reset look stays until the next redraw.
    d.setZeroMode(1);
    EXPECT_EQ(d.image(), img);
    d.ResetDegit(false);
    EXPECT_TRUE(d.Value() == DegitValue::text(QString()));
    EXPECT_EQ(d.ZeroMode(), 1);
}

// A cell draws its face when the face is first needed, but shows what the
// properties were when the redraw was asked for: changes that do not redraw
// (the format, a read of stored properties) wait for the next redraw.
TEST(DegitReset, AFaceShowsThePropertiesOfItsRedraw) {
    // These four differ from a new element's values, so a face drawn from the current properties
    // instead of those kept at the redraw would not match.
    platform::PropertyBag bag;
    bag.write(QStringLiteral("BackColor"), 0x000000u, 0x808080u);
    bag.write(QStringLiteral("DegitStyle"), 1, 0);
    bag.write(QStringLiteral("Keta"), 5, 4);
    bag.write(QStringLiteral("DegitForeColor"), 0x0000FFu, 0x72D2F8u);
    auto changeWithoutRedraw = [&](R_Degit& d) {
        d.setShift(2);
        d.setFillZero(3);
        d.readProperties(bag);
    };
    R_Degit seen, unseen;
    for (R_Degit* d : {&seen, &unseen}) d->setValue(int16_t(150));
    const QImage asked = seen.image().copy();
    // Both cells asked for the same drawing, and like drawings are shared. Without this, unseen
    // could be given the face that seen already drew, and drawing late would go untested.
    R_Degit::clearDrawingCache();  // the unseen face is drawn afresh
    changeWithoutRedraw(seen);
    changeWithoutRedraw(unseen);  // its face not drawn yet
    ASSERT_EQ(unseen.size(), seen.size());
    EXPECT_EQ(unseen.image(), seen.image());
    // The read raised Keta from 4 to 5, so only the area the earlier picture covered is compared.
    EXPECT_EQ(seen.image().copy(0, 0, asked.width(), asked.height()), asked);
    // The next redraw takes them.
    unseen.setValue(int16_t(150));
    EXPECT_NE(unseen.image(), seen.image());
}

TEST(DegitPersistence, DefaultsAreNotWrittenAndOrderIsFixed) {
    R_Degit d;
    platform::PropertyBag bag;
    d.writeProperties(bag);
    EXPECT_TRUE(bag.names().isEmpty());
    // The setters run in exactly the reverse of the order expected in the bag, so names kept in
    // call order would fail. Each value differs from its default, as defaults are left out.
    d.setBackColor(0x000000);
    d.setUserSet(false);
    d.setValue(int16_t(150));
    d.setDegitStyle(1);
    d.setDegitSize(1);
    d.setKeta(5);
    d.setShift(1);
    d.setZeroMode(3);
    d.setFillZero(2);
    d.setDegitForeColor(0x0000FF);
    d.setBaseForeColor(0x111111);
    d.writeProperties(bag);
    EXPECT_EQ(bag.names(), QStringList({"BaseForeColor", "DegitForeColor", "FillZero", "ZeroMode", "Shift", "Keta",
                                        "DegitSize", "DegitStyle", "Value", "UserSet", "BackColor"}));
    R_Degit e;
    e.readProperties(bag);
    EXPECT_EQ(e.BaseForeColor(), 0x111111u);
    EXPECT_EQ(e.DegitForeColor(), 0x0000FFu);
    EXPECT_EQ(e.FillZero(), 2);
    EXPECT_EQ(e.ZeroMode(), 3);
    EXPECT_EQ(e.Shift(), 1);
    EXPECT_EQ(e.Keta(), 5);
    EXPECT_EQ(e.DegitSize(), 1);
    EXPECT_EQ(e.DegitStyle(), 1);
    EXPECT_TRUE(e.Value() == DegitValue::integer(150));
    EXPECT_FALSE(e.UserSet());
    EXPECT_EQ(e.BackColor(), 0u);
    // No setter has run on e, so the read itself applies the size: 5 cells of 17 by 26.
    EXPECT_EQ(e.size(), QSize(5 * 17, 26));
}

// Real 0.0, the empty text and the text "0" resemble the default, integer 0, but differ in kind.
// Left out of the bag, they would come back as integer 0.
TEST(DegitPersistence, ValueKeepsItsKind) {
    for (const DegitValue& v :
         {DegitValue::real(0.0), DegitValue::text(QString()), DegitValue::text(QStringLiteral("0")),
          DegitValue::integer(-1), DegitValue::real(1.5)}) {
        R_Degit d, e;
        d.setValue(v);
        platform::PropertyBag bag;
        d.writeProperties(bag);
        EXPECT_TRUE(bag.contains(QStringLiteral("Value"))) << qPrintable(v.displayText());
        e.readProperties(bag);
        EXPECT_TRUE(e.Value() == v) << qPrintable(v.displayText());
    }
}

TEST(DegitPersistence, ReadAppliesAsStoredWithoutRedraw) {
    R_Degit d;
    d.setValue(int16_t(150));
    d.clearPropertiesChanged();
    const QImage before = d.image().copy();
    platform::PropertyBag bag;
    // Setters would turn these into 0, 0 and 4. The read keeps them as they are, so the drawing
    // code has to cope with values outside the setters' ranges.
    bag.write(QStringLiteral("ZeroMode"), 9, 0);
    bag.write(QStringLiteral("Shift"), -4, 0);
    bag.write(QStringLiteral("FillZero"), 40, 0);
    bag.write(QStringLiteral("DegitForeColor"), 0x0000FFu, 0x72D2F8u);
    d.readProperties(bag);
    EXPECT_EQ(d.ZeroMode(), 9);
    EXPECT_EQ(d.Shift(), -4);
    EXPECT_EQ(d.FillZero(), 40);
    EXPECT_TRUE(d.Value() == DegitValue::integer(0));  // missing: its default
    EXPECT_EQ(d.image(), before);
    EXPECT_FALSE(d.propertiesChanged());
    // Damaged sets: values beyond 16 bits and nonsense never break a redraw.
    bag.write(QStringLiteral("Keta"), 100000, 4);
    bag.write(QStringLiteral("Value"), QStringLiteral("ABC"), QVariant());
    d.readProperties(bag);
    // Keta is held in 16 bits: 100000 stops at the largest value and does not wrap round to a
    // negative one.
    EXPECT_EQ(d.Keta(), 32767);
    d.setDegitStyle(1);
    // The redraw lays out at most 15 positions, however large Keta is.
    EXPECT_EQ(d.size(), QSize(15 * 13, 20));
    bag.write(QStringLiteral("Keta"), -2, 4);
    d.readProperties(bag);
    d.setValue(int16_t(5));
    // A negative Keta leaves no positions, so the redraw has to work with a width of 0.
    EXPECT_EQ(d.size(), QSize(0, 20));
}

TEST(DegitSettingsDialog, OkCopiesTheEditedValuesAndRedraws) {
    QWidget window;
    auto* d = new R_Degit(&window);
    d->setDegitStyle(1);
    // Under ZeroMode 0 the integer 0 becomes the empty text, so the reference picture has no lit
    // position.
    d->setValue(int16_t(0));
    d->clearPropertiesChanged();
    const QImage blank = d->image().copy();
    testsupport::whenModal<QRB4Res::Dlg100>([&](QRB4Res::Dlg100& dlg) {
        EXPECT_EQ(dlg.parentWidget(), &window);
        EXPECT_EQ(dlg.windowModality(), Qt::WindowModal);
        dlg.zeroModeButton(1)->click();
        dlg.shiftBox()->setValue(1);
        dlg.fillZeroBox()->setValue(2);
        dlg.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(d->ShowSetDlg(), 1);
    EXPECT_EQ(d->ZeroMode(), 1);
    EXPECT_EQ(d->Shift(), 1);
    EXPECT_EQ(d->FillZero(), 2);
    EXPECT_FALSE(d->propertiesChanged());
    // ZeroMode 1 keeps the 0, FillZero 2 makes it "00" and Shift 1 adds the blank. Storing these
    // values does not redraw by itself, so OK must also ask for a redraw.
    EXPECT_NE(d->image(), blank);  // 0 now shows as "00 "
}

TEST(DegitSettingsDialog, SampleFollowsTheControls) {
    R_Degit::installDialogSample();
    R_Degit d;
    d.setDegitStyle(2);
    d.setKeta(3);
    testsupport::whenModal<QRB4Res::Dlg100>([](QRB4Res::Dlg100& dlg) {
        const auto samples = dlg.sampleArea()->findChildren<R_Degit*>();
        ASSERT_EQ(samples.size(), 4);
        for (R_Degit* s : samples) {
            EXPECT_EQ(s->DegitStyle(), 2);
            EXPECT_EQ(s->Keta(), 3);
            EXPECT_FALSE(s->UserSet());
        }
        R_Degit* zero = samples[0];  // shows the value 0
        const QImage blank = zero->image().copy();
        // The sample's 0 is blank under ZeroMode 0 and shows under 3. setZeroMode alone would
        // leave the old picture, so the click must also redraw the sample.
        dlg.zeroModeButton(3)->click();
        EXPECT_EQ(zero->ZeroMode(), 3);
        EXPECT_NE(zero->image(), blank);
        dlg.fillZeroBox()->setValue(3);
        EXPECT_EQ(zero->FillZero(), 3);
        dlg.reject();
    });
    EXPECT_EQ(d.ShowSetDlg(), 0);
}

TEST(DegitSettingsDialog, CancelLeavesTheValuesAsTheyWere) {
    R_Degit d;
    d.setZeroMode(-1);  // a mode the dialog has no button for
    d.setShift(2);
    d.setFillZero(-3);
    testsupport::whenModal<QRB4Res::Dlg100>([](QRB4Res::Dlg100& dlg) {
        dlg.zeroModeButton(2)->click();
        dlg.shiftBox()->setValue(0);
        dlg.buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(d.ShowSetDlg(), 0);
    // Copying back from the controls would lose the -1, since no button stands for it, so Cancel
    // must not write to the element.
    EXPECT_EQ(d.ZeroMode(), -1);
    EXPECT_EQ(d.Shift(), 2);
    EXPECT_EQ(d.FillZero(), -3);
}

}  // namespace
