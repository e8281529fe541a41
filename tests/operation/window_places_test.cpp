// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windowing system places the windows itself (native Wayland), the
// settings file keeps the places the program asked for, not those it is told.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollBar>

#include "operation/Form1.h"
#include "operation/SettingsWiring.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

namespace {

TEST(WindowPlaces, KeptPlacesAreSavedWithTheRestOfThePanelShare) {
    mdlIniIoEx::Record() = {};
    testsupport::TempDir dir;
    testsupport::ScopedNoPause noPause;
    testsupport::ScopedMessageBoxes boxes;
    k72::Program program;
    program.settingsFile = QDir(dir.path()).filePath("K72.in4");
    program.endProgram = [] {};
    program.start();
    program.display()->move(40, 60);
    program.panel()->movePanel({300, 400});
    const k72::WindowPlaces asked = k72::windowPlaces(*program.display(), *program.panel());
    EXPECT_EQ(asked.displayLeft, 40 * 15);
    EXPECT_EQ(asked.panelTop, 400 * 15);

    // The compositor reports places of its own; the scroll bar moved meanwhile.
    program.display()->move(0, 0);
    program.panel()->movePanel({0, 0});
    program.panel()->HScroll1[0]->setValue(777);
    mdlIniIoEx::SettingsHost host = k72::settingsHost(program.display(), program.panel(), program.optionSettings());
    k72::keepWindowPlaces(host, asked);
    mdlIniIoEx::SaveSettings(host, program.settingsFile);

    QFile f(program.settingsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    k72::SettingsRecord saved;
    ASSERT_TRUE(k72::decodeSettings(f.readAll(), &saved).ok());
    EXPECT_EQ(saved.form.DisplayLeft, 40 * 15);
    EXPECT_EQ(saved.form.DisplayTop, 60 * 15);
    EXPECT_EQ(saved.ctrlData.PanelLeft, 300 * 15);
    EXPECT_EQ(saved.ctrlData.PanelTop, 400 * 15);
    EXPECT_EQ(saved.ctrlData.ScrollSpeed, 777);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
