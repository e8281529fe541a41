// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmsupport.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

namespace wm {

// Drives and observes real X windows by running xdotool and xprop as child processes, while
// waitFor keeps Qt's own events flowing between checks. Positions and properties are asked of the
// X server rather than of Qt, so a test can compare the two views. Nothing is kept between calls,
// and a tool that fails shows up as empty text or as false.
unsigned long xWindowId(QWidget* widget) { return static_cast<unsigned long>(widget->window()->winId()); }

QList<unsigned long> windowsNamed(const QString& pattern) {
    QList<unsigned long> ids;
    const QString found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--name"), pattern});
    for (const QString& line : found.split(u'\n', Qt::SkipEmptyParts)) ids.append(line.trimmed().toULong());
    return ids;
}

QString run(const QString& program, const QStringList& args, bool* ok) {
    QProcess p;
    p.start(program, args);
    // Blocks without handling this program's window events. False also when the program could not
    // be started, so both cases end as a failed run.
    const bool done = p.waitForFinished(10000);
    if (!done) p.kill();
    const bool good = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = good;
    return good ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
}

QString xprop(unsigned long window, const QStringList& names) {
    return run(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), QString::number(window)} + names);
}

QPoint xPosition(unsigned long window) {
    // Stays (-1, -1) when xdotool fails, since the empty text holds no X= or Y= line.
    QPoint at(-1, -1);
    const QString shell = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                          QStringLiteral("--shell"), QString::number(window)});
    for (const QString& line : shell.split(u'\n')) {
        if (line.startsWith(QStringLiteral("X="))) at.setX(line.mid(2).toInt());
        if (line.startsWith(QStringLiteral("Y="))) at.setY(line.mid(2).toInt());
    }
    return at;
}

bool xdotool(const QStringList& args) {
    bool ok = false;
    run(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

bool moveTo(QWidget* widget, QPoint local) {
    const QPoint global = widget->mapToGlobal(local);
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

bool waitFor(const std::function<bool()>& cond, int timeoutMs) { return QTest::qWaitFor(cond, timeoutMs); }

bool beginWmDrag(QWidget* window, QPoint local, QPoint* pointer) {
    if (!moveTo(window, local)) return false;
    const unsigned long id = xWindowId(window);
    // Taken before the press, so that even the first movement counts as following.
    const QPoint start = xPosition(id);
    if (!xdotool({QStringLiteral("mousedown"), QStringLiteral("1")})) return false;
    QPoint at = window->mapToGlobal(local);
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Steps one pixel right, then back, and so on: each try is real motion, yet the pointer
        // stays within a pixel of the grab point. On success the button is still down, and the
        // caller ends the drag with a mouseup.
        at += QPoint(attempt % 2 ? -1 : 1, 0);
        if (!xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})) return false;
        if (waitFor([&] { return xPosition(id) != start; }, 100)) {
            *pointer = at;
            return true;
        }
    }
    return false;
}

bool showManaged(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    const unsigned long id = xWindowId(window);
    // xprop prints an equals sign only for a property that has a value; for a missing one it
    // reports "not found".
    return waitFor([&] { return xprop(id, {QStringLiteral("_NET_FRAME_EXTENTS")}).contains(u'='); });
}

}  // namespace wm
