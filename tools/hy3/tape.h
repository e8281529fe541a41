// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 tp: the route's announcement file ("<route>tp.csv"), read by the very reader K72
// reads it with, so that a file the tool passes is a file K72 reads.
//   hy3 tp pack [--encoding=utf-8|cp932] IN OUT   UTF-8 or code page 932 text in, the
//                                                 file as K72 reads it out (CP932, CR LF)
//   hy3 tp dump IN                                what K72 reads, as UTF-8 text
//   hy3 tp check [--json] [--] FILE...            exit 0 clean, 1 warnings, 2 errors
//   hy3 tp say FOLDER|FILE [--route NO]           what K72 speaks for each entry (tape_say.h)
#include <QList>
#include <QString>
#include <QStringList>

#include "announce/mdlR_Tape.h"
#include "check.h"

namespace hy3::tape {

// The usage lines of the tp commands.
QStringList usageLines();

// Runs "hy3 tp ARGS"; returns the exit status (2 for wrong arguments).
int run(const QStringList& args);

// Every finding of one announcement file, in the order of the file: errors for what
// makes K72 refuse it, warnings for what it reads otherwise than it looks. row is the
// line, column the field (1 the text, 2 the step mark, 3 the sound flag).
QList<check::Finding> checkFile(const QString& path);

// A problem of an announcement file as one line: "FILE line L, field F: message".
QString located(const QString& file, const mdlR_Tape::TapeProblem& problem);

}  // namespace hy3::tape
