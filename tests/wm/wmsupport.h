// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for tests that run under a real window manager (run-under-wm.sh):
// the X window behind a widget, its properties as xprop reads them, real
// pointer input through xdotool, and bounded waits for a condition.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace wm {

// The X id of the widget's top-level window (created if need be).
unsigned long xWindowId(QWidget* widget);

// The X ids of the mapped windows whose title matches the pattern (a regular
// expression, as `xdotool search --onlyvisible --name` takes it).
QList<unsigned long> windowsNamed(const QString& pattern);

// Runs a tool to its end (at most 10 s); its standard output, or an empty
// text with ok false when it could not run or failed.
QString run(const QString& program, const QStringList& args, bool* ok = nullptr);

// The properties of a window as `xprop -id WIN NAME...` prints them.
QString xprop(unsigned long window, const QStringList& names);

// Where the X server has the window's top-left on the screen (the window
// manager may tell the program only when a move ends).
QPoint xPosition(unsigned long window);

// Sends real input: `xdotool ARGS...`. True when xdotool succeeded.
bool xdotool(const QStringList& args);
// Moves the pointer to a point of the widget.
bool moveTo(QWidget* widget, QPoint local);

// Presses the left button at a point of the window and nudges the pointer
// until the window manager moves the window with it (motion before the
// manager takes over is lost). The pointer's place afterwards goes to
// pointer. False when the window never followed.
bool beginWmDrag(QWidget* window, QPoint local, QPoint* pointer);

// Processes events until cond holds or timeoutMs has passed; the result of the last check.
bool waitFor(const std::function<bool()>& cond, int timeoutMs = 5000);

// Shows the window and waits until the window manager manages it (it has set
// _NET_FRAME_EXTENTS) and it is exposed.
bool showManaged(QWidget* window);

}  // namespace wm
