// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the ticket preview at a step: the plug-in file read and checked,
// the ticket drawn with its barcode. It runs at every data step, on the GUI
// thread, so the heaviest tickets a valid plug-in can describe must stay far
// below the 100 ms a window may take to answer.
#include "bench_support.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/QRB4ResWidgets.h"
#include "platform/TicketPlugin.h"
#include "platform/cp932.h"

namespace {

// The path is fixed at build time to the source tree, so both sample benchmarks read the
// repository's own copy whatever the working folder is.
const QString kFull = QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP");

// The image is allocated once and reused, so the time taken covers wiping it to white and one call
// of the drawing function, not the allocation.
void BM_DrawSeiriken_FullSample(benchmark::State& state) {
    const QByteArray stop = platform::toCp932(QStringLiteral("県立総合運動公園入口"));
    QImage image(224, 116, QImage::Format_RGB32);
    int16_t ticket = 1;
    for (auto _ : state) {
        image.fill(Qt::white);
        QRB4Res::QR4_DrawSeiriken(kFull, &image, stop, "12-20-2026", "07:05:00", 12, ticket, ticket, 0);
        // Runs through 1 to 50 and round again (1 gives 2, 50 gives 1), so successive draws differ
        // in their ticket number.
        ticket = int16_t(ticket % 50 + 1);
    }
}
BENCHMARK(BM_DrawSeiriken_FullSample)->Unit(benchmark::kMicrosecond);

// The bytes are read once before the loop, so only the parsing is timed, without the file access
// that the drawing benchmarks include.
void BM_ParsePlugin_FullSample(benchmark::State& state) {
    QFile f(kFull);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) benchmark::DoNotOptimize(QRB4Res::parseTicketPlugin(bytes));
}
BENCHMARK(BM_ParsePlugin_FullSample)->Unit(benchmark::kMicrosecond);

// The heaviest tickets the format allows: the largest ticket, the most items,
// the largest boxes and sizes, the longest templates, and stop names as long
// as the fare file allows.
QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}
// The 4 characters left over take the item number that the stop-name QR items append: "255" brings
// the template to 255 characters.
const QString kStops42 = repeated(QStringLiteral("{stop}"), 42);  // 252 of the 256 characters
QJsonArray rect(int x, int y, int w, int h) { return QJsonArray{x, y, w, h}; }

// One worst case. The fields are filled by position in heavyTickets(), so their order matters;
// barcodes has to match the number of barcode items, because pluginFile() declares it in the
// file's info block.
struct Heavy {
    const char* name;
    QByteArray stopName;  // code page 932, as the fare file holds it
    QJsonArray items;
    int barcodes = 0;
};

// Builds every case with 256 items each. The order of the returned list is the benchmark argument,
// so a case added or moved also changes what DenseRange and the fixed index 8 below refer to.
QList<Heavy> heavyTickets() {
    const QByteArray longest = platform::toCp932(QString(32767, u'駅')) + "X";  // 65535 bytes
    // 42 × 69 is 2898 characters once the stop names are filled in, and the item number adds up to
    // 3 more.
    const QByteArray stop69 = QByteArray(69, 'S');                              // 42 of them nearly fill a QR code
    QList<Heavy> list;
    Heavy qrLargest{"qr_codes_on_the_largest_boxes", "A", {}, 256};
    Heavy qrDistinct{"qr_codes_of_256_characters_each_different", "A", {}, 256};
    Heavy qrStops{"qr_codes_of_42_stop_names", stop69, {}, 256};
    Heavy textLong{"texts_of_42_longest_stop_names", longest, {}, 0};
    Heavy text200{"texts_at_200_points", "A", {}, 0};
    Heavy textTiny{"texts_of_42_longest_stop_names_at_1_point", longest, {}, 0};
    Heavy linear{"code128_of_256_characters_each_different", "A", {}, 256};
    Heavy shapes{"wide_lines_and_filled_boxes", "A", {}, 0};
    Heavy mixed{"every_limit_at_once", longest, {}, 64};
    for (int i = 0; i < 256; ++i) {
        // Three digits and 253 letters make 256 characters. The letter repeats every 26 items, but
        // the number in front keeps each text unique: item 27 is "027" followed by B's.
        const QString distinct =
            QString::number(i).rightJustified(3, u'0') + QString(253, QChar(char16_t(u'A' + i % 26)));
        qrLargest.items.append(QJsonObject{
            {"type", "barcode"}, {"rect", rect(0, 0, 4096, 4096)}, {"symbology", "qr"}, {"data", "{ticket}"}});
        qrDistinct.items.append(QJsonObject{
            {"type", "barcode"}, {"rect", rect(-3072, -3072, 4096, 4096)}, {"symbology", "qr"}, {"data", distinct}});
        qrStops.items.append(QJsonObject{{"type", "barcode"},
                                         {"rect", rect(0, 0, 4096, 4096)},
                                         {"symbology", "qr"},
                                         {"data", kStops42 + QString::number(i)}});
        // Each item starts 4 units below the one before, the last at 1020, so the 40-unit boxes
        // overlap heavily.
        textLong.items.append(
            QJsonObject{{"type", "text"}, {"rect", rect(-3072, i * 4, 4096, 40)}, {"text", kStops42}, {"size", 24}});
        text200.items.append(QJsonObject{{"type", "text"},
                                         {"rect", rect(-3072, -3072, 4096, 4096)},
                                         {"text", repeated(QStringLiteral("驛"), 256)},
                                         {"size", 200},
                                         {"bold", true},
                                         {"font", "mincho"}});
        textTiny.items.append(
            QJsonObject{{"type", "text"}, {"rect", rect(-3072, i * 4, 4096, 4)}, {"text", kStops42}, {"size", 1}});
        linear.items.append(QJsonObject{{"type", "barcode"},
                                        {"rect", rect(-3072, i * 4, 4096, 4096)},
                                        {"symbology", "code128"},
                                        {"data", distinct}});
        // Odd items are lines whose end point moves up by one unit per item, so no two have the
        // same slope; even items are identical filled boxes.
        shapes.items.append(i % 2 ? QJsonObject{{"type", "line"},
                                                {"from", QJsonArray{-4096, -4096}},
                                                {"to", QJsonArray{4096, 4096 - i}},
                                                {"width", 64}}
                                  : QJsonObject{{"type", "box"},
                                                {"rect", rect(-3072, -3072, 4096, 4096)},
                                                {"width", 64},
                                                {"fill", true},
                                                {"color", "#123456"}});
        // Has to follow the appends above, since last() takes the item each list gained in this
        // round. Every fourth item is a QR code, 256 / 4 = 64, the count given to mixed. The
        // shapes are taken at i = 3, 7, 11 and so on, all odd, so they are lines.
        const QJsonArray pick[] = {qrDistinct.items, textLong.items, textTiny.items, shapes.items};
        mixed.items.append(pick[i % 4].last());
    }
    return {qrLargest, qrDistinct, qrStops, textLong, text200, textTiny, linear, shapes, mixed};
}

// Wraps a case as a complete plug-in file, with the largest preview size and CanBarcode set only
// when the case has barcodes.
QByteArray pluginFile(const Heavy& h) {
    QJsonObject info{{"PrevWidth", QRB4Res::kPluginMaxSide},
                     {"PrevHeight", QRB4Res::kPluginMaxSide},
                     {"CanBarcode", h.barcodes ? 1 : 0},
                     {"BarcodeCount", h.barcodes},
                     {"RouteMax", 99999},
                     {"StopRangeLow", 1},
                     {"StopRangeHigh", 9999}};
    return QJsonDocument(QJsonObject{{"K72TicketPlugin", 1}, {"info", info}, {"items", h.items}})
        .toJson(QJsonDocument::Compact);
}

// Writes the chosen case to a temporary plug-in file, checks that it is accepted, then times the
// drawing alone. The folder is deleted when dir goes out of scope, so dir must outlive the loop,
// which draws from that path.
void drawHeaviest(benchmark::State& state, int index) {
    const Heavy h = heavyTickets().at(index);
    state.SetLabel(h.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heavy.4SP"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pluginFile(h)) < 0) return state.SkipWithError("cannot write");
    // Closing flushes QFile's buffer, so the reader below finds the whole file.
    f.close();
    QString error;
    // A case the reader refuses ends as an error carrying the reason, instead of giving a time for
    // a ticket that was not drawn as described.
    if (!QRB4Res::readTicketPlugin(path, &error)) {
        // Static, so the characters handed over by pointer stay valid after this function returns.
        static std::string why;
        why = error.toStdString();
        return state.SkipWithError(why.c_str());
    }
    // The same size as the preview declared in pluginFile().
    QImage image(QRB4Res::kPluginMaxSide, QRB4Res::kPluginMaxSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QRB4Res::QR4_DrawSeiriken(path, &image, h.stopName, "12-20-2026", "07:05:00", 12, 3, 7, 0);
    }
}
void BM_DrawSeiriken_Heaviest(benchmark::State& state) { drawHeaviest(state, int(state.range(0))); }
// DenseRange includes both ends, giving one run for each of the nine cases.
BENCHMARK(BM_DrawSeiriken_Heaviest)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
// The last of them, under a name of its own for bench/run-all.
void BM_DrawSeiriken_EveryLimitAtOnce(benchmark::State& state) { drawHeaviest(state, 8); }
BENCHMARK(BM_DrawSeiriken_EveryLimitAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
