#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/filefilter.h"

namespace {

using namespace QRB4Res;

QByteArray filterOf(std::initializer_list<const char16_t*> parts, bool endMark = true) {
    QByteArray out;
    for (const char16_t* p : parts) out += platform::toCp932(QString::fromUtf16(p)) + '\0';
    if (endMark) out += '\0';
    return out;
}

TEST(FileFilter, ReadsLabelPatternPairsUpToTheEndMark) {
    struct Case {
        const char* name;
        QByteArray filter;
        QList<FileType> expected;
    };
    const Case cases[] = {
        {"two types", filterOf({u"Waveサウンド(*.wav)", u"*.wav", u"MIDIサウンド(*.mid)", u"*.mid"}),
         {{QStringLiteral("Waveサウンド(*.wav)"), {"*.wav"}}, {QStringLiteral("MIDIサウンド(*.mid)"), {"*.mid"}}}},
        {"no end mark", filterOf({u"GIF画像(*.gif)", u"*.gif"}, false), {{QStringLiteral("GIF画像(*.gif)"), {"*.gif"}}}},
        {"several masks", filterOf({u"絵", u"*.bmp; *.dib"}), {{QStringLiteral("絵"), {"*.bmp", "*.dib"}}}},
        {"stops at the end mark", filterOf({u"A", u"*.a"}) + QByteArray("B\0*.b\0", 6), {{"A", {"*.a"}}}},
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
    EXPECT_EQ(qtNameFilters({{QStringLiteral("ビットマップ(*.bmp)"), {"*.bmp"}},
                             {QStringLiteral("絵"), {"*.bmp", "*.dib"}},
                             {QStringLiteral("絵(*.bmp;*.dib)"), {"*.bmp", "*.dib"}}}),
              QStringList({QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("絵 (*.bmp *.dib)"),
                           QStringLiteral("絵(*.bmp *.dib)")}));
}

}  // namespace
