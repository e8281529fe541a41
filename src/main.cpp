#include <QApplication>

#include "operation/Startup.h"
#include "platform/fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFonts();
    return runK72(app);
}
