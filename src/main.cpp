#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "operation/Startup.h"
#include "platform/fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every caption of the program is Japanese: the standard buttons and the
    // file and colour pickers are too ("はい", "キャンセル" …), whatever the locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    platform::installFonts();
    return runK72(app);
}
