// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The announcement file written: the one way every hy3 command turns announcement lines
// into the bytes K72 reads (code page 932, CR LF), and refuses what K72 would not read.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

#include "announce/mdlR_Tape.h"

namespace hy3::tape {

// Why lines cannot become an announcement file that K72 reads.
struct Refusal {
    enum class Kind {
        NoCp932Form,     // a character without a code page 932 form; line, column, character
        LineBreak,       // an entry's text holds a line break, which would split its line; line
        TooLarge,        // more bytes than K72 reads; bytes
        NotRead,         // K72's reader refuses the bytes; problem
        ReadsOtherwise,  // K72 reads an entry back otherwise than it was given; line
    };
    Kind kind = Kind::NotRead;
    int line = 0;
    int column = 0;
    QString character;
    qint64 bytes = 0;
    mdlR_Tape::TapeProblem problem;
};

// The refusal in the user's language, naming the file it is about.
QString describe(const QString& file, const Refusal& refusal);

// The entry as a line of the file, its text quoted (csv::quote) where K72's reader needs it.
QString entryLine(const mdlR_Tape::TapeEntry& entry);

// The lines (without their ends) as the file K72 reads, or why not. *lenient (when given)
// receives what K72 reads of it otherwise than it looks.
std::variant<QByteArray, Refusal> encodeLines(const QStringList& lines,
                                              QList<mdlR_Tape::TapeProblem>* lenient = nullptr);

// The entries as the file K72 reads, or why not: also refused when K72 would read any
// entry back otherwise.
std::variant<QByteArray, Refusal> encode(const mdlR_Tape::TapeTable& entries);

}  // namespace hy3::tape
