#include "operation/CommandLine.h"

#include <cstdio>

#include "platform/appinfo.h"

namespace k72 {

QString versionText(const QString& program) {
    const platform::AppVersion v = platform::appVersion();
    return QStringLiteral(
               "%1 %2.%3.%4\n"
               "Copyright (C) the K72 developers.\n"
               "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program)
        .arg(v.major)
        .arg(v.minor)
        .arg(v.revision);
}

QString usageText() {
    return QStringLiteral(
        "Usage: K72 [--help | --version]\n"
        "A simulator of the fare display (運賃表示器) at the front of a Japanese route bus.\n"
        "Without arguments K72 shows the display window and the operation panel (集中操作盤).\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "Qt's own options (-platform NAME, -display DISPLAY, …) are passed to Qt.\n"
        "\n"
        "Fare files (NUMBER.hy3) and announcement files (NUMBERtp.csv) are read from the\n"
        "folders the options name; without one, from the current folder.\n"
        "Settings: K72.in4 beside the program when its folder is writable, else (and always\n"
        "for an installed K72) ~/.config/K72/K72.in4; the display size in ~/.config/K72/K72.ini,\n"
        "speech in ~/.config/K72/speech.ini ($XDG_CONFIG_HOME is honoured).\n"
        "Developer log on standard error: QT_LOGGING_RULES=\"k72.*.debug=true\" K72\n"
        "\n"
        "See K72(1) and hy3(1).\n");
}

std::optional<QString> commandLineAnswer(const QStringList& args) {
    for (const QString& a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return usageText();
        if (a == QLatin1String("--version")) return versionText(QStringLiteral("K72"));
    }
    return std::nullopt;
}

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const std::optional<QString> answer = commandLineAnswer(args);
    if (!answer) return std::nullopt;
    const QByteArray bytes = answer->toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace k72
