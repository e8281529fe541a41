// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and recordings of the display: the clipboard and file pictures at
// the window's scale with transparent corners, and a GIF recording of a
// scrolling stop name read back frame by frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QTest>

#include "../platform/gifreader.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/DisplayRecorder.h"
#include "operation/DisplayTools.h"
#include "operation/Form1.h"
#include "testsupport.h"

using degit::DegitValue;

namespace {

class DisplayPictures : public ::testing::Test {
protected:
    void SetUp() override {
        form.ChimeiCtl->setScrollTimersEnabled(false);
        QPixmap picture(Form1::kClientWidth, Form1::kClientHeight);
        picture.fill(QColor(0xC0, 0xC0, 0xC0));
        form.setPanelPicture(picture);
        form.applyShape();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        tools = form.tools();
        tools->recorder().setClock([this] { return clockMs; });
    }
    // What the window shows, as the recorder sees it: processed paints, then the due frame.
    void frameAt(int64_t ms) {
        clockMs = ms;
        QCoreApplication::processEvents();
        tools->recorder().captureNow();
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", dir.path()};
    testsupport::ScopedMessageBoxes boxes;
    Form1 form;
    k72::DisplayTools* tools = nullptr;
    int64_t clockMs = 0;
};

TEST_F(DisplayPictures, PictureIsTheDisplayAtItsScaleWithTransparentCorners) {
    form.Degit[5]->setValue(DegitValue::integer(230));
    for (int s : {1, 3}) {
        form.setDisplayScale(s);
        tools->copyPicture();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png"))) << s;
        QImage png;
        ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
        EXPECT_EQ(png.size(), QSize(621 * s, 330 * s));
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << s;  // the cut corner
        EXPECT_EQ(qAlpha(png.pixel(s - 1, s - 1)), 0) << s;
        EXPECT_EQ(png.pixel(s, 0), QColor(0xC0, 0xC0, 0xC0).rgba()) << s;  // the margin beside it
        // The fare cell, block for block.
        const QImage cell = form.Degit[5]->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QPoint at = form.Degit[5]->pos() * s;
        for (int y = 0; y < cell.height(); y += 3)
            for (int x = 0; x < cell.width(); x += 3)
                ASSERT_EQ(png.pixel(at.x() + x * s + s - 1, at.y() + y * s), cell.pixel(x, y)) << x << "," << y;
        const QString path = dir.path() + QStringLiteral("/display%1.png").arg(s);
        ASSERT_TRUE(tools->savePicture(path));
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_ARGB32), png.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(DisplayPictures, SavingIntoAMissingFolderSaysSo) {
    tools->setFileNameAsker([this](const QString&, const QString&, const QString&) {
        return dir.path() + QStringLiteral("/no/such/folder/display.png");
    });
    boxes.answer(platform::MsgResult::Ok);
    tools->saveAction()->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("画像を保存できませんでした。")));
}

TEST_F(DisplayPictures, RecordingFollowsTheScrollFrameByFrame) {
    form.setDisplayScale(2);
    form.ChimeiCtl->setSpeed(1000);  // 10 display pixels a step
    const QString path = dir.path() + QStringLiteral("/scroll.gif");
    tools->setFileNameAsker([&](const QString&, const QString& name, const QString&) {
        EXPECT_EQ(name, QStringLiteral("display.gif"));
        return path;
    });
    tools->menu();
    EXPECT_EQ(tools->recordAction()->text(), QStringLiteral("録画を開始(&R)..."));
    tools->recordAction()->trigger();
    ASSERT_TRUE(tools->recorder().recording());
    EXPECT_FALSE(QFile::exists(path));  // written under a temporary name until it stops
    form.ChimeiCtl->SetChimei(QStringLiteral("県立中央病院前東口バス停"));
    frameAt(20);
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        form.ChimeiCtl->scrollTick();
        frameAt(20 + 40 * i);
    }
    tools->menu();
    EXPECT_EQ(tools->recordAction()->text(), QStringLiteral("録画を停止(&R)"));
    clockMs = 20 + 40 * steps + 100;
    tools->recordAction()->trigger();
    EXPECT_FALSE(tools->recorder().recording());
    EXPECT_TRUE(boxes.shown().isEmpty());

    const giftest::Animation gif = giftest::readGif(path);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 621 * 2);
    EXPECT_EQ(gif.height, 330 * 2);
    // The display at the start, then a frame for each scroll step that shows
    // (the name is drawn beyond the frame's right edge, and the first step shows
    // only the blank left columns of its first character).
    ASSERT_GE(int(gif.frames.size()), steps - 1);
    ASSERT_LE(int(gif.frames.size()), steps + 1);
    int total = 0;
    for (const auto& f : gif.frames) total += f.delayCs;
    EXPECT_EQ(total, int(clockMs / 10));  // the frames last as long as the recording
    for (int i = 2; i + 1 < int(gif.frames.size()); ++i) {
        EXPECT_EQ(gif.frames[size_t(i)].delayCs, 4) << i;
        // Only the stop-name element changes while it scrolls.
        const auto& f = gif.frames[size_t(i)];
        EXPECT_GE(f.left, 118 * 2) << i;
        EXPECT_LE(f.left + f.width, 550 * 2) << i;
        EXPECT_GE(f.top, 25 * 2) << i;
        EXPECT_LE(f.top + f.height, 81 * 2) << i;
    }
    // The last frame is what the window shows, pixel for pixel, and its stop
    // name what the element draws by itself.
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage element = form.ChimeiCtl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = form.ChimeiCtl->pos() * 2;
    const size_t last = gif.frames.size() - 1;
    int differing = 0, elementDiffering = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) differing += gif.at(last, x, y) != shown.pixel(x, y);
    for (int y = 0; y < element.height(); ++y)
        for (int x = 0; x < element.width(); ++x)
            elementDiffering += gif.at(last, at.x() + 2 * x + 1, at.y() + 2 * y + 1) != element.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(elementDiffering, 0);
}

TEST_F(DisplayPictures, RecordingEndsAtItsLimitAndIsSaved) {
    k72::DisplayRecorder recorder(form, platform::GifLimits{5, qint64(1) << 30});
    recorder.setClock([this] { return clockMs; });
    int limits = 0;
    QObject::connect(&recorder, &k72::DisplayRecorder::stoppedAtLimit, [&] { ++limits; });
    const QString path = dir.path() + QStringLiteral("/limited.gif");
    ASSERT_TRUE(recorder.start(path));
    for (int i = 1; i <= 10; ++i) {
        form.Degit[1]->setValue(DegitValue::integer(int16_t(i)));
        clockMs = 30 * i;
        QCoreApplication::processEvents();
        recorder.captureNow();
    }
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(recorder.framesWritten(), 5);
    const giftest::Animation gif = giftest::readGif(path);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.frames.size(), 5u);
}

TEST_F(DisplayPictures, RecordingRunningWhenTheWindowGoesIsSaved) {
    const QString path = dir.path() + QStringLiteral("/left-running.gif");
    for (int scale : {1, 2}) {
        auto* other = new Form1;
        other->setDisplayScale(scale);
        other->show();
        ASSERT_TRUE(other->tools()->recorder().start(path));
        other->Degit[3]->setValue(DegitValue::integer(480));
        QCoreApplication::processEvents();
        delete other;  // as at the end of the program
        const giftest::Animation gif = giftest::readGif(path);
        ASSERT_TRUE(gif.ok) << scale;
        EXPECT_EQ(gif.width, 621 * scale);
        EXPECT_GE(gif.frames.size(), 1u);
    }
}

// A disk that fills during a recording: one message says so, as soon as a write fails or
// at the stop, and neither the recording nor its temporary file is left half written.
TEST_F(DisplayPictures, RecordingOnAFullDiskSaysSoAndKeepsNothing) {
    testsupport::FullDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = disk.path() + QStringLiteral("/full.gif");
    ASSERT_TRUE(tools->recorder().start(path));
    boxes.answer(platform::MsgResult::Ok);
    for (int i = 1; i <= 40 && tools->recorder().recording(); ++i) {
        form.Degit[1 + i % 10]->setValue(DegitValue::integer(int16_t(100 * i)));
        frameAt(30 * i);
    }
    tools->setFileNameAsker([](const QString&, const QString&, const QString&) { return QString(); });
    tools->menu();
    if (tools->recorder().recording()) tools->recordAction()->trigger();  // "録画を停止"
    EXPECT_FALSE(tools->recorder().recording());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("録画を保存できませんでした。")))
        << qPrintable(boxes.shown()[0].text);
    EXPECT_EQ(disk.entries(), QStringList());
}

TEST_F(DisplayPictures, RecordingIntoAMissingFolderIsRefused) {
    k72::DisplayRecorder recorder(form);
    EXPECT_FALSE(recorder.start(dir.path() + QStringLiteral("/missing/x.gif")));
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(recorder.errorText().isEmpty());
}

}  // namespace
