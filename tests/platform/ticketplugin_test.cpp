// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <QFile>

#include "platform/TicketPlugin.h"
#include "testsupport.h"

using namespace QRB4Res;

namespace {

// Gives the raw bytes of a sample plug-in from the source tree. A file that can't be opened comes
// back as an empty array, which the parser refuses, so callers stop at their ASSERT instead of
// testing nothing.
QByteArray sample(const char* name) {
    QFile f(QStringLiteral(K72_SOURCE_DIR "/samples/plugins/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small valid plug-in; cases below break one rule of it at a time.
QByteArray minimal(const QByteArray& info = R"("PrevWidth": 100, "PrevHeight": 50)",
                   const QByteArray& items = R"([{"type": "text", "rect": [0, 0, 100, 20], "text": "{ticket}"}])",
                   const QByteArray& extra = "") {
    // The three pieces are pasted in as text: info lands between the braces of the "info" object,
    // items is a whole JSON array, and extra follows it directly, so it must begin with its own
    // comma. The cases below also edit the result with replace(), which changes nothing when its
    // search text is absent. Respelling or respacing the defaults would therefore leave those
    // cases valid, and they would fail.
    return R"({"K72TicketPlugin": 1, "info": {)" + info + R"(}, "items": )" + items + extra + "}";
}

}  // namespace

TEST(TicketPluginReader, SamplesReadWithTheirCapabilities) {
    // parseTicketPlugin returns an empty optional on refusal, so the ASSERT has to come before the
    // first use of the arrow operator.
    const std::optional<TicketPlugin> full = parseTicketPlugin(sample("full.4SP"));
    ASSERT_TRUE(full);
    const PlgInfo& i = full->info;
    // The numbers are compared as one vector so that a mismatch prints the whole set. Both lists
    // must keep the same order, or one field is checked against another's value.
    EXPECT_EQ(std::vector<int>({i.PrevWidth, i.PrevHeight, i.CanDate, i.CanTime, i.CanRouteNo, i.CanStopName,
                                i.CanBarcode, i.BarcodeCount, i.RouteMax, i.BarcodeRouteMode, i.StopRangeLow,
                                i.StopRangeHigh, i.CorpCount}),
              std::vector<int>({224, 116, 1, 1, 1, 1, 1, 1, 99999, 1, 1, 301, 3}));
    EXPECT_EQ(full->companies, QStringList({"K72交通", "みなと市営バス", "山手観光バス"}));
    // The newline in the expected text shows that the remark's first line ends there and that the
    // line break survives reading.
    EXPECT_TRUE(full->remarks.startsWith(QStringLiteral("標準整理券（バーコード付き）\n")));
    EXPECT_EQ(full->items.size(), 10);

    const std::optional<TicketPlugin> plain = parseTicketPlugin(sample("plain.4SP"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->info.CanBarcode, 0);
    // The count and the list of names have to agree: a count without names and names without a
    // count are both refused in the damaged cases below.
    EXPECT_EQ(plain->info.CorpCount, 0);
    EXPECT_TRUE(plain->companies.isEmpty());
}

TEST(TicketPluginReader, DefaultsAndEditorMarks) {
    // Only the size is required; a UTF-8 mark from an editor is accepted.
    const std::optional<TicketPlugin> p = parseTicketPlugin("\xEF\xBB\xBF" + minimal());
    // Also guards p->items[0] below, which relies on the single text item that minimal() supplies
    // by default.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->info.PrevWidth, 100);
    // CanDate is absent from the file and reads as 0, so a capability has to be stated to be
    // granted.
    EXPECT_EQ(p->info.CanDate, 0);
    EXPECT_EQ(p->background, 0xFFFFFFu);
    EXPECT_EQ(p->items[0].points, 9);
    EXPECT_EQ(p->items[0].align, TicketAlign::Left);
    // Colours in either case of hex digit.
    const std::optional<TicketPlugin> coloured = parseTicketPlugin(minimal(
        R"("PrevWidth": 100, "PrevHeight": 50)",
        R"([{"type": "line", "from": [0, 0], "to": [1, 1], "color": "#a0B1c2"}])", R"(, "background": "#FFfe00")"));
    ASSERT_TRUE(coloured);
    // The hex digits keep their order in the number: "#a0B1c2" becomes 0xA0B1C2.
    EXPECT_EQ(coloured->items[0].color, 0xA0B1C2u);
    EXPECT_EQ(coloured->background, 0xFFFE00u);
}

TEST(TicketPluginReader, DamagedFilesAreNoPlugin) {
    // A barcode item that is valid on its own. It still needs CanBarcode 1 and a BarcodeCount of 1
    // in the info, which the check after the loop confirms.
    const QByteArray bar = R"({"type": "barcode", "rect": [0, 0, 100, 30], "symbology": "code128", "data": "1"})";
    QByteArray manyItems = "[";
    // The bound is inclusive, so the array gets kPluginMaxItems + 1 entries, one over the limit.
    // No comma goes before the first, which keeps the JSON well formed and leaves the count as the
    // reason for refusal.
    for (int i = 0; i <= kPluginMaxItems; ++i)
        manyItems += QByteArray(i ? "," : "") + R"({"type":"line","from":[0,0],"to":[1,1]})";
    manyItems += "]";
    // The brackets balance, so there is no syntax error to stop at; the depth or the array root
    // has to be refused without the parser running out of stack.
    const QByteArray nested = QByteArray(5000, '[') + QByteArray(5000, ']');
    // Each row names the broken rule, which is printed on failure, and holds the file's bytes. The
    // binary row passes its length of 12 because its first byte is zero and would otherwise end
    // the string at once. The last row pads a valid plug-in with spaces, which JSON allows after
    // the root, so that size alone can refuse it.
    const struct {
        const char* why;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"binary", QByteArray("\x00\x01\xFF\xFE\x80garbage", 12)},
        {"not JSON", "[K72]\nWidth=100"},
        {"array root", "[1, 2]"},
        {"deep nesting", nested},
        {"invalid UTF-8", minimal().replace("{ticket}", "\x82\xA0")},
        {"wrong version", minimal().replace("\"K72TicketPlugin\": 1", "\"K72TicketPlugin\": 2")},
        {"no version", minimal().replace("\"K72TicketPlugin\": 1,", "")},
        {"unknown top key", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", "[]", R"(, "script": "rm -rf /")")},
        {"no size", minimal(R"("PrevWidth": 100)")},
        {"zero width", minimal(R"("PrevWidth": 0, "PrevHeight": 50)")},
        {"huge height", minimal(R"("PrevWidth": 100, "PrevHeight": 100000)")},
        {"fractional size", minimal(R"("PrevWidth": 100.5, "PrevHeight": 50)")},
        {"size as text", minimal(R"("PrevWidth": "100", "PrevHeight": 50)")},
        {"flag 2", minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanDate": 2)")},
        {"negative route max", minimal(R"("PrevWidth": 100, "PrevHeight": 50, "RouteMax": -1)")},
        {"stop range reversed",
         minimal(R"("PrevWidth": 100, "PrevHeight": 50, "StopRangeLow": 9, "StopRangeHigh": 2)")},
        {"misspelt field", minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanDaet": 1)")},
        {"company count without names", minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CorpCount": 2)")},
        {"names without count", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", "[]", R"(, "companies": ["A"])")},
        {"empty company",
         minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CorpCount": 1)", "[]", R"(, "companies": [""])")},
        {"no items", R"({"K72TicketPlugin": 1, "info": {"PrevWidth": 100, "PrevHeight": 50}})"},
        {"too many items", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", manyItems)},
        {"item not object", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", "[3]")},
        {"unknown item type", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", R"([{"type": "program"}])")},
        {"unknown item key", minimal().replace("\"text\": \"{ticket}\"", "\"text\": \"{ticket}\", \"run\": 1")},
        {"zero-width rect", minimal().replace("[0, 0, 100, 20]", "[0, 0, 0, 20]")},
        {"rect far away", minimal().replace("[0, 0, 100, 20]", "[0, 99999999, 100, 20]")},
        {"short rect", minimal().replace("[0, 0, 100, 20]", "[0, 0, 100]")},
        {"unknown placeholder", minimal().replace("{ticket}", "{password}")},
        {"unclosed placeholder", minimal().replace("{ticket}", "{ticket")},
        {"stray brace", minimal().replace("{ticket}", "ticket}")},
        {"padding on a text", minimal().replace("{ticket}", "{stop:3}")},
        {"padding too wide", minimal().replace("{ticket}", "{ticket:12}")},
        {"font size zero", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"size\": 0")},
        {"unknown font", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"font\": \"comic\"")},
        {"bad colour", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"color\": \"red\"")},
        {"colour with 0x", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"color\": \"#0x1234\"")},
        {"colour with a sign", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"color\": \"#+12345\"")},
        {"colour with a space", minimal().replace("\"{ticket}\"", "\"{ticket}\", \"color\": \"# 12345\"")},
        {"background with 0X", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", "[]", R"(, "background": "#0Xffff")")},
        {"barcode without capability", minimal(R"("PrevWidth": 100, "PrevHeight": 50)", "[" + bar + "]")},
        {"barcode count wrong",
         minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanBarcode": 1, "BarcodeCount": 2)", "[" + bar + "]")},
        {"capability without barcode",
         minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanBarcode": 1, "BarcodeCount": 1)")},
        {"unknown symbology", minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanBarcode": 1, "BarcodeCount": 1)",
                                      "[" + QByteArray(bar).replace("code128", "pdf417") + "]")},
        {"too large", minimal() + QByteArray(kPluginMaxBytes, ' ')},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by an earlier case can't satisfy the
        // check for this one.
        QString error;
        EXPECT_FALSE(parseTicketPlugin(c.bytes, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
    // The counterpart to the barcode rows: the same item with a matching capability and count is
    // accepted, so those rows are not refused because of the item itself.
    EXPECT_TRUE(parseTicketPlugin(
        minimal(R"("PrevWidth": 100, "PrevHeight": 50, "CanBarcode": 1, "BarcodeCount": 1)", "[" + bar + "]")))
        << "the barcode cases are one rule away from valid";
}

TEST(TicketPluginReader, EveryTruncationOfTheSampleIsRefused) {
    const QByteArray full = sample("full.4SP");
    // With an empty sample lastIndexOf would give -1, the loop would not run, and the test would
    // pass without checking a single prefix.
    ASSERT_FALSE(full.isEmpty());
    // The last brace closes the root object. A prefix that includes it may be complete JSON
    // lacking just a final newline, so the loop stays below it.
    const qsizetype end = full.lastIndexOf('}');
    for (qsizetype n = 0; n < end; ++n) EXPECT_FALSE(parseTicketPlugin(full.left(n))) << n;
}

TEST(TicketPluginReader, FilesThatCannotBePlugins) {
    testsupport::TempDir dir;
    QString error;
    EXPECT_FALSE(readTicketPlugin(dir.path(), &error)) << "a folder";
    // The error argument can be left out, here and in the next calls.
    EXPECT_FALSE(readTicketPlugin(dir.path() + "/missing.4SP"));
    EXPECT_FALSE(readTicketPlugin(QString()));
    // Opening this device succeeds and it delivers bytes without end, so a reader that reads until
    // end of file would hang here.
    EXPECT_FALSE(readTicketPlugin(QStringLiteral("/dev/zero"))) << "a device that never ends";
    const QString fifo = dir.path() + "/pipe.4SP";  // a pipe without a writer is not waited on
    // mkfifo needs the name in the file system's own encoding. The array from encodeName is a
    // temporary, but it lives until the end of the full expression, so the pointer is good for the
    // call.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(readTicketPlugin(fifo, &error));
    EXPECT_TRUE(error.contains("not a regular file")) << qPrintable(error);
    // A valid plug-in followed by newlines, so nothing but its size is wrong.
    const QString big = dir.write("big.4SP", minimal() + QByteArray(kPluginMaxBytes, '\n'));
    EXPECT_FALSE(readTicketPlugin(big));
    // The same text without the padding is accepted from disk, which shows that the refusals above
    // are not a general failure to read.
    EXPECT_TRUE(readTicketPlugin(dir.write("ok.4SP", minimal())));
}

TEST(TicketTemplate, Expansion) {
    TicketFields f;
    f.stopName = QStringLiteral("市役所前");
    f.date = QStringLiteral("01-09-2008");
    f.time = QStringLiteral("07:05:00");
    f.company = QStringLiteral("K72交通");
    f.routeNo = 12;
    f.ticketNo = 3;
    f.rowNo = 7;
    // The number after a colon is a width filled with zeros: route 12 at width 5 gives 00012 and
    // ticket 3 at width 3 gives 003, together 00012003. Route mode 0 appends a 0 to the route for
    // {routecode}, so 12 becomes 120 and then 00120. Doubled braces stand for literal ones, so
    // {{ticket}} prints its name and not the number.
    const struct {
        const char* text;
        int32_t routeMode;
        const char* expected;
    } cases[] = {
        {"{stop}", 1, "市役所前"},
        {"{date} {time}", 1, "01-09-2008 07:05:00"},
        {"系統 {route}", 1, "系統 12"},
        {"{route:5}{ticket:3}", 1, "00012003"},
        {"{routecode:5}", 1, "00012"},
        {"{routecode:5}", 0, "00120"},  // route with the outward direction flag
        {"{row}/{ticket:1}", 1, "7/3"},
        {"{{ticket}} {company}", 1, "{ticket} K72交通"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        const std::optional<TicketTemplate> t = TicketTemplate::parse(QString::fromUtf8(c.text));
        // Stops before an empty optional is dereferenced in the next line.
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->expand(f, c.routeMode), QString::fromUtf8(c.expected)) << c.text;
    }
    f.ticketNo = -4;
    // The minus sign is not counted in the width: -4 at width 3 keeps three digits and gives -004,
    // four characters.
    EXPECT_EQ(TicketTemplate::parse("{ticket:3}")->expand(f, 1), QStringLiteral("-004"));

    // Cut to a length: only the first characters are built, never more than
    // kTemplateMaxExpansion, also when asked for more or for no length at all.
    f.stopName = QString(8000, u'駅');
    // The full expansion built by hand: 1 + 8000 + 8000 + 4 = 16005 characters.
    const QString whole = u'前' + f.stopName + f.stopName + QStringLiteral("-004");
    const TicketTemplate stops = *TicketTemplate::parse(QStringLiteral("前{stop}{stop}{ticket:3}"));
    // The lengths fall at places where a cut could go wrong: nothing, the literal alone, one
    // character into the first name, exactly at its end (8001), one short of the second name's end
    // (16000), inside "-004" (16003), the whole text, and far beyond it.
    for (const qsizetype n : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(8001), qsizetype(16000),
                              qsizetype(16003), qsizetype(16005), qsizetype(200000)}) {
        const QString cut = stops.expand(f, 1, n);
        // left() returns the whole string when asked for more than it holds, so one expression
        // covers both the short and the overlong lengths.
        EXPECT_EQ(cut, whole.left(std::min(n, kTemplateMaxExpansion))) << n;
    }
    EXPECT_TRUE(stops.expand(f, 1, -1).isEmpty());
    EXPECT_EQ(stops.expand(f, 1), whole.left(kTemplateMaxExpansion));

    // The widest a plug-in can ask for: a template of stop names alone, each of
    // the longest name a fare file holds.
    f.stopName = QString(0xFFFF / 2, u'停');
    // Each "{stop}" takes 6 characters, and the loop adds one as long as the result still fits in
    // kPluginMaxTemplate. This gives the largest number of names in one template, each of 32767
    // characters.
    QString manyStops;
    while (manyStops.size() + 6 <= kPluginMaxTemplate) manyStops += QStringLiteral("{stop}");
    const QString longest = TicketTemplate::parse(manyStops)->expand(f, 1);
    EXPECT_EQ(longest.size(), kTemplateMaxExpansion);
    // Size and count being equal means that every character is from a name, with no filler and no
    // cut placeholder.
    EXPECT_EQ(longest.count(u'停'), kTemplateMaxExpansion);
}

TEST(TicketTemplate, BarcodeCoversRouteAndStopRange) {
    PlgInfo info;
    info.RouteMax = 99;
    info.StopRangeLow = 2;
    info.StopRangeHigh = 40;
    // The first two rows sit on the corners of the allowed area, route 1 with row 2 and route 99
    // with row 40, so the bounds are inclusive. The others step one past a single bound while the
    // other value stays inside: routes 0 and 100 with row 5, rows 1 and 41 with route 12. The
    // lowest route is 1 without any field saying so.
    const struct {
        int32_t route;
        int16_t row;
        bool covered;
    } cases[] = {{1, 2, true}, {99, 40, true}, {0, 5, false}, {100, 5, false}, {12, 1, false}, {12, 41, false}};
    for (const auto& c : cases) {
        TicketFields f;
        f.routeNo = c.route;
        f.rowNo = c.row;
        EXPECT_EQ(barcodeCovers(info, f), c.covered) << c.route << " " << c.row;
    }
}
