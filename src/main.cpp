// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "announce/SpeechAudioOutput.h"
#include "operation/CommandLine.h"
#include "operation/Startup.h"
#include "platform/fontconfiguration.h"
#include "platform/fonts.h"
#include "platform/qtplatform.h"
#include "platform/sessionbus.h"

int main(int argc, char** argv) {
    // --help and --version are answered before anything needs a display.
    if (const std::optional<int> status = k72::answerCommandLine(argc, argv)) return *status;
    // A trip to play is looked up before any window opens: an unknown one is refused.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString playError;
    const std::optional<k72::PlayRequest> play = k72::playRequest(args, QStringLiteral("."), &playError);
    if (!playError.isEmpty()) {
        std::fprintf(stderr, "%s\n", playError.toLocal8Bit().constData());
        return 2;
    }
    // The font rules are read while the display connection is set up.
    std::future<bool> fontRules = platform::loadFontConfigurationInBackground();
    platform::QtPlatformArguments arguments(argc, argv);  // X, also on a Wayland desktop
    QApplication app(arguments.argc, arguments.argv);
    const platform::SessionBusOpener sessionBus;
    announce::findDefaultSpeechEnginesInBackground();
    // Every caption of the program is Japanese: the standard buttons and the
    // file and colour pickers are too ("はい", "キャンセル" …), whatever the locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // The font rules are in place before the first font is looked up.
    if (fontRules.valid()) fontRules.wait();
    platform::installFonts();
    // Message boxes, pickers and menus in the program's own face, as every
    // other caption is, rather than in the desktop's Latin default.
    QApplication::setFont(platform::designFont(platform::kMsPGothic, 9));
    return runK72(app, play ? &*play : nullptr);
}
