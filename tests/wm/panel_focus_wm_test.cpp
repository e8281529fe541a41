// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's keys after a dialog the panel opened: when the dialog closes,
// the panel has the keyboard again, so a real key (which goes to whichever
// window has the focus) presses its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"
#include "testsupport.h"
#include "wmsupport.h"

using k72::PanelButton;

namespace {

// Calls open, which returns when the dialog it shows is closed, and closes
// that dialog with real input once it is the active window. False when no
// dialog became active.
bool openAndClose(const std::function<void()>& open, const std::function<void(QWidget* dialog)>& close) {
    bool closed = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (closed || !dialog) return;
        if (dialog->isActiveWindow()) {
            closed = true;
            close(dialog);
        } else if (++ticks > 200) {
            dialog->close();  // never became active: give up without blocking the test
        }
    });
    timer.start();
    open();
    timer.stop();
    return closed;
}

void pressKey(QWidget*, const char* key) { wm::xdotool({"key", key}); }

class PanelFocusUnderWm : public ::testing::Test {
protected:
    void SetUp() override {
        program.endProgram = [] {};
        program.start();
        panel = program.panel();
        ASSERT_TRUE(wm::showManaged(panel));
        ASSERT_TRUE(wm::xdotool({"windowactivate", "--sync", QString::number(wm::xWindowId(panel))}));
        ASSERT_TRUE(wm::waitFor([&] { return panel->isActiveWindow(); }));
        for (PanelButton* b : {panel->Command2[0], panel->Command2[1]}) b->setEnabled(true);
    }
    // The panel has the X input focus, and a real "→" (data forward) reaches it.
    void expectTheKeysWork() {
        const unsigned long id = wm::xWindowId(panel);
        auto focused = [] { return wm::run("xdotool", {"getwindowfocus"}).trimmed().toULong(); };
        EXPECT_TRUE(wm::waitFor([&] { return focused() == id && panel->isActiveWindow(); }))
            << "focused: " << qPrintable(wm::run("xdotool", {"getwindowfocus", "getwindowname"}));
        QSignalSpy steps(panel, &frmCtl::stepRequested);
        ASSERT_TRUE(wm::xdotool({"key", "Right"}));
        EXPECT_TRUE(wm::waitFor([&] { return steps.size() == 1; }));
    }
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
    frmCtl* panel = nullptr;
};

TEST_F(PanelFocusUnderWm, AfterTheOptionsDialogsOk) {
    ASSERT_TRUE(openAndClose([&] { QTest::mouseClick(panel->Command4, Qt::LeftButton); },
                             [&](QWidget*) {
                                 QPushButton* ok = program.options()->Command4;
                                 wm::moveTo(ok, ok->rect().center());
                                 wm::xdotool({"click", "1"});
                             }));
    expectTheKeysWork();
}

TEST_F(PanelFocusUnderWm, AfterTheVersionDialog) {
    ASSERT_TRUE(openAndClose([&] { QTest::mouseClick(panel->Command8, Qt::LeftButton); },
                             [](QWidget* d) { pressKey(d, "Return"); }));
    expectTheKeysWork();
}

TEST_F(PanelFocusUnderWm, AfterNoToTheQuitQuestion) {
    ASSERT_TRUE(openAndClose([&] { panel->close(); }, [](QWidget* d) { pressKey(d, "Escape"); }));
    EXPECT_FALSE(program.shutDown());
    expectTheKeysWork();
}

}  // namespace
