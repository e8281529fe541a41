// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests that drive the real windows: a left click at a
// widget's centre, and acting on a modal dialog once it is up.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// A left click at the centre of the widget.
void click(QWidget* widget);

// Runs act on the modal dialog of type Dialog once it is up, looking again
// every 10 ms for about a second; a test failure when none comes up.
template <class Dialog>
void whenModal(std::function<void(Dialog&)> act, int tries = 100) {
    QTimer::singleShot(10, [act, tries] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && tries > 0) return whenModal<Dialog>(act, tries - 1);
        ASSERT_NE(dialog, nullptr) << "no modal dialog came up";
        act(*dialog);
    });
}

}  // namespace testsupport
