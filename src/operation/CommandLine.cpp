// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/CommandLine.h"

#include <QCommandLineParser>
#include <QPair>
#include <algorithm>
#include <cstdio>

#include <QDir>

#include "operation/AppState.h"
#include "operation/TripTable.h"
#include "platform/appinfo.h"
#include "platform/messagelanguage.h"

namespace k72 {
namespace {

// Decides what the program does with its arguments, in two passes that parse them alike.
// answerCommandLine has commandLineAnswer choose between help, version, a usage error or no
// answer, prints the result and returns the exit status; an empty result lets the start go on.
// playRequest then parses the arguments again and settles the trip on a single route by reading
// the timetables of a folder. It does not check the speed itself, so it has to run after the first
// pass. Help and usage errors are worded through text(), which picks the language at each call.
QString text(const char* english, const char* japanese) {
    return QString::fromUtf8(platform::japaneseMessages() ? japanese : english);
}

// Qt's own options: given on K72's command line they go to the application object,
// which takes them out. Those with a value take the next argument.
QList<QCommandLineOption> qtOptions() {
    // The parser has to know which options take a value: in "-platform xcb" the word xcb would
    // otherwise count as a positional argument and be refused.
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
    // With no value name the parser leaves the next argument alone.
    for (const char* name : flags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    return options;
}

// The parser of K72's options and Qt's, with the arguments (without the program's name)
// parsed; false when they are not K72's.
bool parse(QCommandLineParser& parser, const QStringList& args) {
    // Qt's options are single-dash words (-platform): no bundles of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With single-dash words read as long options, "-speed 10" means the same as "--speed 10".
    parser.addOptions(commandLineOptions());
    parser.addOptions(qtOptions());
    // The parser skips the first entry as the program's name, so one is put in front; without it
    // the first real argument would be lost. parse() only reports failure, where process() would
    // print and exit by itself.
    return parser.parse(QStringList{QStringLiteral("K72")} + args);
}

bool isSpeed(const QString& v) {
    bool ok = false;
    const int speed = v.toInt(&ok);
    // "060" passes as 60; "5" and "10x" do not.
    return ok && (speed == 1 || speed == 10 || speed == 60 || speed == 600);
}

bool write(FILE* to, const QString& s) {
    // An answer fills one of the two streams, and a closed stream must not count as a failure when
    // there is nothing to write to it.
    if (s.isEmpty()) return true;
    const QByteArray bytes = s.toUtf8();
    // The flush brings out errors that buffering would hide until exit, such as a full disk.
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to) == size_t(bytes.size()) &&
           std::fflush(to) == 0;
}

}  // namespace

QString versionText(const QString& program) {
    const platform::AppVersion v = platform::appVersion();
    // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order of %1
    // to %4.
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

// Both the parser and usageText take their options from this list, so an entry added here is
// accepted and shown in the help. A one-letter name has to come first, since usageText judges the
// indent by the first name.
QList<QCommandLineOption> commandLineOptions() {
    return {
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           text("print this help and exit", "このヘルプを表示して終了します")),
        QCommandLineOption(QStringLiteral("version"),
                           text("print the version and exit", "バージョンを表示して終了します")),
        QCommandLineOption(QStringLiteral("play"),
                           text("play a trip (trip_id or HH:MM) by the folder's NOtrips.csv",
                                "便（trip_id か始発 HH:MM）を NOtrips.csv の時刻どおりに走らせます"),
                           QStringLiteral("TRIP")),
        QCommandLineOption(QStringLiteral("route"),
                           text("the route of the trip; without it, the one whose timetable has it",
                                "便の系統。なければ、その便が時刻表にある系統"),
                           QStringLiteral("NO")),
        QCommandLineOption(QStringLiteral("speed"),
                           text("1, 10, 60 or 600 times as fast as the timetable (1 unless given)",
                                "時刻表の 1・10・60・600 倍の速さ（なければ 1）"),
                           QStringLiteral("N")),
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
        // Four spaces stand where "-h, " would, so that the long names line up.
        if (o.names().first().size() > 1) left.prepend(QStringLiteral("    "));
        if (!o.valueName().isEmpty()) left += u' ' + o.valueName();
        // The widest left column decides the padding: "    --play TRIP" has 15 characters, so "-h,
        // --help" gets five spaces after it.
        width = std::max(width, left.size());
        lines.append({left, o.description()});
    }
    QString options;
    // A negative field width pads on the right, which keeps the names left-aligned.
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

// The order of the checks decides which answer wins. Parse errors come first, so an unknown option
// beside --help gives the error; --help comes before the checks of values, so "--help --speed 7"
// prints the help. No value means that the program should start.
std::optional<CommandLineAnswer> commandLineAnswer(const QStringList& args) {
    QCommandLineParser parser;
    const bool parsed = parse(parser, args);
    const auto usageError = [](const QString& message) {
        return CommandLineAnswer{
            2, QString(),
            QStringLiteral("K72: %1\n").arg(message) +
                text("Try 'K72 --help' for more information.\n", "詳しくは 'K72 --help' を実行してください。\n")};
    };
    if (!parsed) {
        // Parsing also fails for other reasons, such as a missing value; the list of unknown names
        // is then empty and the parser's own message is used.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            // The parser gives names without dashes, so they are put back by length: "x" is shown
            // as "-x", and "-foo" as "--foo".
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
    const QString play = QStringLiteral("play");
    // Both options only refine a trip to play, so either one without --play is refused rather than
    // ignored.
    for (const char* option : {"route", "speed"}) {
        if (parser.isSet(QString::fromLatin1(option)) && !parser.isSet(play))
            return usageError(text("--%1 is given with --play only", "--%1 は --play と一緒にだけ指定できます")
                                  .arg(QString::fromLatin1(option)));
    }
    // When the option is repeated, value() gives the last one, here and in playRequest alike, so
    // the speed checked is the speed used.
    if (parser.isSet(QStringLiteral("speed")) && !isSpeed(parser.value(QStringLiteral("speed"))))
        return usageError(text("--speed %1: the speed is 1, 10, 60 or 600", "--speed %1: 速さは 1・10・60・600 です")
                              .arg(parser.value(QStringLiteral("speed"))));
    return std::nullopt;
}

// Without --play the result is empty and error stays untouched. When the lookup fails a request is
// still returned, with error set, so the caller has to look at error before using it.
std::optional<PlayRequest> playRequest(const QStringList& args, const QString& folder, QString* error) {
    QCommandLineParser parser;
    if (!parse(parser, args) || !parser.isSet(QStringLiteral("play"))) return std::nullopt;
    PlayRequest r;
    r.trip = parser.value(QStringLiteral("play"));
    r.route = parser.value(QStringLiteral("route"));
    // The conversion is not checked here: commandLineAnswer has already refused anything but the
    // four speeds.
    r.speed = parser.isSet(QStringLiteral("speed")) ? parser.value(QStringLiteral("speed")).toInt() : 1;
    QStringList routes;
    if (!r.route.isEmpty()) {
        // A named route is the only one tried, by its plain number: "0012" looks up route 12. An
        // empty --route counts as none and leads to the search below.
        routes << numericRouteText(r.route);
    } else {
        // The routes with a timetable in the folder, a bounded number of them.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*trips.csv")}, QDir::Files, QDir::Name);
        // The names are sorted before the cut, so the same files are tried each time.
        for (const QString& f : files.mid(0, 1000)) {
            // "trips.csv" has 9 characters: "12trips.csv" leaves "12".
            const QString stem = f.left(f.size() - 9);
            // Only plain route numbers of up to five digits pass: "007" reduces to "7" and "NO" to
            // "0", so both differ from their stems and are skipped.
            if (!stem.isEmpty() && stem.size() <= 5 && numericRouteText(stem) == stem) routes << stem;
        }
    }
    QStringList found;
    for (const QString& route : routes) {
        QList<Trip> trips;
        QString why;
        if (!loadTrips(tripFilePath(folder, route), &trips, &why)) {
            // A timetable that cannot be loaded is an error when its route was asked for; in a
            // search it is passed over, so one bad file does not stop the others.
            if (!r.route.isEmpty()) {
                *error = QStringLiteral("K72: %1").arg(why);
                return r;
            }
            continue;
        }
        if (findTrip(trips, r.trip) >= 0) found << route;
    }
    // Exactly one route must have the trip. A departure time such as 08:15 may be found on
    // several, and then the message lists them instead of picking one. A named route always has
    // its entry in routes, so first() is valid there.
    if (found.size() != 1) {
        *error = !r.route.isEmpty() ? QStringLiteral("K72: route %1 has no trip %2 (%3)")
                                          .arg(routes.first(), r.trip, tripFilePath(folder, routes.first()))
                 : found.isEmpty()
                     ? QStringLiteral("K72: no route in %1 has a trip %2").arg(QDir(folder).absolutePath(), r.trip)
                     : QStringLiteral("K72: the trip %1 is on routes %2: give --route")
                           .arg(r.trip, found.join(QStringLiteral(", ")));
        return r;
    }
    // The route leaves here as its plain number, even when it was typed with leading zeros.
    r.route = found.first();
    return r;
}

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const std::optional<CommandLineAnswer> answer = commandLineAnswer(args);
    if (!answer) return std::nullopt;
    // The error text is not tried once writing the output has failed.
    const bool written = write(stdout, answer->out) && write(stderr, answer->err);
    // A failed write turns success into 1, so --help into a full disk does not report 0; a usage
    // error keeps its 2 whether or not its message got out.
    return written || answer->status != 0 ? answer->status : 1;
}

}  // namespace k72
