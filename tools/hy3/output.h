// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the tool's text to standard output and standard error, in UTF-8.
#include <cstdio>

#include <QString>
#include <QStringList>

#include "language.h"

namespace hy3::output {

inline void print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

// An error message on standard error; returns the exit status 1.
inline int fail(const QString& message) {
    print(stderr, QStringLiteral("hy3: %1\n").arg(message));
    return 1;
}

// The text with its control characters and line separators written as escapes
// ("\n", "\t", "\x1b", "\u2028"), so that text from a file or a file name cannot start
// a line of its own in the tool's output, nor move the cursor.
QString escapeControls(const QString& text);

// A file's name as the text output shows it: as it is, or in double quotes with its
// control characters escaped (and a quote or backslash in it too) when it holds any
// or starts with a quote, so that no name can pass for a line of the output.
QString fileName(const QString& path);

// A text cut to a length fit for a message, its control characters escaped.
inline QString excerpt(const QString& text, qsizetype max = 40) {
    return escapeControls(text.size() <= max ? text : text.left(max) + QStringLiteral("…"));
}

// A reason of the program's file functions ("not a regular file") in the user's language.
QString reason(const QString& english);

// "usage: " before the first of the command lines, each later one indented to match.
QString usage(const QStringList& commands);

}  // namespace hy3::output
