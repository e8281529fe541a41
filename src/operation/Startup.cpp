#include "operation/Startup.h"

#include <QApplication>

int runK72(QApplication& app) { return app.exec(); }
