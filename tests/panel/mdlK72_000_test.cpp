// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <memory>

#include "elements/R_Degit.h"
#include "panel/PanelPicture.h"
#include "panel/mdlK72_000.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "settings/frmOption.h"
#include "testsupport.h"

using degit::DegitValue;
using k72::DisplayOptions;

namespace {

using namespace mdlK72_000;

// Gives each test 50 labels, numbered from 1 with slot 0 null, and catches message boxes. The
// tests write texts, colours and visibility through the raw pointers in labels, while owned keeps
// the widgets alive.
class TicketLabels : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 50; ++k) {
            // The start text names the label, so one that was never written can be told from one
            // that was.
            owned[k] = std::make_unique<QLabel>(QStringLiteral("x%1").arg(k));
            owned[k]->setFont(platform::designFont(QStringLiteral("ソラミ数字平体"), 12, true));
            labels[k] = owned[k].get();
        }
    }
    QString text(int k) const { return labels[k]->text(); }
    std::array<std::unique_ptr<QLabel>, 51> owned;
    SeiriLabels labels{};
    testsupport::ScopedMessageBoxes boxes;
};

TEST_F(TicketLabels, SwitchingStylesReplacesTheFirstLabel) {
    // Style 3 puts words on label 1, which the number styles after it must overwrite.
    SeirikenNumSet(labels, 3, 0);
    EXPECT_EQ(text(1), QStringLiteral("な し"));
    SeirikenNumSet(labels, 0, 0);
    EXPECT_EQ(text(1), QStringLiteral("１"));
    SeirikenNumSet(labels, 3, 0);
    SeirikenNumSet(labels, 1, 0);
    // Style 1 counts from 0, so label k shows k - 1 and label 50 shows 49.
    EXPECT_EQ(text(1), QStringLiteral("０"));
    EXPECT_EQ(text(50), QStringLiteral("４９"));
    // Label 1 takes the ticket-number face, asked for by the family the design
    // fonts ask for, so that it shares their glyphs; size and weight stay.
    EXPECT_EQ(labels[1]->font().family(), platform::servingFamily(platform::kMsPGothic));
    EXPECT_EQ(labels[1]->font().family(), platform::designFont(platform::kMsPGothic, 12).family());
    EXPECT_EQ(labels[1]->font().pixelSize(), 16);
    EXPECT_TRUE(labels[1]->font().bold());
    // Only label 1 changes its face; label 2 stands for the others, which keep the font given in
    // SetUp.
    EXPECT_EQ(labels[2]->font().family(), QStringLiteral("ソラミ数字平体"));
}

TEST_F(TicketLabels, NoChoiceChangesNoTextAndNeverColourOrVisibility) {
    SeirikenNumSet(labels, 5, 0);
    labels[7]->setVisible(false);
    SetSeiriColor(labels, 0xC0FFC0);
    // The style is now -1, so the texts of style 5 must remain, even though the last argument
    // differs from the first call.
    SeirikenNumSet(labels, -1, 1);
    EXPECT_EQ(text(1), QStringLiteral("無 券"));
    EXPECT_EQ(text(2), QStringLiteral("２"));
    EXPECT_EQ(text(50), QStringLiteral("５０"));
    EXPECT_EQ(platform::toBgr(labels[7]->palette().color(QPalette::WindowText)), 0xC0FFC0u);
    EXPECT_TRUE(labels[7]->isHidden());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TicketLabels, AMissingLabelStopsWithTheErrorMessage) {
    // The gap in the middle shows how far the work gets: labels are written in rising order, so 19
    // has its number while 21 still holds its start text.
    labels[20] = nullptr;
    boxes.answer(platform::MsgResult::Ok);
    SeirikenNumSet(labels, 0, 0);
    EXPECT_EQ(text(19), QStringLiteral("１９"));
    EXPECT_EQ(text(21), QStringLiteral("x21"));
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::ShownMessage& m = boxes.shown()[0];
    EXPECT_EQ(m.title, QStringLiteral("エラー！"));
    EXPECT_EQ(m.kind, platform::MsgKind::OkError);
    // The start and the end of the message are checked apart, which leaves the description between
    // them free.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("エラーです！\n\nコード：91\n\n内容：")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("\n\nモジュール：IniIO-SeirikenNumSet( )")));
}

TEST(FareCells, ResetSetsZeroInCellsOneToFifty) {
    std::array<std::unique_ptr<R_Degit>, 51> owned;
    std::array<R_Degit*, 51> cells{};
    for (int k = 0; k <= 50; ++k) {
        owned[k] = std::make_unique<R_Degit>();
        // A blank text is unlike the integer 0, so a cell that the reset skips is noticed.
        owned[k]->setValue(DegitValue::text(QStringLiteral(" ")));
        cells[k] = owned[k].get();
    }
    ResetFareDigits(cells);
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(cells[k]->Value(), DegitValue::integer(0)) << k;
    // Slot 0 holds a real cell here, unlike in the label tests, to prove that the reset starts at
    // 1 and leaves it alone.
    EXPECT_EQ(cells[0]->Value(), DegitValue::text(QStringLiteral(" ")));
}

TEST(ModelDefaults, TicketNumbersOnColoursBuiltInPictureThenSetProp) {
    frmOption options;
    // Starts from the opposite of the default; otherwise the check below would pass even if
    // nothing had been set.
    options.Check1->setChecked(false);
    int setProps = 0;
    bool appliedAfterDefaults = false;
    // The hook looks at the options at the moment it is called. That proves the order: ticket
    // numbers and colours must be in place before they are applied, not merely by the end.
    options.settings().setPropHook = [&](const DisplayOptions& o) {
        ++setProps;
        appliedAfterDefaults = o.seiriVisible && o.seiriColors == std::array<uint32_t, 3>{0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    };
    std::array<QPixmap, 3> imgRes;
    QPixmap shown;
    ApplyModelDefaults(options.settings(), imgRes, [&](const QPixmap& p) { shown = p; });
    EXPECT_TRUE(options.Check1->isChecked());
    EXPECT_TRUE(options.Frame3->isEnabled());
    // Exactly one call is expected, so changing several defaults must not apply the options
    // several times.
    EXPECT_EQ(setProps, 1);
    EXPECT_TRUE(appliedAfterDefaults);
    const qint64 key = builtInPanelPicture().cacheKey();
    // All three states share the one built-in picture, so every key equals that of
    // builtInPanelPicture().
    for (const QPixmap& p : imgRes) EXPECT_EQ(p.cacheKey(), key);
    EXPECT_EQ(shown.cacheKey(), key);
    EXPECT_EQ(shown.size(), QSize(621, 330));
}

}  // namespace
