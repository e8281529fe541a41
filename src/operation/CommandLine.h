#pragma once
// The few arguments K72 answers itself, before the application object exists:
// --help and --version print their text and end the program, with no display
// needed. Every other argument is left to Qt (-platform, -display, …).
#include <QString>
#include <QStringList>
#include <optional>

namespace k72 {

// The version line of a program of K72 ("K72 4.0.0", "hy3 (K72) 4.0.0") and
// its licence.
QString versionText(const QString& program);

// K72's usage: its options and the files it reads and writes.
QString usageText();

// What the arguments (without the program's name) ask K72 to print before it
// would start, or nothing when it is to start.
std::optional<QString> commandLineAnswer(const QStringList& args);

// K72 --play TRIP [--route NO] [--speed N]: the trip (its trip_id, or its first
// departure "HH:MM") of the route to play at the start.
struct PlayRequest {
    QString route;  // the numeric route text
    QString trip;
    int speed = 1;
};

// The play request of the arguments, looked up in the trips files of folder: the
// route's, or without --route the one route whose file holds the trip. Nothing when
// --play is not asked for; with *error set when it is refused (unknown trip or route,
// a bad speed).
std::optional<PlayRequest> playRequest(const QStringList& args, const QString& folder, QString* error);

// Prints the answer to argv on standard output and gives the exit status: 0,
// 1 when the text could not be written; nothing when K72 is to start.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace k72
