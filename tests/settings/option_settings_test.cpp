// SPDX-License-Identifier: GPL-3.0-or-later
// The options as the fare operation reads them, over a real options share:
// which field each reader takes and how its control's value is meant.
#include <gtest/gtest.h>

#include "settings/OptionSettings.h"

namespace {

using k72::OptionInfo;
using k72::OptionSettings;

// The sound boxes as the dialog numbers them, written out by hand.
TEST(OptionReaders, EachSoundBoxReadsItsOwnText) {
    // The field is a pointer to member, so one table serves both for writing the texts and for
    // checking the readers. Number 2 is missing from it, as no sound box has that number.
    const struct {
        int box;
        QString OptionInfo::*field;
    } boxes[] = {
        {0, &OptionInfo::RouteSetSound}, {1, &OptionInfo::ResetSound}, {3, &OptionInfo::TapeSound},
        {4, &OptionInfo::TapeSound1},    {5, &OptionInfo::TapeSound2}, {6, &OptionInfo::TapeSound3},
        {7, &OptionInfo::StepSound},     {8, &OptionInfo::StepSound1}, {9, &OptionInfo::StepSound2},
        {10, &OptionInfo::StepSound3},
    };
    OptionInfo info;
    for (const auto& b : boxes) info.*b.field = QStringLiteral("box%1.wav").arg(b.box);
    // A text outside the sound fields, there to show up if a box number were mapped to the wrong
    // member.
    info.FareFolder = QStringLiteral("not a sound");
    const OptionSettings options(info);
    for (const auto& b : boxes) EXPECT_EQ(options.soundFile(b.box), QStringLiteral("box%1.wav").arg(b.box));
    // Just below the range, the gap inside it, and just above it: each gives an empty text rather
    // than a neighbour's.
    for (int box : {-1, 2, 11}) EXPECT_EQ(options.soundFile(box), QString()) << box;
}

TEST(OptionReaders, ListIndexesNameCellsAndColumnsFromOne) {
    OptionInfo info;
    // Made before the fields are set, yet the readers below see the new values: options reads info
    // itself, not a copy, so info has to outlive it.
    const OptionSettings options(info);
    info.StepSoundColumn = 0;
    info.InfoColumn = 149;
    info.InfoOrderCell = 0;
    info.InfoSeiriCell = 1;
    info.InfoRouteCell = 48;
    info.InfoColumnCell = 49;
    // The file keeps a list index from 0 and the readers count from 1, so index 0 is column 1 and
    // index 149 is column 150, the last of its list.
    EXPECT_EQ(options.stepSoundColumn(), 1);
    EXPECT_EQ(options.infoColumn(), 150);
    EXPECT_EQ(options.infoCell(0), 1);
    EXPECT_EQ(options.infoCell(1), 2);
    EXPECT_EQ(options.infoCell(2), 49);
    EXPECT_EQ(options.infoCell(3), 50);
    info.StepSoundColumn = 149;
    EXPECT_EQ(options.stepSoundColumn(), 150);
    // The digits are 0 to 3. Outside them the cell is 0, which no real digit can give, since its
    // index 0 already reads as 1.
    for (int k : {-1, 4}) {
        EXPECT_EQ(options.infoCell(k), 0) << k;
        EXPECT_FALSE(options.infoDigitOn(k)) << k;
    }
}

// A check box counts as on only when ticked: grey (2) is off.
TEST(OptionReaders, OnlyATickedBoxTurnsItsOptionOn) {
    // The order here is the digit number that infoDigitOn takes: 0 order, 1 seiri, 2 route, 3
    // column.
    int16_t OptionInfo::*const infoBoxes[] = {&OptionInfo::InfoOrderOn, &OptionInfo::InfoSeiriOn,
                                              &OptionInfo::InfoRouteOn, &OptionInfo::InfoColumnOn};
    for (int16_t value : {0, 1, 2}) {
        SCOPED_TRACE(value);
        OptionInfo info;
        for (int16_t OptionInfo::*box : infoBoxes) info.*box = value;
        info.InfoOrderFromZero = value;
        info.UseSeiriPrev = value;
        const OptionSettings options(info);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(options.infoDigitOn(k), value == 1) << k;
        EXPECT_EQ(options.rowNumberFromZero(), value == 1);
        EXPECT_EQ(options.ticketPreviewOn(), value == 1);
    }
    // Each box turns on its own digit only.
    OptionInfo info;
    info.InfoRouteOn = 1;
    const OptionSettings options(info);
    // Compared as one list, so a failure shows all four digits at once.
    EXPECT_EQ((std::vector<bool>{options.infoDigitOn(0), options.infoDigitOn(1), options.infoDigitOn(2),
                                 options.infoDigitOn(3)}),
              (std::vector<bool>{false, false, true, false}));
}

TEST(OptionReaders, OptionButtonsChooseTheStepSoundAndTheDate) {
    OptionInfo info;
    OptionSettings options(info);
    // A fresh OptionInfo: the step sound is for all columns and does not wait, and the date mode
    // is 0.
    EXPECT_TRUE(options.stepSoundAlways());
    EXPECT_FALSE(options.stepSoundWaits());
    EXPECT_EQ(options.dateMode(), 0);
    // -1 is a selected option button. StepSoundAlways is not written here, yet stepSoundAlways()
    // turns false once StepSoundByColumn is selected.
    options.set(&OptionInfo::StepSoundByColumn, -1);
    options.set(&OptionInfo::StepSoundSync, -1);
    EXPECT_FALSE(options.stepSoundAlways());
    EXPECT_TRUE(options.stepSoundWaits());

    // A file may select more than one date button: the route setting's date goes first.
    const struct {
        int16_t each, atRouteSet, fixed;
        // The route setting's date is tested first, then the fixed date, and mode 0 is what
        // remains. So {0, -1, -1} gives 1, {-1, 0, -1} gives 2, and a file with no button selected
        // gives 0.
        int mode;
    } dates[] = {{-1, 0, 0, 0}, {0, -1, 0, 1}, {0, 0, -1, 2}, {0, -1, -1, 1}, {-1, 0, -1, 2}, {0, 0, 0, 0}};
    for (const auto& d : dates) {
        info.DateEachPrint = d.each;
        info.DateAtRouteSet = d.atRouteSet;
        info.DateFixed = d.fixed;
        EXPECT_EQ(options.dateMode(), d.mode) << d.each << d.atRouteSet << d.fixed;
    }
}

TEST(OptionReaders, TextsTheFileCannotKeepAreListedInFileOrder) {
    OptionInfo info;
    const OptionSettings options(info);
    // The circled digit is in CP932, so this text can be kept although it is not plain ASCII.
    info.FareFolder = QStringLiteral("/data/運賃①");
    EXPECT_TRUE(options.unsavableTexts().empty());
    info.SeiriPlgFile = QStringLiteral("/p/波〜線.4SP");  // 〜 reads back as another character
    // CP932 has no u with an umlaut.
    info.TapeFolder = QStringLiteral("/home/fü");
    // Each of these characters takes two bytes in CP932, so the text is 34001 bytes, more than a
    // signed 16-bit length can hold (32767). Its 17001 characters would fit, so the length has to
    // be counted in bytes.
    info.StepSound2 = QStringLiteral("/") + QString(17000, u'あ');  // longer than a text field
    info.FixedDate = QStringLiteral("2026/01/09");
    std::vector<QString> names;
    for (const k72::OptionField* f : options.unsavableTexts()) names.push_back(QString::fromLatin1(f->name));
    // The fields were set in another order, SeiriPlgFile first, so this shows the list follows the
    // file. FixedDate can be kept and is absent.
    EXPECT_EQ(names, (std::vector<QString>{"TapeFolder", "StepSound2", "SeiriPlgFile"}));
}

}  // namespace
