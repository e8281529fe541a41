// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted run of the whole program for the leak check: start-up, a route
// setting, steps both ways, the options dialog confirmed, the close question
// answered Yes and the shutdown. In the sanitizer build LeakSanitizer checks
// at exit that nothing of ours is left (lsan.supp names what is Qt's own).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "announce/AudioBackend.h"
#include "operation/AppState.h"
#include "operation/Form1.h"
#include "operation/Hy3Format.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/cp932.h"
#include "settings/frmOption.h"
#include "soundfixtures.h"
#include "testsupport.h"

using k72::appState;

namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

TEST(LeakRun, StartRouteStepsOptionsAndQuit) {
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    QList<hy3::Record> rows;
    for (int i = 0; i < 6; ++i) {
        hy3::Record r;
        r.name = platform::toCp932(i % 2 ? QStringLiteral("県立総合運動公園入口") : QStringLiteral("駅前"));
        r.ticketNo = static_cast<qint16>(i + 1);
        r.cols[0] = static_cast<qint16>(150 + 10 * i);
        rows << r;
    }
    dir.write("1.hy3", hy3::encodeFile(rows));
    dir.write("1tp.csv", platform::toCp932(QStringLiteral("次は駅前です,1,0\n終点です,2,1\n")));

    int ended = 0;
    {
        k72::Program program;
        program.settingsFile = QDir(dir.path()).filePath("K72.in4");
        program.endProgram = [&ended] { ++ended; };
        program.start();
        frmCtl* ctl = program.panel();
        frmOption* opt = program.options();
        opt->Text2[0]->setText(dir.path());
        opt->Text2[1]->setText(dir.path());
        // Sounds through SDL and FluidSynth, and the ticket preview of a plug-in.
        opt->txtSelectSound[0]->setText(dir.write("set.wav", soundtest::toneWav(660, 60)));
        opt->txtSelectSound[7]->setText(dir.write("step.mid", soundtest::midiNotes({{60, 40}, {64, 40}})));
        opt->txtSeiriPlgDir->setText(QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP"));
        opt->chkUseSeiriPrev->setChecked(true);

        // Route 1 from section 1 on the keypad, then steps either way.
        auto key = [ctl](int k) { QTest::mouseClick(ctl->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13)); };
        key(10);
        key(1);
        key(11);
        key(1);
        click(ctl->Command1[1]);
        ASSERT_EQ(appState().RowCount, 6);
        for (int i = 0; i < 4; ++i) click(ctl->Command2[1]);
        click(ctl->Command2[0]);
        EXPECT_EQ(appState().CurrentRow, 3);
        EXPECT_FALSE(announce::AudioBackend::instance().driverName().isEmpty()) << "no sound was played";

        // The options dialog, confirmed with OK from inside its own loop.
        bool confirmed = false;
        QTimer::singleShot(0, [&confirmed] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("OK") && b->isVisible()) {
                    confirmed = true;
                    click(b);
                    return;
                }
        });
        click(ctl->Command4);
        EXPECT_TRUE(confirmed);

        // The close question answered Yes: the shutdown writes the settings file.
        boxes.answer(platform::MsgResult::Yes);
        ctl->close();
        EXPECT_EQ(ended, 1);
    }
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("K72.in4")));
}

}  // namespace
