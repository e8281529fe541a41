// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "platform/cp932.h"
#include "settings/OptionFields.h"
#include "settings/SettingsRecord.h"
#include "settingsfixture.h"

using namespace settingsfixture;
using k72::SettingsDecodeError;
using k72::SettingsRecord;

namespace {

// Every field of a against b, by the layout table, so a swapped pair shows by name.
void expectSameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    // Each table entry holds a member pointer in a variant. The visitor is compiled once for each
    // member type and applies the pointer to both records, so a field added to the table is
    // compared here without further work.
    for (const Field& f : optionLayout()) {
        SCOPED_TRACE(f.name);
        std::visit([&](auto member) { EXPECT_EQ(a.option.*member, b.option.*member); }, f.member);
    }
    // The table covers the option part alone. The panel, form, colour and digit values are listed
    // by hand, so a new one has to be added here or a difference in it goes unseen.
    EXPECT_EQ(a.ctrlData.EntryMode, b.ctrlData.EntryMode);
    EXPECT_EQ(a.ctrlData.ScrollSpeed, b.ctrlData.ScrollSpeed);
    EXPECT_EQ(a.ctrlData.ScrollInterval, b.ctrlData.ScrollInterval);
    EXPECT_EQ(a.ctrlData.LateNight, b.ctrlData.LateNight);
    EXPECT_EQ(a.ctrlData.PreviewOpen, b.ctrlData.PreviewOpen);
    EXPECT_EQ(a.ctrlData.PanelLeft, b.ctrlData.PanelLeft);
    EXPECT_EQ(a.ctrlData.PanelTop, b.ctrlData.PanelTop);
    EXPECT_EQ(a.form.DisplayLeft, b.form.DisplayLeft);
    EXPECT_EQ(a.form.DisplayTop, b.form.DisplayTop);
    EXPECT_EQ(a.customColors, b.customColors);
    for (int k = 0; k < k72::kDegitInfoCount; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(a.degit[k].Shift, b.degit[k].Shift);
        EXPECT_EQ(a.degit[k].ZeroMode, b.degit[k].ZeroMode);
        EXPECT_EQ(a.degit[k].FillZero, b.degit[k].FillZero);
    }
}

// The smallest record used as a sound starting point. Its date takes 10 bytes, so the 558 bytes of
// its image leave 548 for everything of fixed size.
SettingsRecord datedRecord() {
    SettingsRecord r;
    r.option.FixedDate = QStringLiteral("2026/12/20");
    return r;
}

TEST(SettingsRecord, LayoutHasSixtyFiveFieldsSeventeenTextsAndFixedSizes) {
    ASSERT_EQ(optionLayout().size(), 65u);
    int texts = 0;
    // holds_alternative gives a bool, which adds 1 for each text field.
    for (const Field& f : optionLayout()) texts += std::holds_alternative<TextField>(f.member);
    EXPECT_EQ(texts, k72::kSettingsTextCount);
    // A record without texts leaves just the fixed part: the numbers and the length in front of
    // each text.
    EXPECT_EQ(layoutImage(SettingsRecord{}).size(), k72::kSettingsFixedBytes);
}

// The program's field table against the file's layout, entry by entry: a
// swapped, missing or mistyped field shows by name.
TEST(SettingsRecord, TheFieldTableIsTheFilesLayout) {
    const auto table = k72::optionFields();
    // An ASSERT because the loop uses one index for both tables and would run past the end of the
    // shorter one.
    ASSERT_EQ(table.size(), optionLayout().size());
    for (size_t i = 0; i < table.size(); ++i) {
        const k72::OptionField& f = table[i];
        const Field& expected = optionLayout()[i];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(f.name, expected.name);
        // Comparing the variants checks the member's type and the member itself, so two fields of
        // the same type that are swapped still differ.
        EXPECT_TRUE(f.member == expected.member);
        if (std::holds_alternative<ShortField>(expected.member)) {
            // The layout splits 16-bit fields into check boxes, option buttons and lists, as each
            // has its own range of legal values. Texts and colours are told apart by the member's
            // type alone.
            const k72::OptionKind kind = expected.kind == Short::Check    ? k72::OptionKind::Check
                                         : expected.kind == Short::Option ? k72::OptionKind::Option
                                                                          : k72::OptionKind::List;
            EXPECT_EQ(f.kind, kind);
            EXPECT_EQ(f.entries, expected.listEntries);
        } else {
            EXPECT_EQ(f.kind, std::holds_alternative<TextField>(expected.member) ? k72::OptionKind::Text
                                                                                 : k72::OptionKind::Color);
        }
    }
}

TEST(SettingsRecord, SizeIs558WithOnlyTheDateAndEachTextByteAddsOne) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing and
        // convert to it.
        void (*change)(k72::OptionInfo&);
        int size;
    };
    // Sizes count code page 932 bytes, not characters: 駅 takes two and the half-width ｱ one. In
    // the row with two texts "a.wav" adds 5 and "券.4SP" adds 2 + 4 = 6, which makes 569.
    const Case cases[] = {
        {"only the date", [](k72::OptionInfo&) {}, 558},
        {"one ASCII byte", [](k72::OptionInfo& o) { o.FareFolder = "C"; }, 559},
        {"one double-byte character", [](k72::OptionInfo& o) { o.TapeSound3 = "駅"; }, 560},
        {"two texts", [](k72::OptionInfo& o) { o.StepSound = "a.wav", o.SeiriPlgFile = "券.4SP"; }, 558 + 5 + 6},
        {"half-width kana is one byte", [](k72::OptionInfo& o) { o.ResetSound = "ｱ"; }, 559},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so the texts of one don't add to the size of the next.
        SettingsRecord r = datedRecord();
        c.change(r.option);
        EXPECT_EQ(k72::encodeSettings(r).size(), c.size);
    }
}

TEST(SettingsRecord, MatchesAnIndependentWriterByteForByteBothWays) {
    const SettingsRecord r = distinctRecord();
    // This image comes from the fixture's own writer. A round trip alone would not notice two
    // fields swapped in both encodeSettings and decodeSettings; comparing with a second writer
    // does.
    const QByteArray image = layoutImage(r);
    EXPECT_EQ(k72::encodeSettings(r), image);

    SettingsRecord read;
    ASSERT_TRUE(k72::decodeSettings(image, &read).ok());
    expectSameRecord(read, r);
    // Encoding what was read must give the same bytes, which also covers anything the field
    // comparison does not list.
    EXPECT_EQ(k72::encodeSettings(read), image);
}

TEST(SettingsRecord, ValuesAreLittleEndianAndSigned) {
    SettingsRecord r = datedRecord();
    r.ctrlData.PanelLeft = -15;
    r.option.SeiriColorOff = 0x00C0FFEE;
    const QByteArray image = k72::encodeSettings(r);
    // The record is passed along because texts vary in length and move the fields that follow
    // them.
    const int colorAt = fieldOffset(r, "SeiriColorOff");
    // 0x00C0FFEE is stored lowest byte first as EE FF C0 00. The length is given because the last
    // byte is zero.
    EXPECT_EQ(image.mid(colorAt, 4), QByteArray("\xEE\xFF\xC0\x00", 4));
    // Counted from the end, where the sizes are fixed: EntryMode takes 2 bytes, the two scroll
    // values 4 each, LateNight and PreviewOpen 2 each, so PanelLeft begins 14 bytes into the tail.
    const qsizetype panelLeftAt = image.size() - k72::kTailBytes + 2 + 4 + 4 + 2 + 2;
    // -15 in 32 bits is 0xFFFFFFF1, so the lowest byte F1 comes first.
    EXPECT_EQ(image.mid(panelLeftAt, 4), QByteArray("\xF1\xFF\xFF\xFF", 4));
}

TEST(SettingsRecord, DegitCountIsWrittenAs50AndIgnoredOnReading) {
    const SettingsRecord r = distinctRecord();
    // The count stored in the image is varied while the entries stay in place. Zero, too few, too
    // many and negative counts must not change how many are read.
    for (int count : {0, 7, 49, 51, -1, 32767}) {
        SCOPED_TRACE(count);
        SettingsRecord read;
        ASSERT_TRUE(k72::decodeSettings(layoutImage(r, count), &read).ok());
        // Index 49 is the last of the 50 entries, so finding its values shows that the loop did
        // not stop at the stored count.
        EXPECT_EQ(read.degit[49].Shift, 3049);
        EXPECT_EQ(read.degit[49].FillZero, 5049);
        // Writing puts 50 back, whatever count the image was read with.
        EXPECT_EQ(k72::encodeSettings(read), layoutImage(r, 50));
    }
}

TEST(SettingsRecord, AListWithNoChoiceRoundTripsAsMinusOne) {
    // Lists allow -1 for no selection in addition to their entries 0 to listEntries - 1, so all of
    // them are set to it at once.
    SettingsRecord r = datedRecord();
    for (const Field& f : optionLayout())
        if (f.listEntries) r.option.*std::get<ShortField>(f.member) = -1;
    const QByteArray image = k72::encodeSettings(r);
    // One list is checked in the raw bytes as well: -1 in 16 bits is FF FF.
    EXPECT_EQ(image.mid(fieldOffset(r, "TsugiwaMode"), 2), QByteArray("\xFF\xFF", 2));
    SettingsRecord read;
    ASSERT_TRUE(k72::decodeSettings(image, &read).ok());
    for (const Field& f : optionLayout())
        if (f.listEntries) {
            EXPECT_EQ(read.option.*std::get<ShortField>(f.member), -1) << f.name;
        }
}

TEST(SettingsRecord, EveryShortenedImageIsRefusedAndLeavesTheRecord) {
    const QByteArray image = layoutImage(distinctRecord());
    const SettingsRecord before = datedRecord();
    // Tries every length from zero to one byte short, so cuts inside a number, a text length and a
    // text are all covered.
    for (qsizetype n = 0; n < image.size(); ++n) {
        // Copied anew each time, so a change made by one failed read can't hide in the next.
        SettingsRecord target = before;
        const auto result = k72::decodeSettings(image.left(n), &target);
        ASSERT_EQ(result.error, SettingsDecodeError::EndOfData) << n;
        // Decoding has to finish before the target is touched. Were fields stored as they are
        // read, the later cuts would leave values of the image in the target.
        ASSERT_EQ(target.option.FixedDate, before.option.FixedDate) << n;
        ASSERT_EQ(target.option.FareFolder, QString()) << n;
    }
}

TEST(SettingsRecord, OutOfRangeValuesAreRefusedByField) {
    struct Case {
        const char* field;
        QByteArray value;
        SettingsDecodeError error;
    };
    // Values are little-endian. 0C 00 is 12, one past the last entry 11 of that list, and FE FF is
    // -2, one below the permitted -1. 96 00 is 150 for a list that ends at 149. As text lengths,
    // 00 80 and FF FF are negative and refused as such, whereas FF 7F is 32767, a legal length
    // that the 558-byte image can't supply, hence EndOfData.
    const Case cases[] = {
        {"TicketNumberStyle", QByteArray("\x0C\x00", 2), SettingsDecodeError::ListIndex},
        {"TicketNumberStyle", QByteArray("\xFE\xFF", 2), SettingsDecodeError::ListIndex},
        {"InfoColumn", QByteArray("\x96\x00", 2), SettingsDecodeError::ListIndex},
        {"InfoRouteCell", QByteArray("\x32\x00", 2), SettingsDecodeError::ListIndex},
        {"TsugiwaMode", QByteArray("\x03\x00", 2), SettingsDecodeError::ListIndex},
        {"ChimeiFontMode", QByteArray("\x05\x00", 2), SettingsDecodeError::ListIndex},
        {"FareFolder", QByteArray("\x00\x80", 2), SettingsDecodeError::TextLength},
        {"SeiriPlgFile", QByteArray("\xFF\xFF", 2), SettingsDecodeError::TextLength},
        {"FixedDate", QByteArray("\xFF\x7F", 2), SettingsDecodeError::EndOfData},
    };
    const SettingsRecord source = datedRecord();
    const QByteArray image = k72::encodeSettings(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QByteArray damaged = image;
        // Two bytes are replaced by two, so the image keeps its size and the other fields their
        // places. For a text the offset is that of its length.
        damaged.replace(fieldOffset(source, c.field), 2, c.value);
        SettingsRecord target;
        // A mark that the image does not contain. A decoder that gave up halfway, having already
        // stored fields, would have overwritten it.
        target.option.TapeFolder = "kept";
        const auto result = k72::decodeSettings(damaged, &target);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.field, c.field);
        EXPECT_EQ(target.option.TapeFolder, "kept");
    }
}

// Every check box takes 0, 1 and 2 (grey) and every option button -1 and 0;
// a value just past either end refuses the file, named by its field.
TEST(SettingsRecord, CheckBoxAndOptionButtonValuesOutsideTheirRangeAreRefused) {
    const SettingsRecord source = datedRecord();
    const QByteArray image = k72::encodeSettings(source);
    // Counts the fields tested, so that a filter which lets too few through can't make the test
    // pass.
    int checked = 0;
    for (const Field& f : optionLayout()) {
        // Lists are skipped because their upper end differs from one to the next; they are tested
        // by themselves.
        if (!std::holds_alternative<ShortField>(f.member) || f.kind == Short::List) continue;
        SCOPED_TRACE(f.name);
        ++checked;
        const bool check = f.kind == Short::Check;
        const std::vector<int> good = check ? std::vector<int>{0, 1, 2} : std::vector<int>{-1, 0};
        // -1 is wrong for a check box but right for an option button, and 1 the other way round,
        // so mixing up the two kinds fails here.
        const std::vector<int> bad = check ? std::vector<int>{-1, 3, 5} : std::vector<int>{-2, 1};
        for (int v : good) {
            QByteArray accepted = image;
            accepted.replace(fieldOffset(source, f.name), 2, Bytes().i16(v).out);
            SettingsRecord read;
            ASSERT_TRUE(k72::decodeSettings(accepted, &read).ok()) << v;
            // The value must arrive as written, grey included, and not be reduced to on or off.
            EXPECT_EQ(read.option.*std::get<ShortField>(f.member), v);
        }
        for (int v : bad) {
            QByteArray damaged = image;
            damaged.replace(fieldOffset(source, f.name), 2, Bytes().i16(v).out);
            SettingsRecord target;
            target.option.TapeFolder = "kept";
            const auto result = k72::decodeSettings(damaged, &target);
            EXPECT_EQ(result.error, check ? SettingsDecodeError::CheckValue : SettingsDecodeError::OptionValue) << v;
            EXPECT_EQ(result.field, f.name) << v;
            EXPECT_EQ(target.option.TapeFolder, "kept") << v;
        }
    }
    // The 10 check boxes and 19 option buttons of the layout.
    EXPECT_EQ(checked, 10 + 19);

    // The panel's two check boxes, in the share after the options.
    const qsizetype lateNightAt = image.size() - k72::kTailBytes + 2 + 4 + 4;
    // PreviewOpen follows LateNight directly, and each takes 2 bytes.
    for (const auto& [at, name] : {std::pair{lateNightAt, "LateNight"}, std::pair{lateNightAt + 2, "PreviewOpen"}}) {
        SCOPED_TRACE(name);
        // Grey, stored as 2, is accepted here like in the options, and 3 is the first value
        // refused.
        QByteArray grey = image;
        grey.replace(at, 2, Bytes().i16(2).out);
        SettingsRecord read;
        EXPECT_TRUE(k72::decodeSettings(grey, &read).ok());
        QByteArray damaged = image;
        damaged.replace(at, 2, Bytes().i16(3).out);
        const auto result = k72::decodeSettings(damaged, &read);
        EXPECT_EQ(result.error, SettingsDecodeError::CheckValue);
        EXPECT_EQ(result.field, name);
    }
}

// The panel's entry frame and scroll bars at the ends of their ranges are
// taken; a value just past either end refuses the file, named by its field.
TEST(SettingsRecord, PanelValuesOutsideTheirRangeAreRefused) {
    const SettingsRecord source = datedRecord();
    const QByteArray image = k72::encodeSettings(source);
    const qsizetype tail = image.size() - k72::kTailBytes;  // EntryMode, then the two 32-bit bars
    struct Case {
        const char* field;
        qsizetype at;
        bool wide;
        int64_t lowest, highest;
    };
    // Offsets follow from the widths: EntryMode takes 2 bytes, so ScrollSpeed begins at tail + 2,
    // and its 4 bytes put ScrollInterval at tail + 6.
    const Case cases[] = {
        {"EntryMode", tail, false, 0, 1},
        {"ScrollSpeed", tail + 2, true, 1, 2000},
        {"ScrollInterval", tail + 6, true, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Builds the sound image with one value exchanged. As many bytes go in as come out, 4 or 2
        // by the field's width, so the fields after it don't move.
        auto with = [&](int64_t v) {
            QByteArray b = image;
            b.replace(c.at, c.wide ? 4 : 2, c.wide ? Bytes().i32(v).out : Bytes().i16(int(v)).out);
            return b;
        };
        for (int64_t v : {c.lowest, c.highest}) {
            SettingsRecord read;
            ASSERT_TRUE(k72::decodeSettings(with(v), &read).ok()) << v;
            // Encoding again must reproduce the image, which shows that a value at the end of its
            // range is kept and not adjusted.
            EXPECT_EQ(k72::encodeSettings(read), with(v)) << v;
        }
        // For ScrollSpeed these are 0, 2001 and -32768. The last is the lowest 16-bit number, so
        // it can be written at either width.
        for (int64_t v : {c.lowest - 1, c.highest + 1, int64_t(-32768)}) {
            SettingsRecord target;
            target.option.TapeFolder = "kept";
            const auto result = k72::decodeSettings(with(v), &target);
            EXPECT_EQ(result.error, SettingsDecodeError::PanelValue) << v;
            EXPECT_EQ(result.field, c.field) << v;
            EXPECT_EQ(target.option.TapeFolder, "kept") << v;
        }
    }
}

TEST(SettingsRecord, LastEntriesOfEachListAreAccepted) {
    SettingsRecord r = datedRecord();
    for (const Field& f : optionLayout())
        if (f.listEntries) r.option.*std::get<ShortField>(f.member) = int16_t(f.listEntries - 1);
    // The accepting side of the list checks: listEntries - 1 is legal, while 150 for InfoColumn
    // and 12 for TicketNumberStyle, one higher, are refused further up.
    SettingsRecord read;
    ASSERT_TRUE(k72::decodeSettings(k72::encodeSettings(r), &read).ok());
    EXPECT_EQ(read.option.InfoColumn, 149);
    EXPECT_EQ(read.option.TicketNumberStyle, 11);
}

TEST(SettingsRecord, BytesAfterTheRecordAreIgnored) {
    const SettingsRecord r = distinctRecord();
    SettingsRecord read;
    // The extra 100 bytes are not zero, so any of them taken for a value would show in the
    // comparison.
    ASSERT_TRUE(k72::decodeSettings(layoutImage(r) + QByteArray(100, '\x7F'), &read).ok());
    expectSameRecord(read, r);
}

TEST(SettingsRecord, TextsWithoutACp932FormAreWrittenWithQuestionMarksAndNamed) {
    SettingsRecord r = datedRecord();
    r.option.FareFolder = QStringLiteral("/data/바스");  // Hangul has no code page 932 form
    r.option.TapeFolder = QStringLiteral("/data/次は");
    QStringList changed;
    // The list of changed fields is an optional argument; encoding goes ahead either way and still
    // gives a readable image.
    const QByteArray image = k72::encodeSettings(r, &changed);
    EXPECT_EQ(changed, QStringList{"FareFolder"});
    SettingsRecord read;
    ASSERT_TRUE(k72::decodeSettings(image, &read).ok());
    EXPECT_EQ(read.option.FareFolder, "/data/??");
    EXPECT_EQ(read.option.TapeFolder, "/data/次は");
}

TEST(SettingsRecord, AnOverlongTextIsCutAtTheLastWholeCharacter) {
    SettingsRecord r = datedRecord();
    // A text length is a signed 16-bit number of at most 32767, and 16384 x 2 = 32768 is one byte
    // too many.
    r.option.StepSound = QString(16384, QChar(u'駅'));  // 32768 bytes
    QStringList changed;
    const QByteArray image = k72::encodeSettings(r, &changed);
    EXPECT_EQ(changed, QStringList{"StepSound"});
    SettingsRecord read;
    ASSERT_TRUE(k72::decodeSettings(image, &read).ok());
    // Cutting at 32767 would leave the first half of a two-byte character, so the cut goes back to
    // 32766 bytes, which is 16383 characters.
    EXPECT_EQ(read.option.StepSound, QString(16383, QChar(u'駅')));
    EXPECT_EQ(image.size(), 558 + 32766);
}

// Damaged images built from a sound one: random bytes overwritten, the tail
// cut or extended. Each is read whole or refused; a refusal leaves the target.
TEST(SettingsRecord, RandomlyDamagedImagesAreReadOrRefusedWhole) {
    const QByteArray sound = layoutImage(distinctRecord());
    // The fixed seed gives the same damage in every run, so the round number in a failure message
    // is enough to repeat it.
    std::mt19937 rng(72);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray image = sound;
        const int flips = 1 + int(rng() % 8);
        // The same place may be hit twice, and a byte may receive the value it already had, so
        // some rounds change little.
        for (int i = 0; i < flips; ++i) image[int(rng() % image.size())] = char(rng());
        // About half the rounds also lose their end, keeping anything from no bytes to all but
        // one.
        if (rng() % 2) image.truncate(int(rng() % image.size()));
        SettingsRecord target = datedRecord();
        const auto result = k72::decodeSettings(image, &target);
        // An accepted image is not looked at further: many fields allow any number, so random
        // bytes there are legal values.
        if (result.ok()) continue;
        ++refused;
        // A refused image must leave the target with the date it had and its empty folder.
        ASSERT_EQ(target.option.FixedDate, "2026/12/20") << round;
        ASSERT_EQ(target.option.FareFolder, QString()) << round;
    }
    // Roughly 1500 of the 3000 rounds are shortened, which puts the expected number of refusals
    // well above this floor.
    EXPECT_GT(refused, 1000);  // the damage reached the checks, not only the numbers
}

}  // namespace
