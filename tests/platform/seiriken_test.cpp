// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>

#include "barcodereader.h"
#include "platform/QRB4ResWidgets.h"
#include "platform/TicketDrawing.h"
#include "platform/cp932.h"
#include "testsupport.h"

using namespace QRB4Res;

namespace {

// Draws tickets from the sample plug-ins and checks the result by counting dark pixels in given
// rectangles and by reading the barcodes back. Most tests start from a white image, pass it to
// QR4_DrawSeiriken, directly or through drawFull, and look at the places where the sample puts its
// items. Others change the text of a sample and write it to a temporary folder, to test refusals
// and number ranges. The calls for plug-in information, remarks and company names are tested on
// the same samples, and on paths that hold no plug-in.
QString samplePath(const char* name) {
    return QStringLiteral(K72_SOURCE_DIR "/samples/plugins/") + QLatin1String(name);
}

// The default size is the PrevWidth and PrevHeight of full.4SP; plain.4SP needs 120 by 90.
QImage blank(int w = 224, int h = 116) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The image comes by value and is returned, so the caller's own copy stays as it was. A failed
// draw is noted with EXPECT because ASSERT cannot be used in a function that returns a value. The
// stop name goes in as code page 932 bytes.
QImage drawFull(QImage image, int32_t route, int16_t ticket, int16_t row, int16_t company = 0) {
    EXPECT_EQ(QR4_DrawSeiriken(samplePath("full.4SP"), &image, platform::toCp932(QStringLiteral("市役所前")),
                               "01-09-2008", "07:05:00", route, ticket, row, company),
              1);
    return image;
}

// Text edges may be grey, so a pixel counts as dark from the darker half of the grey scale down.
bool dark(QRgb c) { return qGray(c) < 128; }

int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    // Clipping to the image keeps pixel() within its range. The bottom and right of a QRect are
    // inclusive, hence the <= in the loops: QRect(4, 2, 150, 14) covers columns 4 to 153 and rows
    // 2 to 15.
    const QRect in = r & image.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += dark(image.pixel(x, y));
    return n;
}

}  // namespace

TEST(TicketLibrary, InfoRemarksAndCompaniesOfTheSample) {
    PlgInfo info;
    info.Reserved = 0;
    ASSERT_EQ(QR4_GetPlgInfo(samplePath("full.4SP"), info), 1);
    EXPECT_EQ(info.PrevWidth, 224);
    EXPECT_EQ(info.PrevHeight, 116);
    EXPECT_EQ(info.CorpCount, 3);

    QPlainTextEdit remarks;
    remarks.setPlainText(QStringLiteral("old"));
    QR4_SetPlgComment(samplePath("full.4SP"), &remarks);
    EXPECT_TRUE(remarks.toPlainText().contains(QStringLiteral("例：12系統の整理券3番 → 00012003")));

    // The names are appended to what the list holds.
    QComboBox list;
    list.addItem(QStringLiteral("before"));
    QR4_SetCorpAddList(samplePath("full.4SP"), &list);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(1), QStringLiteral("K72交通"));
    EXPECT_EQ(list.itemText(3), QStringLiteral("山手観光バス"));
    EXPECT_EQ(list.currentIndex(), 0) << "the entry chosen before stays chosen";

    // Names entering an empty list choose none of them: the operator chooses.
    QComboBox empty;
    QR4_SetCorpAddList(samplePath("full.4SP"), &empty);
    ASSERT_EQ(empty.count(), 3);
    // A combo box by itself selects the first entry added to an empty list, so -1 shows that the
    // selection is taken back.
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST(TicketLibrary, NoPluginChangesNothing) {
    testsupport::TempDir dir;
    const QString bad = dir.write("ticket.4SP", QByteArray("not a plug-in"));
    // Three ways to have no plug-in: a file with other content, a path without a file, and an
    // empty path.
    for (const QString& path : {bad, dir.path() + "/missing.4SP", QString()}) {
        const QString& p = path;
        PlgInfo info;
        // The 7 is a mark: it would be lost if the call cleared or partly filled the structure
        // before failing.
        info.PrevWidth = 7;
        EXPECT_EQ(QR4_GetPlgInfo(p, info), 0);
        EXPECT_EQ(info.PrevWidth, 7);
        QPlainTextEdit remarks;
        remarks.setPlainText(QStringLiteral("kept"));
        QR4_SetPlgComment(p, &remarks);
        EXPECT_EQ(remarks.toPlainText(), QStringLiteral("kept"));
        QComboBox list;
        QR4_SetCorpAddList(p, &list);
        EXPECT_EQ(list.count(), 0);
        QImage image = blank();
        EXPECT_EQ(QR4_DrawSeiriken(p, &image, "stop", "2008/01/09", "12:00:00", 12, 3, 2, 0), 0);
        EXPECT_EQ(image, blank());
    }
}

// A Qt message handler is a plain function and cannot capture a local list, so it reaches the
// test's list through this pointer. While it is null, messages are dropped.
QStringList* pluginLog = nullptr;

// Keeps the messages of the one category and swallows the others, so unrelated Qt output cannot
// upset the count of lines.
void capturePluginLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (pluginLog && QByteArray(context.category) == "k72.plugin") pluginLog->append(message);
}

// A refused plug-in's reason, as the reader gives it, goes to the developer log when
// that is on, and nothing when it is off or the plug-in is taken.
TEST(TicketLibrary, RefusalReasonGoesToTheDeveloperLog) {
    testsupport::TempDir dir;
    QByteArray sample;
    {
        QFile f(samplePath("plain.4SP"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sample = f.readAll();
    }
    QByteArray broken = sample;
    // Puts an unknown key right after the first brace. The text stays well-formed JSON, so the
    // refusal is about the key and not about the syntax.
    broken.insert(broken.indexOf('{') + 1, "\"Colour\": 1, ");
    const QString bad = dir.write("bad.4SP", broken);
    QString reason;
    // The reader is asked directly first, which gives the exact reason that the log line must
    // contain later.
    ASSERT_FALSE(readTicketPlugin(bad, &reason));
    ASSERT_TRUE(reason.contains("Colour")) << qPrintable(reason);
    const QString good = dir.write("good.4SP", sample);

    QStringList log;
    pluginLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(capturePluginLog);
    PlgInfo info;
    EXPECT_EQ(QR4_GetPlgInfo(bad, info), 0);
    EXPECT_TRUE(log.isEmpty()) << "off by default";
    QLoggingCategory::setFilterRules(QStringLiteral("k72.plugin.debug=true"));
    EXPECT_EQ(QR4_GetPlgInfo(good, info), 1);
    EXPECT_TRUE(log.isEmpty()) << qPrintable(log.join('\n'));
    EXPECT_EQ(QR4_GetPlgInfo(bad, info), 0);
    // Rules, handler and pointer are put back before the next ASSERT, which returns from the test
    // when it fails. Otherwise the handler would stay installed with a pointer to a list that no
    // longer exists.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    pluginLog = nullptr;
    // Of the two calls with the bad file, just the one made while the category was on has left a
    // line.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(bad) && log[0].contains(reason)) << qPrintable(log[0]);
}

TEST(TicketLibrary, PathsAsTheSystemWritesThem) {
    // Folder names with and without a code page 932 form.
    for (const QString& folder :
         {QStringLiteral("簡易"), QStringLiteral("Müller"), QStringLiteral("한글"), QStringLiteral("波〜線")}) {
        testsupport::TempDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        const QString path = dir.path() + u'/' + folder + QStringLiteral("/簡易整理券.4SP");
        ASSERT_TRUE(QFile::copy(samplePath("plain.4SP"), path));
        PlgInfo info;
        EXPECT_EQ(QR4_GetPlgInfo(path, info), 1) << folder.toStdString();
        EXPECT_EQ(info.PrevWidth, 120);
        QImage t = blank(120, 90);
        EXPECT_EQ(QR4_DrawSeiriken(path, &t, "A", "01-09-2008", "07:05:00", 12, 3, 2, 0), 1) << folder.toStdString();
    }
}

TEST(TicketDrawing, ItemsWhereTheSamplePlacesThem) {
    const QImage t = drawFull(blank(), 12, 3, 7);
    // Frame 1 px all round; the ticket number's 2 px box; the rule under the header.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(223, 115), QPoint(0, 60), QPoint(4, 20), QPoint(67, 67), QPoint(5, 21), QPoint(100, 17)})
        EXPECT_TRUE(dark(t.pixel(p))) << p.x() << "," << p.y();
    // Texts inside their boxes: company, ticket number, stop name, date and time, route.
    for (const QRect r : {QRect(4, 2, 150, 14), QRect(8, 24, 56, 40), QRect(72, 20, 148, 16), QRect(72, 37, 148, 14),
                          QRect(72, 53, 148, 14)})
        EXPECT_GT(darkPixels(t, r), 20) << r.x() << "," << r.y();
    // Empty space stays white: between the number box and the texts, below the route line.
    EXPECT_EQ(darkPixels(t, QRect(69, 20, 2, 48)), 0);
    // The rows 68 to 70 lie between the route text and the barcode box, which starts at row 72.
    EXPECT_EQ(darkPixels(t, QRect(2, 68, 220, 3)), 0);
    EXPECT_EQ(darkPixels(t, QRect(1, 1, 2, 114)), 0);
    // The barcode keeps to its box with quiet zones on each side.
    EXPECT_GT(darkPixels(t, QRect(4, 72, 216, 40)), 1000);
    // The barcode box ends before row 112 and the frame is row 115, so the three rows between must
    // be white.
    EXPECT_EQ(darkPixels(t, QRect(2, 112, 220, 3)), 0);
    // These are the first 12 columns inside the barcode box, the quiet zone on the left.
    EXPECT_EQ(darkPixels(t, QRect(4, 72, 12, 40)), 0);
}

TEST(TicketDrawing, BarcodeReadsBackRouteAndTicket) {
    // The data is the route in five digits followed by the ticket in three: route 305 with ticket
    // 123 gives 00305 and 123. The cases cover padding in both parts and a route that fills its
    // five digits.
    const struct {
        int32_t route;
        int16_t ticket;
        const char* data;
    } cases[] = {{12, 3, "00012003"}, {1, 1, "00001001"}, {99999, 50, "99999050"}, {305, 123, "00305123"}};
    for (const auto& c : cases) {
        const QImage t = drawFull(blank(), c.route, c.ticket, 4);
        // Comparing whole lists also checks that exactly one barcode is found on the ticket.
        EXPECT_EQ(testsupport::readBarcodes(t), QStringList(QStringLiteral("CODE-128:") + c.data)) << c.data;
    }
}

TEST(TicketDrawing, CompanyFollowsTheChosenEntry) {
    const QRect company(4, 2, 150, 14);
    const QImage first = drawFull(blank(), 12, 3, 7, 0);
    const QImage third = drawFull(blank(), 12, 3, 7, 2);
    EXPECT_NE(first.copy(company), third.copy(company));
    // From the rule at row 17 down, the two tickets must be equal pixel for pixel: the company
    // changes nothing but its own name.
    EXPECT_EQ(first.copy(QRect(0, 17, 224, 99)), third.copy(QRect(0, 17, 224, 99)));
    // The sample has companies 0 to 2, so -1 and 3 are the nearest values outside; the ticket is
    // still drawn, without a name.
    for (int16_t none : {int16_t(-1), int16_t(3)})
        EXPECT_EQ(darkPixels(drawFull(blank(), 12, 3, 7, none), company.adjusted(0, 1, 0, 0)), 0) << none;
}

TEST(TicketDrawing, BarcodeLeftOutWhereItCannotIdentifyTheStop) {
    testsupport::TempDir dir;
    QFile f(samplePath("full.4SP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The replacements are by exact text, so they depend on how the sample spells and spaces these
    // keys. If one no longer matched, its old limit would stay and the cases just outside the new
    // one would fail.
    const QByteArray narrowed =
        f.readAll()
            .replace("\"RouteMax\": 99999", "\"RouteMax\": 50")
            .replace("\"StopRangeLow\": 1, \"StopRangeHigh\": 301", "\"StopRangeLow\": 2, \"StopRangeHigh\": 20");
    const QString path = dir.write("narrow.4SP", narrowed);
    const QRect bars(4, 72, 216, 40);
    // With these limits routes 1 to 50 and rows 2 to 20 get a barcode, both ends included. Route
    // 50 with row 20 is drawn; row 1, row 21, route 51 and route 0 each miss by one.
    const struct {
        int32_t route;
        int16_t row;
        bool drawn;
    } cases[] = {{12, 2, true}, {50, 20, true}, {12, 1, false}, {12, 21, false}, {51, 5, false}, {0, 5, false}};
    for (const auto& c : cases) {
        QImage t = blank();
        // The result is 1 even where the barcode is left out: the rest of the ticket counts as
        // drawn.
        ASSERT_EQ(QR4_DrawSeiriken(path, &t, "A", "B", "C", c.route, 3, c.row, 0), 1);
        EXPECT_EQ(darkPixels(t, bars) > 0, c.drawn) << c.route << " " << c.row;
    }
}

TEST(TicketDrawing, LongStopNameIsNarrowedIntoItsBox) {
    QImage t = blank();
    const QString longName = QStringLiteral("県立中央病院前東口バスターミナル第二のりば");
    ASSERT_EQ(QR4_DrawSeiriken(samplePath("full.4SP"), &t, platform::toCp932(longName), "d", "t", 12, 3, 2, 0), 1);
    // The box runs from column 72 to 219. Its last 24 columns must hold some of the name, while
    // columns 220 to 222, before the frame at 223, must stay white.
    EXPECT_GT(darkPixels(t, QRect(196, 20, 24, 16)), 0) << "reaches the box's right end";
    EXPECT_EQ(darkPixels(t, QRect(220, 20, 3, 16)), 0) << "and stops there";
}

TEST(TicketDrawing, BarcodeSymbologiesRender) {
    // Two entries are not read back as plainly as they look. EAN-13 is given 12 digits and gains
    // its check digit: 24 from the odd places plus 3 times 34 from the even ones is 126, and 4 is
    // missing to 130. The NW-7 data brings its own start and stop letters.
    const struct {
        TicketSymbology symbology;
        const char* data;
        const char* read;
    } cases[] = {
        {TicketSymbology::Code128, "00012003", "CODE-128:00012003"},
        {TicketSymbology::Code39, "12003", "CODE-39:12003"},
        {TicketSymbology::Nw7, "A12003A", "Codabar:A12003A"},
        {TicketSymbology::Itf, "00012003", "I2/5:00012003"},
        {TicketSymbology::Ean13, "490123456789", "EAN-13:4901234567894"},
        {TicketSymbology::Qr, "K72 12-3", "QR-Code:K72 12-3"},
    };
    for (const auto& c : cases) {
        const QImage bars = renderBarcode(c.symbology, QString::fromLatin1(c.data), 2, 60);
        ASSERT_FALSE(bars.isNull()) << c.read;
        // The 20 white pixels on each side give the reader a quiet zone around the bars.
        QImage page = blank(bars.width() + 40, bars.height() + 40);
        QPainter(&page).drawImage(20, 20, bars);
        EXPECT_EQ(testsupport::readBarcodes(page), QStringList(QString::fromLatin1(c.read)));
    }
    EXPECT_TRUE(renderBarcode(TicketSymbology::Ean13, QStringLiteral("route"), 2, 60).isNull()) << "letters in EAN";
    // Empty data gives a null image too, so callers must test for null before they use the size.
    EXPECT_TRUE(renderBarcode(TicketSymbology::Code128, QString(), 2, 60).isNull());
}

TEST(TicketDrawing, PlainSampleShowsNumberAndDate) {
    QImage t = blank(120, 90);
    ASSERT_EQ(QR4_DrawSeiriken(samplePath("plain.4SP"), &t, "A", "01-09-2008", "07:05:00", 12, 3, 2, 0), 1);
    for (const QPoint p : {QPoint(0, 0), QPoint(119, 89), QPoint(0, 45), QPoint(60, 69)})
        EXPECT_TRUE(dark(t.pixel(p))) << p.x() << "," << p.y();
    EXPECT_GT(darkPixels(t, QRect(4, 18, 112, 48)), 100) << "the ticket number";
    EXPECT_GT(darkPixels(t, QRect(4, 72, 112, 14)), 20) << "the date";
    // The two rows between the number box, which ends before row 66, and the rule below it stay
    // empty.
    EXPECT_EQ(darkPixels(t, QRect(2, 66, 116, 2)), 0);
    EXPECT_TRUE(testsupport::readBarcodes(t).isEmpty());
}
