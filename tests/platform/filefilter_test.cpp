// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/filefilter.h"

namespace {

using namespace QRB4Res;

// Checks the two steps from a zero-separated filter string to Qt's name filters: parseFileFilter
// splits the bytes into labels and masks, and qtNameFilters writes those as Qt expects them.
TEST(FileFilter, ReadsLabelPatternPairsUpToTheEndMark) {
    struct Case {
        const char* name;
        QByteArray filter;
        QList<FileType> expected;
    };
    // The literals with embedded zeros need an explicit length, or QByteArray would stop at the
    // first one. "A\0*.a\0B" is 7 bytes and leaves B without a pattern, so only A is returned.
    const Case cases[] = {
        {"two types",
         buildFileFilter({{"Waveサウンド(*.wav)", "*.wav"}, {"MIDIサウンド(*.mid)", "*.mid"}}),
         {{QStringLiteral("Waveサウンド(*.wav)"), {"*.wav"}}, {QStringLiteral("MIDIサウンド(*.mid)"), {"*.mid"}}}},
        {"no end mark",
         buildFileFilter({{"GIF画像(*.gif)", "*.gif"}}).chopped(1),
         {{QStringLiteral("GIF画像(*.gif)"), {"*.gif"}}}},
        {"several masks", buildFileFilter({{"絵", "*.bmp; *.dib"}}), {{QStringLiteral("絵"), {"*.bmp", "*.dib"}}}},
        {"stops at the end mark", buildFileFilter({{"A", "*.a"}}) + QByteArray("B\0*.b\0", 6), {{"A", {"*.a"}}}},
        {"label without pattern", QByteArray("A\0*.a\0B", 7), {{"A", {"*.a"}}}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<FileType> got = parseFileFilter(c.filter);
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].label, c.expected[i].label);
            EXPECT_EQ(got[i].masks, c.expected[i].masks);
        }
    }
}

TEST(FileFilter, QtFiltersListTheMasksOnce) {
    // A label that already shows its mask stays as it is, one without gets the masks appended in
    // parentheses, and semicolons inside the parentheses become the spaces Qt separates masks
    // with.
    EXPECT_EQ(qtNameFilters({{QStringLiteral("ビットマップ(*.bmp)"), {"*.bmp"}},
                             {QStringLiteral("絵"), {"*.bmp", "*.dib"}},
                             {QStringLiteral("絵(*.bmp;*.dib)"), {"*.bmp", "*.dib"}}}),
              QStringList({QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("絵 (*.bmp *.dib)"),
                           QStringLiteral("絵(*.bmp *.dib)")}));
}

}  // namespace
