// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of the fuzz targets (tests/fuzz/corpus): small valid
// files of each format made with the program's own encoders, and a few near
// misses. Run once after a format changes: fuzz_make_seeds tests/fuzz/corpus
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "settings/SettingsRecord.h"

namespace {

QString root;

void put(const char* target, const char* name, const QByteArray& bytes) {
    const QString dir = root + u'/' + QString::fromUtf8(target);
    QDir().mkpath(dir);
    QFile f(dir + u'/' + QString::fromUtf8(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
}

QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<qint16>(static_cast<qint16>(v), b.data());
    return b;
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray sjis(const char* utf8) { return platform::toCp932(QString::fromUtf8(utf8)); }

hy3::Record record(const char* name, int ticket, std::initializer_list<int> cols) {
    hy3::Record r;
    r.name = sjis(name);
    r.ticketNo = static_cast<qint16>(ticket);
    int i = 0;
    for (int c : cols) r.cols[static_cast<size_t>(i++)] = static_cast<qint16>(c);
    return r;
}

QList<hy3::Record> route() {
    return {record("駅前", 1, {150}), record("本町一丁目", 2, {180, -1}),
            record("県立総合運動公園入口", 3, {210, -1, 150}), record("ＡＢＣ↓丨｜", 4, {250, 32767, -32768})};
}

QByteArray wave(int rate, int channels, int bits, int frames) {
    const int block = channels * bits / 8;
    QByteArray samples;
    for (int i = 0; i < frames * block; ++i) samples += char((i * 37) & 0xFF);
    QByteArray fmt =
        le16(1) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * block)) + le16(block) + le16(bits);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(quint32(fmt.size())) + fmt + "data" +
                      le32(quint32(samples.size())) + samples;
    return "RIFF" + le32(quint32(body.size())) + body;
}

QByteArray midi() {
    // One track: a note on and off, then the end of the track.
    const QByteArray track = QByteArray::fromHex(
        "00903C40"
        "8140803C00"
        "00FF2F00");
    return "MThd" + QByteArray::fromHex("00000006000000010060") + "MTrk" +
           QByteArray::fromHex(QByteArray::number(track.size(), 16).rightJustified(8, '0')) + track;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Fare files; the fare file target takes the section from the first two bytes.
    const QByteArray file = hy3::encodeFile(route());
    put("hy3", "route", le16(1) + file);
    put("hy3", "section-beyond", le16(9) + file);
    put("hy3", "truncated", le16(1) + file.left(file.size() - 3));
    put("hy3", "long-name", le16(1) + hy3::encodeCount(1) + le16(0xFFFF) + "ab");
    put("hy3", "no-data", le16(1) + hy3::encodeCount(0));
    put("hy3", "negative", le16(1) + hy3::encodeCount(-2) + file.mid(2));
    put("hy3csv", "route.hy3", file);
    put("hy3csv", "route.csv",
        "\xEF\xBB\xBF駅前,1,150\n本町一丁目,2,180,-1\n\"県立,総合\"\"運動\"\"\n公園\",3,210,-1,150\n"
        "\" 空白 \",4\n⟨82⟩⟨A0⟩,5,32767,-32768\r\n\r\n");
    put("hy3csv", "bad.csv", "駅前,1,99999\n\"unclosed,2\n");

    // Announcement files.
    put("tape", "tp.csv", sjis("次は市役所前です,1,0\n\"お降りの方は,ボタンを\",0,1\r\n終点です,2,3\n"));
    put("tape", "short.csv", sjis("ただ一行\n,,\n\"\"\"\",-32768,32767"));

    // Settings files: the defaults, texts in every field, and a cut copy.
    k72::SettingsRecord rec;
    put("in4", "defaults.in4", k72::encodeSettings(rec));
    rec.option.FareFolder = QStringLiteral("/home/運転士/路線");
    rec.option.StepSound = QStringLiteral("chime.wav");
    rec.option.SeiriPlgFile = QStringLiteral("full.4SP");
    rec.option.FixedDate = QStringLiteral("2026/12/20");
    rec.option.TicketNumberStyle = 11;
    rec.ctrlData.ScrollSpeed = 2000;
    rec.degit[49].FillZero = 3;
    const QByteArray full = k72::encodeSettings(rec);
    put("in4", "texts.in4", full);
    put("in4", "cut.in4", full.left(full.size() / 2));

    // Ticket plug-ins: the samples are in samples/plugins; a small one with every item kind.
    put("plugin", "items.4SP",
        R"({"K72TicketPlugin": 1, "info": {"PrevWidth": 100, "PrevHeight": 60, "CanDate": 1, "CanTime": 1,
"CanRouteNo": 1, "CanStopName": 1, "CanBarcode": 1, "BarcodeCount": 1, "RouteMax": 999,
"BarcodeRouteMode": 0, "StopRangeLow": 1, "StopRangeHigh": 99, "CorpCount": 1},
"remarks": ["r"], "companies": ["K72"], "background": "#FFFFFF", "items": [
{"type": "box", "rect": [-10, -10, 5000, 4000], "width": 3, "fill": true, "color": "#102030"},
{"type": "line", "from": [-4096, 0], "to": [4096, 60], "width": 0},
{"type": "text", "rect": [0, 0, 100, 20], "text": "{stop}{{x}}{ticket:3}{row}{company}", "size": 72,
 "font": "mincho", "align": "right", "bold": true},
{"type": "barcode", "rect": [0, 30, 100, 30], "symbology": "qr", "data": "{route:5}{ticket:3}"},
{"type": "barcode", "rect": [0, 30, 100, 30], "symbology": "ean13", "data": "{routecode}"}]})");

    // Sounds: the target's first byte chooses wave (even) or MIDI (odd) and the channel.
    put("sound", "pcm16.wav", QByteArray(1, '\0') + wave(8000, 1, 16, 64));
    put("sound", "pcm8-stereo.wav", QByteArray(1, '\2') + wave(22050, 2, 8, 32));
    put("sound", "melody.mid", QByteArray(1, '\1') + midi());
    put("sound", "short.mid", QByteArray(1, '\3') + midi().left(20));

    // Code page 932 and the byte functions: position and count, then the bytes.
    put("cp932", "mixed", le32(2) + le32(5) + sjis("次は市役所前①～ーｱｲｳABC") + "\x81\x7F\xFF\xA0\x80");
    put("cp932", "lead-end", le32(1) + le32(0xFFFFFFFF) + "abc\x82");
    put("cp932", "ibm", le32(3) + le32(2) + QByteArray("\xED\x40\xFA\x5C\x87\x40\xEE\xFC", 8));

    // Stop names: the first byte chooses the prefix mode and the face.
    put("chimei", "short", QByteArray(1, '\1') + sjis("駅前"));
    put("chimei", "long", QByteArray(1, '\x12') + sjis("県立総合運動公園入口ＡＢＣ") + "ab" + sjis("前") + "c");
    put("chimei", "odd", QByteArray(1, '\x23') + QByteArray("a\x82") + sjis("丨｜↓↑"));
    put("chimei", "utf8", QByteArray(1, '\x80') + QStringLiteral("𠮷野家〜−").toUtf8());

    // Digits: keta, shift, fill, zero mode, kind, value.
    put("degit", "integer", le16(4) + le16(1) + le16(3) + le16(1) + QByteArray(1, '\0') + le16(-150));
    put("degit", "real",
        le16(3) + le16(0) + le16(5) + le16(2) + QByteArray(1, '\1') + QByteArray::fromHex("000000000000E03F"));  // 0.5
    put("degit", "text", le16(5) + le16(-2) + le16(4) + le16(0) + QByteArray(1, '\2') + " -12.5 ");
    // Panel pictures: small ones of each format the backlight reads, and one whose header claims a giant.
    QImage picture(12, 7, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 20, y * 30, 128));
    for (const char* format : {"BMP", "JPG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        put("picture", (QByteArray("panel.") + format).toLower().constData(), bytes);
    }
    // A 2 x 1 GIF: header, a two-colour table, one image of LZW codes.
    put("picture", "panel.gif",
        QByteArray::fromHex("474946383961020001008000"
                            "00ff0000"
                            "0000ff"
                            "2c00000000020001000002024c01003b"));
    QByteArray giant = QByteArray::fromHex("424d") + QByteArray(12, '\0');
    giant[10] = 54;
    giant += QByteArray::fromHex(
                 "28000000"
                 "00400000"
                 "00400000"
                 "01001800") +
             QByteArray(24, '\0');
    put("picture", "giant.bmp", giant);
    std::printf("seeds written to %s\n", argv[1]);
    return 0;
}
