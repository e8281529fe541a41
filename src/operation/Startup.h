#pragma once
class QApplication;

// Creates the windows in start-up order, runs the program and returns its exit code.
int runK72(QApplication& app);
