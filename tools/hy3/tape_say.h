// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 tp say: what K72 hands its speech engine for each entry of a route's announcement
// file, through K72's own reading pre-pass and phrase cutting (SpeechText.h), so that a data
// maker can proofread the readings without listening.
//   hy3 tp say FOLDER [--route NO]   the announcement files of the folder, or route NO's
//   hy3 tp say FILEtp.csv            one file
// The readings are those K72 reads for a route in that folder: the program's table, the
// folder's "readings.txt", the operator's own table.
#include <QList>
#include <QString>
#include <QStringList>

#include "announce/SpeechEngine.h"
#include "announce/SpeechText.h"
#include "announce/mdlR_Tape.h"

namespace hy3::tape {

// One entry as K72 speaks it.
struct Spoken {
    int line = 0;                     // the entry's line in the file
    QString text;                     // as written
    QStringList phrases;              // as handed to the engine, one after another
    QStringList kana;                 // the engine's reading of each phrase; empty without an engine
    announce::Replacements replaced;  // what the pre-pass replaced, and from where
};

// One entry's text as K72 speaks it with these readings, cut at the words of wordEnds; read
// by engine when given.
Spoken spokenEntry(const QString& text, const announce::ReadingTable& readings, const announce::WordEnds& wordEnds,
                   const announce::SpeechEngine* engine);

// Runs "hy3 tp say ARGS"; returns the exit status (2 for wrong arguments, 1 when a file
// cannot be read).
int say(const QStringList& args);

}  // namespace hy3::tape
