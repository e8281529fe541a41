// SPDX-License-Identifier: GPL-3.0-or-later
// The work of drawing a ticket is bounded whatever the plug-in and the stop
// name: what reaches the paint device is recorded by a paint engine of our
// own and measured against the ticket, and the barcodes coded are counted.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <climits>
#include <functional>

#include "platform/TicketDrawing.h"
#include "platform/TicketPlugin.h"

using namespace QRB4Res;

namespace {

// A paint device that paints nothing and records what it was asked to paint:
// the largest image, the area of the device each call covers (within the
// painter's clip) and the characters of text laid out.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter pass its calls on as they are, instead of replacing
    // those the engine lacks with emulated ones that would distort the record.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Two separate measures: the pixels of the source image, which cost memory, and the area it is
    // stretched over. A 30 by 30 image drawn over 1000 by 1000 counts 900 in the first and up to
    // 1000000 in the second. The cast comes before the multiplication, so large sides do not
    // overflow an int.
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
        largestImage = std::max(largestImage, qint64(image.width()) * image.height());
        cover(r);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override {
        largestImage = std::max(largestImage, qint64(pixmap.width()) * pixmap.height());
        cover(r);
    }
    void drawRects(const QRectF* rects, int count) override {
        // Each rectangle counts in full even where it overlaps another, as painting it twice is
        // twice the work.
        for (int i = 0; i < count; ++i) cover(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) cover(QRectF(rects[i]));
    }
    // A line covers its length on the device, found by stepping along it, by its width.
    void drawLines(const QLineF* lines, int count) override {
        // A pen of width 0 draws a line one pixel wide in Qt, so the width is taken as at least 1.
        const double width = std::max(1.0, painter()->pen().widthF());
        for (int i = 0; i < count; ++i) {
            const QLineF l = painter()->transform().map(lines[i]);
            // About one step per device pixel, with a cap so that an extremely long line cannot
            // stall the test. The added 1 keeps the division by steps valid for a line of no
            // length.
            const int steps = int(std::min(l.length(), 1e6)) + 1;
            int inside = 0;
            for (int s = 0; s <= steps; ++s) inside += visible().contains(l.pointAt(double(s) / steps));
            // The share of sample points inside stands for the share of the length inside. A line
            // of 100 pixels takes 101 steps and so 102 points; with 51 of them inside and a width
            // of 5 it counts 100 * 51 / 102 * 5 = 250.
            covered += qint64(std::ceil(l.length() * inside / (steps + 1) * width));
        }
    }
    void drawLines(const QLine* lines, int count) override {
        // Converts each line and uses the overload above, so both kinds are measured alike. The
        // temporary array lives until the call returns.
        for (int i = 0; i < count; ++i) drawLines(std::array{QLineF(lines[i])}.data(), 1);
    }
    // The bounding box is never smaller than the filled area, so the estimate errs on the high
    // side.
    void drawPath(const QPainterPath& path) override { cover(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        cover(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Characters are counted before any clipping, since text outside the visible part has been
        // laid out all the same.
        characters += item.text().size();
        // The point is on the baseline, so the box starts one ascent above it.
        cover(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    }

    // The engine does not learn its size from begin(); RecordingDevice must set this before
    // painting, or nothing would count as visible.
    QRect device;
    qint64 largestImage = 0;
    // A running sum in device pixels, not the area of the union, so it can exceed the size of the
    // device.
    qint64 covered = 0;
    qint64 characters = 0;

private:
    // The clip is given in the painter's own coordinates and has to be mapped before it can be
    // intersected with the device. Without a clip the whole device is visible.
    QRectF visible() const {
        QRectF v(device);
        if (painter()->hasClipping()) v &= painter()->transform().mapRect(painter()->clipBoundingRect());
        return v;
    }
    // Maps the rectangle to the device and counts the visible part, rounded up so that a sliver
    // still counts as 1. A box from -3072 with a side of 4096 ends at 1024, and just its part from
    // 0 on is counted.
    void cover(const QRectF& r) {
        const QRectF on = painter()->transform().mapRect(r) & visible();
        if (!on.isEmpty()) covered += qint64(std::ceil(on.width() * on.height()));
    }
};

// Owns its engine and returns the same one for each painter, so the totals build up over the life
// of the device. A fresh measurement needs a fresh device.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int w, int h) : size_(w, h) { engine_.device = QRect(QPoint(0, 0), size_); }
    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& record() { return engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                // At 96 dots per inch 12 points are 16 pixels, the scale on which the texts are
                // laid out elsewhere in these tests.
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // This metric is a fixed-point number, so the scale factor itself stands for a
                // ratio of 1.
                return int(devicePixelRatioFScale());
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            default:
                return 0;
        }
    }

private:
    QSize size_;
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine.
    mutable RecordingEngine engine_;
};

QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

QJsonArray rect(int x, int y, int w, int h) { return QJsonArray{x, y, w, h}; }

// Sends the items through the real parser as JSON text, so they are subject to the same rules as a
// plug-in file. If it refuses them, the test fails with the parser's reason and goes on with an
// empty plug-in.
TicketPlugin plugin(const QJsonArray& items, int width = kPluginMaxSide, int height = kPluginMaxSide) {
    int barcodes = 0;
    // The barcodes are counted so that CanBarcode and BarcodeCount in the header agree with the
    // items.
    for (const QJsonValue& item : items)
        barcodes += item.toObject().value(QStringLiteral("type")).toString() == QStringLiteral("barcode");
    const QJsonObject info{{"PrevWidth", width},       {"PrevHeight", height}, {"CanBarcode", barcodes ? 1 : 0},
                           {"BarcodeCount", barcodes}, {"RouteMax", 99999},    {"StopRangeLow", 1},
                           {"StopRangeHigh", 9999}};
    QString error;
    const std::optional<TicketPlugin> p =
        parseTicketPlugin(QJsonDocument(QJsonObject{{"K72TicketPlugin", 1}, {"info", info}, {"items", items}})
                              .toJson(QJsonDocument::Compact),
                          &error);
    EXPECT_TRUE(p) << error.toStdString();
    return p.value_or(TicketPlugin{});
}

// Route 12 and row 7 lie inside the ranges that plugin() declares; outside them the barcodes would
// be left out and the limits would not be tried.
TicketFields stop(const QString& name) {
    TicketFields f;
    f.stopName = name;
    f.date = QStringLiteral("01-09-2008");
    f.time = QStringLiteral("07:05:00");
    f.routeNo = 12;
    f.ticketNo = 3;
    f.rowNo = 7;
    return f;
}

// A stop name of the 65535 bytes a fare file allows.
const QString kLongestStop = QString(32767, u'駅') + u'X';
// The template has just 42 * 6 = 252 characters, but with the longest stop name of 32768
// characters it grows to 1376256.
const QString kStops42 = repeated(QStringLiteral("{stop}"), 42);

}  // namespace

TEST(TicketLimits, HeaviestTicketsDrawABoundedPart) {
    struct Case {
        const char* name;
        QString stopName;
        // Makes the item with the given index. Items that differ by index keep the drawing from
        // reusing the work done for an earlier one.
        std::function<QJsonObject(int)> item;
    };
    const QString distinct = QString(250, u'A');
    const Case cases[] = {
        {"QR codes on the largest boxes", QStringLiteral("A"),
         [](int) {
             // The data is the same for each item, so the load here is painting large boxes, not
             // coding.
             return QJsonObject{
                 {"type", "barcode"}, {"rect", rect(0, 0, 4096, 4096)}, {"symbology", "qr"}, {"data", "{ticket}"}};
         }},
        {"QR codes of 256 characters, each different", QStringLiteral("A"),
         [&](int i) {
             return QJsonObject{{"type", "barcode"},
                                {"rect", rect(-3072, -3072, 4096, 4096)},
                                {"symbology", "qr"},
                                {"data", QString::number(1000 + i) + distinct}};
         }},
        {"QR codes of 42 stop names", QString(69, u'S'),
         [](int i) {
             // 42 names of 69 characters make 2898, and the index comes on top. That is close to
             // the 2953 bytes that the largest QR code can hold, so each of them is costly to
             // code.
             return QJsonObject{{"type", "barcode"},
                                {"rect", rect(0, 0, 4096, 4096)},
                                {"symbology", "qr"},
                                {"data", kStops42 + QString::number(i)}};
         }},
        {"long Code 128 over the ticket", QStringLiteral("A"),
         [&](int i) {
             return QJsonObject{{"type", "barcode"},
                                {"rect", rect(-3072, i * 4, 4096, 4096)},
                                {"symbology", "code128"},
                                {"data", QString::number(1000 + i) + distinct.left(40)}};
         }},
        {"texts of 42 longest stop names", kLongestStop,
         [](int i) {
             return QJsonObject{
                 {"type", "text"}, {"rect", rect(-3072, i * 4, 4096, 40)}, {"text", kStops42}, {"size", 24}};
         }},
        {"texts of 42 longest stop names at 1 point", kLongestStop,
         [](int i) {
             // At 1 point far more characters fit across the box than at 24, so cutting to the
             // width of the box limits the text much less.
             return QJsonObject{{"type", "text"}, {"rect", rect(0, i * 4, 4096, 4)}, {"text", kStops42}, {"size", 1}};
         }},
        {"texts at 200 points over the ticket", QStringLiteral("A"),
         [](int) {
             return QJsonObject{{"type", "text"},
                                {"rect", rect(-3072, 0, 4096, 1024)},
                                {"text", QString(256, u'驛')},
                                {"size", 200},
                                {"bold", true}};
         }},
        {"wide lines and filled boxes", QStringLiteral("A"),
         [](int i) {
             // Odd items are thick diagonal lines whose end moves with the index, even ones are
             // filled boxes reaching over the ticket from the top left.
             return i % 2
                        ? QJsonObject{{"type", "line"},
                                      {"from", QJsonArray{-4096, -4096}},
                                      {"to", QJsonArray{4096, 4096 - i}},
                                      {"width", 64}}
                        : QJsonObject{
                              {"type", "box"}, {"rect", rect(-3072, -3072, 4096, 4096)}, {"width", 64}, {"fill", true}};
         }},
    };
    const qint64 ticketArea = qint64(kPluginMaxSide) * kPluginMaxSide;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray items;
        for (int i = 0; i < kPluginMaxItems; ++i) items.append(c.item(i));
        const TicketPlugin p = plugin(items);
        // If the parser had dropped items, the limits below would be met by a lighter ticket than
        // intended.
        ASSERT_EQ(p.items.size(), kPluginMaxItems);
        RecordingDevice device(kPluginMaxSide, kPluginMaxSide);
        // drawTicket reports its own count of the work, while the device measures independently
        // what was really painted.
        const TicketWork work = drawTicket(p, stop(c.stopName), &device);
        const RecordingEngine& seen = device.record();
        // No image larger than the ticket is made; modules are scaled as they are drawn.
        EXPECT_LE(seen.largestImage, ticketArea);
        // The background, then at most the limit's worth of items.
        EXPECT_LE(seen.covered, ticketArea + kTicketMaxPixels);
        EXPECT_LE(seen.characters, kTicketMaxCharacters);
        EXPECT_LE(work.barcodeData, kTicketMaxBarcodeData);
        // The upper limits alone would also be met by a ticket with nothing but its background.
        EXPECT_GT(seen.covered, ticketArea) << "something was drawn";
    }
}

TEST(TicketLimits, ABarcodeIsCodedOncePerContent) {
    QJsonArray items;
    // The remainder by 4 runs through the four pairs: 0 is Code 128 with the ticket, 1 QR with the
    // ticket, 2 Code 128 with the row, 3 QR with the row. The boxes stand in 16 columns of 14
    // pixels, which fill the width of 224 exactly.
    for (int i = 0; i < kPluginMaxItems; ++i)
        items.append(QJsonObject{{"type", "barcode"},
                                 {"rect", rect(i % 16 * 14, 0, 14, 14)},
                                 {"symbology", i % 2 ? "qr" : "code128"},
                                 {"data", i % 4 < 2 ? "{ticket:3}" : "{row}"}});
    const TicketPlugin p = plugin(items, 224, 116);
    QImage image(224, 116, QImage::Format_RGB32);
    EXPECT_EQ(drawTicket(p, stop(QStringLiteral("A")), &image).encodes, 4) << "two symbologies, two data";
}

// Cut by the ticket's edge, an item looks as that part of it does on a larger ticket.
TEST(TicketLimits, ItemsCutByTheTicketEdgeLookAsOnALargerTicket) {
    // All items move sideways together with x, so two tickets made with different x differ only by
    // a shift.
    const auto items = [](int x) {
        return QJsonArray{
            QJsonObject{
                {"type", "barcode"}, {"rect", rect(x, 0, 200, 60)}, {"symbology", "code128"}, {"data", "{ticket:9}"}},
            QJsonObject{
                {"type", "barcode"}, {"rect", rect(x + 40, 60, 120, 120)}, {"symbology", "qr"}, {"data", "K72 {row}"}},
            QJsonObject{{"type", "text"}, {"rect", rect(x, 180, 200, 30)}, {"text", "{stop}"}, {"size", 18}},
            QJsonObject{{"type", "line"}, {"from", QJsonArray{x, 220}}, {"to", QJsonArray{x + 200, 220}}, {"width", 5}},
        };
    };
    const TicketFields f = stop(QStringLiteral("県立中央病院前東口バスターミナル"));
    QImage cut(100, 240, QImage::Format_RGB32);
    QImage whole(300, 240, QImage::Format_RGB32);
    drawTicket(plugin(items(-50), 100, 240), f, &cut);
    drawTicket(plugin(items(50), 300, 240), f, &whole);
    // At -50 the narrow ticket shows columns 50 to 149 of each 200-pixel item. On the wide one the
    // items start at 50, so the same columns lie at 100 to 199.
    EXPECT_EQ(cut, whole.copy(100, 0, 100, 240));
}

TEST(TicketLimits, ATextTooLongForItsBoxIsCutAfterTheNarrowest) {
    // A box of 100 pixels at 12 points (16 pixels a character): 25 characters
    // fit at a quarter of their width. Longer names draw the same.
    const QJsonArray items{
        QJsonObject{{"type", "text"}, {"rect", rect(0, 0, 100, 20)}, {"text", "{stop}"}, {"size", 12}}};
    const TicketPlugin p = plugin(items, 120, 20);
    QImage shortName(120, 20, QImage::Format_RGB32), longName(120, 20, QImage::Format_RGB32),
        longest(120, 20, QImage::Format_RGB32);
    // 20 characters need 320 pixels and fit when narrowed to 0.31 of their width. 40 need 640,
    // which would take 0.16, below the quarter allowed, so that name is cut and the two images
    // differ.
    drawTicket(p, stop(QString(20, u'駅')), &shortName);
    drawTicket(p, stop(QString(40, u'駅')), &longName);
    const TicketWork work = drawTicket(p, stop(kLongestStop), &longest);
    EXPECT_EQ(longName, longest);
    EXPECT_NE(shortName, longName);
    // The box width divided by the narrowest squeeze is the room in pixels before narrowing, and
    // the check allows one character for each. At a quarter that is 401, loose against the 25 that
    // fit but far below the 32768 in the name.
    EXPECT_LE(work.characters, int(100 / kTicketMinSqueeze) + 1) << "only what the box can hold is laid out";
    // Nothing outside the box.
    for (int y = 0; y < 20; ++y)
        for (int x = 100; x < 120; ++x) ASSERT_EQ(longest.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}
