// SPDX-License-Identifier: GPL-3.0-or-later
// The number rule in front of a dictionary that reads digits: only the forms it
// misreads are rewritten, and each change names the span it replaces.
#include <gtest/gtest.h>

#include "announce/NumberMends.h"

using namespace announce;

namespace {

// Runs each text through mendNumbers and compares the whole result, so a row with equal sides
// proves that nothing was touched. The second test takes the same work apart: numberChanges finds
// the spans, applyChanges puts the replacements in.
TEST(NumberMends, OnlyWhatTheDictionaryMisreadsIsRewritten) {
    const struct {
        const char16_t* text;
        const char16_t* handedOn;
    } cases[] = {
        // Read right by the dictionary as written: left alone.
        {u"20日", u"20日"},
        {u"300本", u"300本"},
        {u"3丁目", u"3丁目"},
        {u"南加瀬住宅前１番のりば", u"南加瀬住宅前１番のりば"},
        {u"10時30分", u"10時30分"},
        {u"1,000円", u"1,000円"},
        {u"2.5km", u"2.5km"},
        {u"12:30:15", u"12:30:15"},  // no time of hours and minutes
        {u"1:5", u"1:5"},
        {u"31:00", u"31:00"},
        {u"5:60", u"5:60"},
        {u"123:45", u"123:45"},
        {u"2区", u"2区"},
        {u"3系統", u"3系統"},
        {u"1000区間", u"1000区間"},
        {u"5mm", u"5mm"},
        // Rewritten.
        {u"0時", u"零時"},
        {u"０時15分", u"零時15分"},
        {u"00時", u"零時"},
        {u"5:05発", u"5時5分発"},
        {u"6:00発", u"6時発"},
        {u"0:30", u"零時30分"},
        {u"２２：４５", u"22時45分"},
        {u"05:10と23:59", u"5時10分と23時59分"},
        {u"1区間", u"いっ区間"},
        {u"6区間", u"ろっ区間"},
        {u"8系統", u"はっ系統"},
        {u"10系統", u"じゅっ系統"},
        {u"21区間", u"20いっ区間"},
        {u"110系統", u"100じゅっ系統"},
        {u"100区間", u"ひゃっ区間"},
        {u"1100区間", u"1000ひゃっ区間"},
        {u"50m先", u"50メートル先"},
        {u"100ｍ", u"100メートル"},
        {u"1234567890123456", u"1234567890123456"},
        {u"12345678901234567", u"1234-5678-9012-3456-7"},
        {u"12345678901234567番𠮷", u"1234-5678-9012-3456-7番𠮷"},
    };
    // Only the end of a number that changes its sound is spelt out: 21区間 keeps 20 and turns 1 into
    // いっ, 1100区間 keeps 1000. Sixteen digits pass unchanged, while seventeen are split into groups
    // of four from the left.
    for (const auto& c : cases) {
        EXPECT_EQ(mendNumbers(QString::fromUtf16(c.text)), QString::fromUtf16(c.handedOn))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(NumberMends, EachChangeNamesTheSpanItReplaces) {
    const QString text = u"始発は5:05、0時台は1区間"_qs;
    const QList<TextChange> changes = numberChanges(text);
    // Stops here on a wrong count, as the indexes below would run past the list.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(text.mid(changes[0].start, changes[0].length), u"5:05"_qs);
    EXPECT_EQ(changes[0].replacement, u"5時5分"_qs);
    EXPECT_EQ(text.mid(changes[1].start, changes[1].length), u"0時"_qs);
    // The span is the digit alone, at position 12; 区間 decides the reading but stays outside,
    // whereas 時 belongs to the span of 0時.
    EXPECT_EQ(text.mid(changes[2].start, changes[2].length), u"1"_qs);
    EXPECT_EQ(changes[2].replacement, u"いっ"_qs);
    // Starts count in the original text, not in the partly changed one; the last replacement is a
    // character longer than its span, so 15 characters become 16.
    EXPECT_EQ(applyChanges(text, changes), u"始発は5時5分、零時台はいっ区間"_qs);
    // Digits alone cause no change: 230円 has none of the forms to mend.
    EXPECT_TRUE(numberChanges(u"運賃は230円です"_qs).isEmpty());
    EXPECT_TRUE(numberChanges(QString()).isEmpty());
}

}  // namespace
