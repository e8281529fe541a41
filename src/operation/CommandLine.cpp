#include "operation/CommandLine.h"

#include <cstdio>

#include <QDir>

#include "operation/AppState.h"
#include "operation/TripTable.h"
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
        "Usage: K72 [--help | --version | --play TRIP [--route NO] [--speed N]]\n"
        "A simulator of the fare display (運賃表示器) at the front of a Japanese route bus.\n"
        "Without arguments K72 shows the display window and the operation panel (集中操作盤).\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "      --play TRIP  play the trip (its trip_id or first departure HH:MM) by its\n"
        "                 timetable (NOtrips.csv, written by hy3 gtfs) in the current folder\n"
        "      --route NO   the route of the trip; without it, the one whose timetable has it\n"
        "      --speed N    1, 10, 60 or 600 times as fast as the timetable (1 unless given)\n"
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

std::optional<PlayRequest> playRequest(const QStringList& args, const QString& folder, QString* error) {
    PlayRequest r;
    bool play = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString* value = a == QLatin1String("--play") ? &r.trip : a == QLatin1String("--route") ? &r.route : nullptr;
        if (a == QLatin1String("--speed") || value) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("K72: %1 needs a value").arg(a);
                return r;
            }
            const QString v = args[++i];
            if (value) {
                *value = v;
            } else {
                bool ok = false;
                r.speed = v.toInt(&ok);
                if (!ok || (r.speed != 1 && r.speed != 10 && r.speed != 60 && r.speed != 600)) {
                    *error = QStringLiteral("K72: --speed %1: the speed is 1, 10, 60 or 600").arg(v);
                    return r;
                }
            }
            play = play || a == QLatin1String("--play");
        }
    }
    if (!play) {
        if (!r.route.isEmpty()) *error = QStringLiteral("K72: --route is given with --play only");
        return error->isEmpty() ? std::nullopt : std::optional<PlayRequest>(r);
    }
    QStringList routes;
    if (!r.route.isEmpty()) {
        routes << numericRouteText(r.route);
    } else {
        // The routes with a timetable in the folder, a bounded number of them.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*trips.csv")}, QDir::Files, QDir::Name);
        for (const QString& f : files.mid(0, 1000)) {
            const QString stem = f.left(f.size() - 9);
            if (!stem.isEmpty() && stem.size() <= 5 && numericRouteText(stem) == stem) routes << stem;
        }
    }
    QStringList found;
    for (const QString& route : routes) {
        QList<Trip> trips;
        QString why;
        if (!loadTrips(tripFilePath(folder, route), &trips, &why)) {
            if (!r.route.isEmpty()) {
                *error = QStringLiteral("K72: %1").arg(why);
                return r;
            }
            continue;
        }
        if (findTrip(trips, r.trip) >= 0) found << route;
    }
    if (found.size() != 1) {
        *error = !r.route.isEmpty() ? QStringLiteral("K72: route %1 has no trip %2 (%3)")
                                          .arg(routes.first(), r.trip, tripFilePath(folder, routes.first()))
                 : found.isEmpty()
                     ? QStringLiteral("K72: no route in %1 has a trip %2").arg(QDir(folder).absolutePath(), r.trip)
                     : QStringLiteral("K72: the trip %1 is on routes %2: give --route")
                           .arg(r.trip, found.join(QStringLiteral(", ")));
        return r;
    }
    r.route = found.first();
    return r;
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
