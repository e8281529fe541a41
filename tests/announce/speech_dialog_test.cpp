// SPDX-License-Identifier: GPL-3.0-or-later
// "音声の調節": the controls show the kept settings, a change is heard with the
// sample sentence, OK keeps the choice in the settings file, キャンセル does not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "announce/SpeechBackend.h"
#include "announce/SpeechDialog.h"
#include "speechfakes.h"
#include "testsupport.h"

using namespace announce;
using speechtest::FakeOutput;
using speechtest::ToneEngine;
using speechtest::waitFor;

namespace {

// Runs the voice adjustment dialog against a real back end whose engines and audio output are
// fakes, so that each change can be checked in three places: the output, the engine and the
// settings file. Every test starts from the same kept settings, all different from what the tests
// then choose. The volume reaches the output while the dialog is open, whereas the file changes
// only with OK.
class AdjustDialog : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.path() + "/speech.ini";
        SpeechSettings kept;
        kept.engine = "second";
        kept.voice = "v2";
        kept.speed = 120;
        kept.pitch = 2;
        kept.volume = 70;
        // Written before the back end is created on the same file, so that it starts from these
        // values.
        saveSpeechSettings(file, kept);
        std::vector<std::unique_ptr<SpeechEngine>> engines;
        engines.push_back(std::make_unique<ToneEngine>("first"));
        auto e = std::make_unique<ToneEngine>("second");
        // Taken before the move: the back end then owns the engine, and this pointer is good only
        // as long as the back end lives.
        second = e.get();
        engines.push_back(std::move(e));
        backend = SpeechBackend::create(out, std::move(engines), file);
        ASSERT_TRUE(backend);
    }
    testsupport::TempDir dir;
    QString file;
    FakeOutput out;
    ToneEngine* second = nullptr;
    // Declared after the output and the directory, so destroyed before them; it was created with a
    // reference to that output.
    std::unique_ptr<SpeechBackend> backend;
};

TEST_F(AdjustDialog, ShowsTheKeptSettingsAndTheSampleSpeaksWithTheShownOnes) {
    SpeechDialog dialog(*backend);
    EXPECT_EQ(dialog.engineBox->currentData().toString(), QString("second"));
    EXPECT_EQ(dialog.voiceBox->currentText(), QString("v2"));
    EXPECT_EQ(dialog.speedSlider->value(), 120);
    EXPECT_EQ(dialog.pitchSlider->value(), 2);
    EXPECT_EQ(dialog.volumeSlider->value(), 70);
    dialog.speedSlider->setValue(80);
    dialog.volumeSlider->setValue(30);
    EXPECT_EQ(out.volume, 30) << "the volume is heard at once";
    // The change speaks the sample sentence after a short pause.
    ASSERT_TRUE(waitFor([&] { return !out.played.isEmpty(); }, 2000));
    {
        // The engine's records are shared with the thread that makes the sound, so they are read
        // under its lock.
        std::lock_guard lock(second->m);
        EXPECT_EQ(second->used.speed, 80);
        EXPECT_TRUE(second->made.contains(u"次は、"_qs));
    }
    EXPECT_EQ(loadSpeechSettings(file).speed, 120) << "nothing is kept before OK";
    out.played.clear();
    QTest::mouseClick(dialog.sampleButton, Qt::LeftButton);
    EXPECT_TRUE(backend->speaking());
}

TEST_F(AdjustDialog, OkKeepsTheChoiceCancelRestoresTheVolume) {
    {
        SpeechDialog dialog(*backend);
        // The kept voice v2 belongs to the engine chosen before, so the voice box has to move to
        // v1.
        dialog.engineBox->setCurrentIndex(dialog.engineBox->findData("first"));
        EXPECT_EQ(dialog.voiceBox->currentText(), QString("v1")) << "the new engine's first voice";
        dialog.pitchSlider->setValue(-5);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    SpeechSettings kept = loadSpeechSettings(file);
    EXPECT_EQ(kept.engine, QString("first"));
    EXPECT_EQ(kept.voice, QString("v1"));
    EXPECT_EQ(kept.pitch, -5);
    EXPECT_EQ(backend->settings(), kept);
    {
        SpeechDialog dialog(*backend);
        dialog.volumeSlider->setValue(5);
        EXPECT_EQ(out.volume, 5);
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }
    // Cancel takes the output from 5 back to the kept 70, which the OK above left unchanged.
    EXPECT_EQ(out.volume, 70);
    EXPECT_EQ(loadSpeechSettings(file), kept);
}

TEST_F(AdjustDialog, TheComponentRequestShowsItModalWithTheTitleAndOwner) {
    QWidget owner;
    owner.show();
    QString title;
    QWidget* parent = nullptr;
    bool modal = false;
    // Queued beforehand because the request below blocks in the dialog's own event loop, where
    // this runs.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<SpeechDialog*>(w);
            if (!d || !d->isVisible()) continue;
            title = d->windowTitle();
            parent = d->parentWidget();
            modal = d->isModal() && QApplication::activeModalWidget() == d;
            // Ends that loop; without it the request would not return and the test would hang.
            d->reject();
        }
    });
    backend->setAdjustmentDialog(showSpeechDialog);
    backend->showAdjustmentDialog(&owner, "音声の調節");
    EXPECT_EQ(title, QString("音声の調節"));
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(modal);
}

}  // namespace
