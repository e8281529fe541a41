#include "operation/CommandLine.h"

#include <QCommandLineParser>
#include <QPair>
#include <algorithm>
#include <cstdio>

#include "platform/appinfo.h"
#include "platform/messagelanguage.h"

namespace k72 {
namespace {

QString text(const char* english, const char* japanese) {
    return QString::fromUtf8(platform::japaneseMessages() ? japanese : english);
}

// Qt's own options: given on K72's command line they go to the application object,
// which takes them out. Those with a value take the next argument.
QList<QCommandLineOption> qtOptions() {
    const char* const withValue[] = {"platform",        "platformpluginpath",
                                     "platformtheme",   "plugin",
                                     "qwindowgeometry", "qwindowicon",
                                     "qwindowtitle",    "qmljsdebugger",
                                     "session",         "display",
                                     "geometry",        "name",
                                     "title",           "visual",
                                     "style",           "stylesheet"};
    const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QList<QCommandLineOption> options;
    for (const char* name : withValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    for (const char* name : flags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    return options;
}

bool write(FILE* to, const QString& s) {
    if (s.isEmpty()) return true;
    const QByteArray bytes = s.toUtf8();
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to) == size_t(bytes.size()) &&
           std::fflush(to) == 0;
}

}  // namespace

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

QList<QCommandLineOption> commandLineOptions() {
    return {
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           text("print this help and exit", "このヘルプを表示して終了します")),
        QCommandLineOption(QStringLiteral("version"),
                           text("print the version and exit", "バージョンを表示して終了します")),
    };
}

QString usageText() {
    // One line an option: its names, padded to the longest, then what it does.
    QList<QPair<QString, QString>> lines;
    qsizetype width = 0;
    for (const QCommandLineOption& o : commandLineOptions()) {
        QStringList names;
        for (const QString& n : o.names()) names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (o.names().first().size() > 1) left.prepend(QStringLiteral("    "));
        if (!o.valueName().isEmpty()) left += u' ' + o.valueName();
        width = std::max(width, left.size());
        lines.append({left, o.description()});
    }
    QString options;
    for (const auto& [left, description] : lines)
        options += QStringLiteral("  %1  %2\n").arg(left, -int(width)).arg(description);
    return text(
               "Usage: K72 [OPTION]...\n"
               "A simulator of the fare display (運賃表示器) at the front of a Japanese route bus.\n"
               "Without arguments K72 shows the display window and the operation panel (集中操作盤).\n"
               "\n",
               "使い方: K72 [オプション]...\n"
               "路線バスの前方にある運賃表示器のシミュレータです。\n"
               "引数なしで起動すると、表示器のウィンドウと集中操作盤を表示します。\n"
               "\n") +
           options + u'\n' +
           text(
               "Qt's own options (-platform NAME, -display DISPLAY, …) are passed to Qt.\n"
               "\n"
               "Fare files (NUMBER.hy3) and announcement files (NUMBERtp.csv) are read from the\n"
               "folders the options name; without one, from the current folder.\n"
               "Settings: K72.in4 beside the program when its folder is writable, else (and always\n"
               "for an installed K72) ~/.config/K72/K72.in4; the display size in ~/.config/K72/K72.ini,\n"
               "speech in ~/.config/K72/speech.ini ($XDG_CONFIG_HOME is honoured).\n"
               "Developer log on standard error: QT_LOGGING_RULES=\"k72.*.debug=true\" K72\n"
               "\n"
               "See K72(1) and hy3(1).\n",
               "Qt のオプション（-platform 名前、-display ディスプレイ など）は Qt に渡します。\n"
               "\n"
               "運賃ファイル（番号.hy3）と放送ファイル（番号tp.csv）は、設定で指定したフォルダから\n"
               "読みます。指定がなければカレントフォルダから読みます。\n"
               "設定: プログラムのフォルダに書き込めるときはその中の K72.in4、そうでなければ\n"
               "（インストールした K72 では常に）~/.config/K72/K72.in4。表示サイズは\n"
               "~/.config/K72/K72.ini、音声は ~/.config/K72/speech.ini（$XDG_CONFIG_HOME に従います）。\n"
               "開発者向けログ（標準エラー出力）: QT_LOGGING_RULES=\"k72.*.debug=true\" K72\n"
               "\n"
               "K72(1) と hy3(1) も参照してください。\n");
}

std::optional<CommandLineAnswer> commandLineAnswer(const QStringList& args) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform): no bundles of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(commandLineOptions());
    parser.addOptions(qtOptions());
    const auto usageError = [](const QString& message) {
        return CommandLineAnswer{
            2, QString(),
            QStringLiteral("K72: %1\n").arg(message) +
                text("Try 'K72 --help' for more information.\n", "詳しくは 'K72 --help' を実行してください。\n")};
    };
    if (!parser.parse(QStringList{QStringLiteral("K72")} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            const QString shown = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            return usageError(text("unknown option %1", "%1 というオプションはありません").arg(shown));
        }
        return usageError(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) return CommandLineAnswer{0, usageText(), QString()};
    if (parser.isSet(QStringLiteral("version")))
        return CommandLineAnswer{0, versionText(QStringLiteral("K72")), QString()};
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            text("unexpected argument %1", "引数 %1 は受け付けません").arg(parser.positionalArguments().first()));
    return std::nullopt;
}

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const std::optional<CommandLineAnswer> answer = commandLineAnswer(args);
    if (!answer) return std::nullopt;
    const bool written = write(stdout, answer->out) && write(stderr, answer->err);
    return written || answer->status != 0 ? answer->status : 1;
}

}  // namespace k72
