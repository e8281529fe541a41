// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments of a hy3 command, read by its table of options with QCommandLineParser:
// options may stand anywhere, "--" ends them, and every command takes -h and --help.
// An option not in the table, a value given to an option that takes none, or an option
// without the value it takes is a usage error.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "encoding.h"

namespace hy3::arguments {

// An option without a value ("--json") and one with a value ("--out FILE" or "--out=FILE").
QCommandLineOption flag(const char* name);
QCommandLineOption valued(const char* name);

class Arguments {
public:
    // What a command reads: its options, and after them (or among them) its files.
    static constexpr bool kOptionsAnywhere = true;
    // What reads a command word: the first argument that is no option ends the options,
    // and it and everything after it are the command's.
    static constexpr bool kCommandWord = false;

    Arguments(const QStringList& args, const QList<QCommandLineOption>& options, bool optionsAnywhere = true);

    // For -h or --help: the usage on standard output, 0. For a usage error: the reason and
    // the usage on standard error, 2. Otherwise empty: the command runs.
    std::optional<int> answered(const QString& usage) const;

    bool isSet(const char* name) const;
    QString value(const char* name) const;  // the last one given
    const QStringList& files() const { return positional_; }

private:
    QCommandLineParser parser_;
    QStringList positional_;
    QString error_;
};

// The encoding "--encoding NAME" forces (empty without it). False, after a usage error,
// for a name of no encoding.
bool encodingOption(const Arguments& a, std::optional<encoding::Encoding>* forced, const QString& usage);

// The reason, when not empty, and the usage on standard error; returns the exit status 2.
int usageError(const QString& why, const QString& usage);

}  // namespace hy3::arguments
