// SPDX-License-Identifier: GPL-3.0-or-later
// Reading announcement files far larger than any route needs: one line of 8 MB.
#include <gtest/gtest.h>

#include "announce/mdlR_Tape.h"
#include "platform/cp932.h"

namespace {

TEST(TapeRead, OneLongLineIsReadWhole) {
    // Kanji, half-width katakana (one byte each, three in UTF-8) and quotes, repeated.
    const QString unit = QStringLiteral("次は市役所前です、ｼﾔｸｼｮﾏｴ\"");
    const QString text = unit.repeated((8 << 20) / int(unit.size()));
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"plain", platform::toCp932(text) + ",1,2\r\n"},
        {"quoted", "\"" + platform::toCp932(doubled) + "\",1,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mdlR_Tape::TapeTable table;
        ASSERT_TRUE(mdlR_Tape::ParseTapeFile(c.bytes, table));
        ASSERT_EQ(table.size(), 1);
        EXPECT_TRUE(table[0].Text == text);
        EXPECT_EQ(table[0].StepMark, 1);
        EXPECT_EQ(table[0].SoundFlag, 2);
    }
}

}  // namespace
