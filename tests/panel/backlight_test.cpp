// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "panel/Backlight.h"
#include "platform/color.h"
#include "settings/frmOption.h"
#include "testsupport.h"

namespace {

using namespace mdlK72_000;

// A GIF of one colour: codes of 8 bits with a clear code often enough that
// the code width never grows, so no compression is needed.
QByteArray gifOf(int w, int h, QRgb color) {
    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers low byte first: 300 goes out as 0x2C, 0x01.
    auto u16 = [&out](int v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
    u16(w), u16(h);
    out += char(0xF6);  // global table of 128 entries
    out += '\0', out += '\0';
    // Only entry 1 carries the colour and the other 127 are black, so a pixel decoded to any other
    // index shows up as a wrong colour.
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i == 1 ? color : 0;
        out += char(qRed(c)), out += char(qGreen(c)), out += char(qBlue(c));
    }
    out += ',';
    // The single frame starts at 0,0 and covers the whole screen. Tests that overwrite the screen
    // size afterwards leave this frame size as it was.
    u16(0), u16(0), u16(w), u16(h);
    out += '\0';
    out += char(7);  // minimum code size: 8-bit codes, clear 128, end 129
    QByteArray codes;
    for (int i = 0; i < w * h; ++i) {
        // After a clear, the first code adds no table entry and each later one adds one, starting
        // at 130. A run of 100 pixels therefore fills 130 to 228, below the 256 at which codes
        // would grow to 9 bits and no longer be whole bytes. Pixel 0 also gets a clear, so the
        // stream starts with one.
        if (i % 100 == 0) codes += char(128);
        codes += char(1);
    }
    codes += char(129);
    // GIF data comes in blocks of at most 255 bytes, each led by its length. A 40 x 25 picture
    // gives 1000 pixels, 10 clears and one end code: 1011 bytes, cut into 255, 255, 255 and 246.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    // A block of length 0 ends the pixel data; the semicolon after it ends the file.
    out += '\0';
    out += ';';
    return out;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps JPEG colours close to the source, since tests compare pixels after
    // decoding. BMP and PNG lose no colour either way.
    image.save(&buffer, format, 100);
    return bytes;
}

QImage plain(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A bitmap header that claims a huge picture and holds no pixels.
QByteArray hugeBmpHeader() {
    QByteArray out("BM");
    auto u32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&out](quint16 v) { out += char(v & 0xFF), out += char(v >> 8); };
    // The size field says 70 bytes: 54 of headers, where the pixel data is said to begin, and the
    // 16 filler bytes appended below.
    u32(54 + 16), u32(0), u32(54);
    // 30000 x 30000 pixels of 24 bits would need 2.7 billion bytes, so a loader that trusts the
    // header would ask for that much memory for a 70-byte file.
    u32(40), u32(30000), u32(30000), u16(1), u16(24), u32(0), u32(0), u32(2835), u32(2835), u32(0), u32(0);
    out += QByteArray(16, '\x7F');
    return out;
}

TEST(PanelPictureLoad, ReadsTheThreeFormatsAndMapsFailuresToCodes) {
    testsupport::TempDir dir;
    const QImage red = plain(30, 20, qRgb(255, 0, 0));
    struct Case {
        const char* name;
        QString path;
        int code;
        QSize size;
    };
    const Case cases[] = {
        {"bitmap", dir.write("a.bmp", encoded(red, "BMP")), 0, {30, 20}},
        {"jpeg", dir.write("a.jpg", encoded(red, "JPEG")), 0, {30, 20}},
        {"gif", dir.write("a.gif", gifOf(40, 25, qRgb(0, 0, 255))), 0, {40, 25}},
        // By content, not by name.
        {"bitmap named .jpg", dir.write("b.jpg", encoded(red, "BMP")), 0, {30, 20}},
        {"text", dir.write("c.bmp", "not a picture at all"), 481, {}},
        {"empty file", dir.write("d.gif", QByteArray()), 481, {}},
        {"png is no panel format", dir.write("e.bmp", encoded(red, "PNG")), 481, {}},
        {"truncated jpeg", dir.write("f.jpg", encoded(red, "JPEG").left(40)), 481, {}},
        {"too large to be a panel", dir.write("g.bmp", hugeBmpHeader()), 481, {}},
        {"missing", dir.path() + "/none.bmp", 53, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelPictureLoad got = loadPanelPicture(c.path);
        EXPECT_EQ(got.code, c.code);
        // A null QImage reports 0 x 0, whereas the empty braces in the table make an invalid QSize
        // of -1 x -1. The null image is mapped to QSize() so that the two compare equal.
        EXPECT_EQ(got.image.isNull() ? QSize() : got.image.size(), c.size);
    }
    const PanelPictureLoad gif = loadPanelPicture(dir.path() + "/a.gif");
    // Pixel 39,24 is the last of the 40 x 25 picture, so it is right only if the data was decoded
    // through its final block. The mask drops the alpha byte.
    EXPECT_EQ(gif.image.pixel(39, 24) & 0xFFFFFF, 0x0000FFu);
}

TEST(PanelPictureLoad, DamagedPicturesAreRefusedOrReadNeverMore) {
    testsupport::TempDir dir;
    const QImage red = plain(64, 48, qRgb(255, 0, 0));
    const QByteArray sources[] = {encoded(red, "BMP"), encoded(red, "JPEG"), gifOf(64, 48, qRgb(0, 0, 255))};
    int n = 0;
    for (const QByteArray& source : sources) {
        QList<QByteArray> damaged;
        // The cuts range from 6 bytes, which is just the signature of a GIF, to a file that lacks
        // only its last byte.
        for (qsizetype cut : {qsizetype(6), qsizetype(20), source.size() / 2, source.size() - 1})
            damaged << source.left(cut);
        // The step spreads about two dozen flips over the whole file, headers and pixel data
        // alike. The 64 x 48 GIF has 3527 bytes, so the step is 153 and offsets 0 to 3519 give 24
        // damaged copies. The max keeps the step from being 0, which would never end the loop.
        for (qsizetype at = 0; at < source.size(); at += std::max<qsizetype>(1, source.size() / 23)) {
            QByteArray b = source;
            // Inverting all eight bits changes the byte whatever its value was.
            b[at] = char(b[at] ^ 0xFF);
            damaged << b;
        }
        for (const QByteArray& bytes : damaged) {
            // Each damaged copy gets a fresh name, so a picture kept from an earlier file can't
            // answer for it. The name has no extension, which leaves only the content to tell the
            // format.
            const PanelPictureLoad got = loadPanelPicture(dir.write(QStringLiteral("p%1").arg(n++), bytes));
            // Both results are allowed because a flipped byte in the pixel data may still give a
            // readable picture. Any other code, or a crash, is a failure.
            EXPECT_TRUE(got.code == 0 || got.code == 481) << got.code;
            if (got.code == 0) {
                // The width is widened before multiplying, so a wrongly accepted huge size can't
                // overflow int and slip under the limit.
                EXPECT_LE(qint64(got.image.width()) * got.image.height(), kMaxPanelPixels);
            }
        }
    }
    // A GIF whose screen claims 65535 x 65535 pixels is no panel.
    QByteArray huge = gifOf(4, 4, qRgb(0, 0, 0));
    // Bytes 6 to 9 follow the six-byte signature and hold the screen width and height. The frame
    // inside stays 4 x 4.
    huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);
    const QString hugePath = dir.write(QStringLiteral("huge.gif"), huge);
    EXPECT_EQ(loadPanelPicture(hugePath).code, 481);
    // Screens beyond a panel's bounds around a small first frame, one too wide and
    // one of too many pixels, both small enough to be decoded.
    for (const QSize screen : {QSize(15106, 1), QSize(9000, 1900)}) {
        QByteArray b = gifOf(4, 4, qRgb(0, 0, 0));
        // Low byte first again: 15106 is 0x3B02 and is written as 0x02, 0x3B. That screen has only
        // 15106 pixels in all, so it must be refused for its width; 9000 x 1900 makes 17.1 million
        // and must be refused for its area.
        b[6] = char(screen.width() & 0xFF);
        b[7] = char(screen.width() >> 8);
        b[8] = char(screen.height() & 0xFF);
        b[9] = char(screen.height() >> 8);
        const PanelPictureLoad got = loadPanelPicture(dir.write(QStringLiteral("wide%1.gif").arg(n++), b));
        EXPECT_EQ(got.code, 481) << screen.width() << " x " << screen.height();
        EXPECT_TRUE(got.image.isNull());
    }
}

// Only the part of a picture the display shows is kept, decoded once per file: clicking a
// state again costs no decode, and a file written anew is decoded again.
TEST(PanelPictureLoad, KeepsTheShownPartAndDecodesAFileOnce) {
    testsupport::TempDir dir;
    // Red follows x and green follows y, so a shifted or scaled copy differs at nearly every
    // sample. Pixel 300,10 has red 44, green 10 and blue 16.
    QImage big(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256) * 16));
    for (const char* format : {"BMP", "JPEG"}) {
        SCOPED_TRACE(format);
        const QString path = dir.write(QStringLiteral("big.") + format, encoded(big, format));
        // The decode counter is a running total shared by all loads, so only its growth from here
        // on is compared.
        const int before = panelPictureDecodes();
        const PanelPictureLoad first = loadPanelPicture(path);
        ASSERT_EQ(first.code, 0);
        EXPECT_EQ(first.image.size(), QSize(621, 330));
        // The kept part is the picture's own top-left corner, not a scaled copy.
        QImageReader whole(path);
        // The reference is a full decode cut to the same corner and converted to the same format,
        // which leaves the choice of pixels as the main thing that can differ.
        const QImage reference = whole.read().copy(0, 0, 621, 330).convertToFormat(first.image.format());
        int differing = 0;
        for (int y = 0; y < 330; y += 7)
            for (int x = 0; x < 621; x += 7) {
                const QRgb a = first.image.pixel(x, y), b = reference.pixel(x, y);
                // The comparison binds last, so this adds 1 for a pixel whose red and green
                // differences together exceed 8, and nothing otherwise. The margin allows for
                // rounding between two ways of decoding a JPEG.
                differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) > 8;
            }
        EXPECT_EQ(differing, 0);
        // Equal cache keys mean the very same image data is handed out, not merely an equal copy.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(loadPanelPicture(path).image.cacheKey(), first.image.cacheKey());
        EXPECT_EQ(panelPictureDecodes(), before + 1);
        // Written anew, with other pixels: decoded again, and the new pixels show.
        dir.write(QStringLiteral("big.") + format, encoded(plain(800, 400, qRgb(0, 0, 255)), format));
        const PanelPictureLoad second = loadPanelPicture(path);
        EXPECT_EQ(panelPictureDecodes(), before + 2);
        // Limits are used instead of exact values because a JPEG needn't give back pure blue as
        // exactly 0 and 255.
        EXPECT_LT(qRed(second.image.pixel(10, 10)), 16);
        EXPECT_GT(qBlue(second.image.pixel(10, 10)), 240);
    }
}

TEST(PanelFile, ExistsOnlyForAFileByName) {
    EXPECT_FALSE(FileExists(QString()));
    testsupport::TempDir dir;
    // The folder does exist, so this shows that existing is not enough: the name must lead to a
    // file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(dir.write("x", "1")));
}

// Drives Option4_Click without a window. The choices are made on a real options form, click turns
// them into settings, and the target stands in for the display: its labels take the colour and its
// callback records each picture. Every test starts with the built-in pictures, white, 0xC0FFC0 and
// 0x80FF80 as state colours, and no picture shown.
class Backlight : public ::testing::Test {
protected:
    void SetUp() override {
        // Labels are numbered from 1, so slot 0 stays null in both arrays.
        for (int k = 1; k <= 50; ++k) {
            owned[k] = std::make_unique<QLabel>();
            target.labels[k] = owned[k].get();
        }
        // Three separate pixmaps have three cache keys, which lets a test tell which one was shown
        // even though the shades are almost alike.
        for (int i = 0; i < 3; ++i) imgRes[i] = QPixmap::fromImage(plain(621, 330, qRgb(i, i, i)));
        target.imgRes = &imgRes;
        target.setPicture = [this](const QPixmap& p) {
            // The count is kept beside the picture because "nothing was set" can't be read
            // reliably from the pixmap alone.
            shown = p;
            ++pictures;
        };
        shown = QPixmap();
        options.Command5[0]->setBackColor(platform::fromBgr(0xFFFFFF));
        options.Command5[1]->setBackColor(platform::fromBgr(0xC0FFC0));
        options.Command5[2]->setBackColor(platform::fromBgr(0x80FF80));
    }
    // Settings are read from the form anew at each click, so a test can change a control between
    // two clicks and see the effect.
    void click(int16_t state) { Option4_Click(state, backlightSettings(options.settings().info()), target); }
    uint32_t labelColor(int k) const {
        // Converted back to the BGR number form used in SetUp, so tests can compare with the same
        // constants.
        return platform::toBgr(target.labels[k]->palette().color(QPalette::WindowText));
    }
    void userPanelFor(int state, const QString& path) {
        // The buttons don't follow the order of the states: state 0 uses Option3[6], state 1 uses
        // Option3[2] and state 2 uses Option3[5].
        static const int kUserButton[3] = {6, 2, 5};
        // Choosing a panel per state must be on as well; the state's own button and path don't
        // count without it.
        options.Option3[1]->setChecked(true);
        options.Option3[kUserButton[state]]->setChecked(true);
        options.txtSelectPanel[state]->setText(path);
    }

    frmOption options;
    // Owns the labels that target points to. It is declared before target, so it is destroyed
    // after it.
    std::array<std::unique_ptr<QLabel>, 51> owned;
    std::array<QPixmap, 3> imgRes;
    BacklightTarget target;
    QPixmap shown;
    int pictures = 0;
    testsupport::TempDir dir;
    testsupport::ScopedMessageBoxes boxes;
};

TEST_F(Backlight, AutomaticShowsTheBuiltInPictureAndTheStateColour) {
    click(1);
    EXPECT_EQ(shown.cacheKey(), imgRes[1].cacheKey());
    // First, middle and last label stand for the whole range of 50.
    for (int k : {1, 25, 50}) EXPECT_EQ(labelColor(k), 0xC0FFC0u);
    click(2);
    EXPECT_EQ(shown.cacheKey(), imgRes[2].cacheKey());
    EXPECT_EQ(labelColor(50), 0x80FF80u);
    click(0);
    EXPECT_EQ(labelColor(1), 0xFFFFFFu);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Backlight, EachFormatOfUserPanelIsShownInItsState) {
    const QString files[3] = {dir.write("off.bmp", encoded(plain(700, 400, qRgb(255, 0, 0)), "BMP")),
                              dir.write("on1.gif", gifOf(100, 50, qRgb(0, 255, 0))),
                              dir.write("on2.jpg", encoded(plain(300, 200, qRgb(0, 0, 255)), "JPEG"))};
    for (int s = 0; s < 3; ++s) userPanelFor(s, files[s]);
    // A picture larger than the display is kept only as far as it shows.
    const QSize sizes[3] = {{621, 330}, {100, 50}, {300, 200}};
    for (int16_t s : {0, 1, 2}) {
        SCOPED_TRACE(s);
        click(s);
        EXPECT_EQ(shown.size(), sizes[s]);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Backlight, MissingOrUnnamedUserPanelKeepsThePictureSilently) {
    userPanelFor(1, dir.path() + "/gone.bmp");
    click(1);
    // No call at all is expected, not a call with an empty pixmap, which would wipe the picture on
    // display.
    EXPECT_EQ(pictures, 0);
    // The colour doesn't depend on the picture: it changes even when the file is missing.
    EXPECT_EQ(labelColor(3), 0xC0FFC0u);
    options.txtSelectPanel[1]->clear();
    click(1);
    options.txtSelectPanel[1]->setText(dir.path());  // a folder is no picture file
    click(1);
    EXPECT_EQ(pictures, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Backlight, AFileThatIsNoPictureGives481AndTheColourStillChanges) {
    userPanelFor(2, dir.write("bad.jpg", "this is text"));
    // The answer is set before the click, since the message box opens and is answered within it.
    boxes.answer(platform::MsgResult::Ok);
    click(2);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(labelColor(10), 0x80FF80u);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(boxes.shown()[0].kind, platform::MsgKind::OkError);
    EXPECT_EQ(boxes.shown()[0].text, backlightErrorText(481));
}

TEST_F(Backlight, UserChoiceCountsOnlyWhilePerStateIsSelected) {
    userPanelFor(0, dir.write("off.bmp", encoded(plain(10, 10, qRgb(9, 9, 9)), "BMP")));
    // The path for state 0 stays filled in; only the choice between automatic and per state goes
    // back.
    options.Option3[0]->setChecked(true);
    click(0);
    EXPECT_EQ(shown.cacheKey(), imgRes[0].cacheKey());
}

}  // namespace
