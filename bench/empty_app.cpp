// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for K72's start-up time and memory: an empty Qt Widgets
// program with two windows, built with the same compiler, flags and Qt, and
// started the same way (bench/run-all).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget display;
    display.setWindowTitle(QStringLiteral("display"));
    display.resize(621, 330);
    display.show();
    QWidget panel;
    panel.setWindowTitle(QStringLiteral("panel"));
    panel.resize(400, 300);
    panel.show();
    return app.exec();
}
