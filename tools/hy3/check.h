// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an operator wants to know about a route file before it goes onto a bus: the
// reasons K72 refuses to read it, and what reads but shows wrongly.
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace hy3::check {

enum class Severity { Note, Warning, Error };

struct Finding {
    QString file;
    int row = 0;     // the record, 1-based; 0 for the file as a whole
    int column = 0;  // the data column Col(n), when the finding is about one
    Severity severity = Severity::Warning;
    QString code;     // a stable name for the kind of finding, e.g. "name-cannot-draw"
    QString message;  // one line for the operator
};

// The faces of the display that lack a character ("IPAGothic", ...); empty when all draw it.
using GlyphTest = std::function<QStringList(char32_t)>;

struct Options {
    bool notes = false;  // also report facts that are no fault, such as a stop name that scrolls
    GlyphTest glyphs;    // no glyph check when empty
};

// Every finding of one route file, in the order of the file.
QList<Finding> checkFile(const QString& path, const Options& options);

// The exit status for these findings: 0 none (or notes only), 1 warnings, 2 errors.
int exitStatus(const QList<Finding>& findings);

// One finding as a line: "FILE: row R: warning: message", or as a JSON object on one line.
// A file name that holds a control character is shown quoted, its controls escaped.
QString formatText(const Finding& f);
QString formatJson(const Finding& f);
// The same line with where in place of "row R" (nothing when empty).
QString formatText(const Finding& f, const QString& where);
// "note", "warning", "error": the JSON form, in English whatever the language.
QString severityName(Severity s);

}  // namespace hy3::check
