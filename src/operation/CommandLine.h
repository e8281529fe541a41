// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// K72's own command line, answered before the application object exists: --help and
// --version print their text and end the program, an unknown option or argument ends it
// with a usage message and status 2; none of them needs a display. Qt's own options
// (-platform, -display, …) are accepted and left to Qt. The options are one table
// (commandLineOptions); the help is in the user's language, by hy3's rule.
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace k72 {

// The version line of a program of K72 ("K72 4.0.0", "hy3 (K72) 4.0.0") and
// its licence.
QString versionText(const QString& program);

// K72's options, as its help lists them, in the user's language.
QList<QCommandLineOption> commandLineOptions();

// K72's usage: its options and the files it reads and writes.
QString usageText();

// What K72 answers to its arguments before it would start.
struct CommandLineAnswer {
    int status = 0;  // the exit status: 0 help or version, 2 a usage error
    QString out;     // for standard output
    QString err;     // for standard error
};

// The answer to the arguments (without the program's name), or nothing when K72 is
// to start.
std::optional<CommandLineAnswer> commandLineAnswer(const QStringList& args);

// K72 --play TRIP [--route NO] [--speed N]: the trip (its trip_id, or its first
// departure "HH:MM") of the route to play at the start.
struct PlayRequest {
    QString route;  // the numeric route text
    QString trip;
    int speed = 1;
};

// The play request of the arguments (already answered by commandLineAnswer), looked up
// in the trips files of folder: the route's, or without --route the one route whose file
// holds the trip. Nothing when --play is not asked for; with *error set when it is
// refused (unknown trip or route).
std::optional<PlayRequest> playRequest(const QStringList& args, const QString& folder, QString* error);

// Prints the answer to argv and gives the exit status (1 when the text could not be
// written); nothing when K72 is to start.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace k72
