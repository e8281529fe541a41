// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The announcement file and the reading table of a route made from a feed.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <variant>

#include "tape_file.h"

namespace hy3::gtfs {

// "<route>Tp.csv": code page 932, lines in CR LF, each the text, the step mark and the
// sound flag. A greeting naming the last stop, then for each stop after the first one
// "次は、…です。" with step mark 1, so that "送り" from the first stop walks the whole
// route; between them the requests a route's announcements hold. Refused when K72 would
// not read the file (too large, a name without a code page 932 form).
std::variant<QByteArray, tape::Refusal> tapeFile(const QStringList& stops);

// "readings.txt": UTF-8, one "name<TAB>reading" per line, after a comment naming where
// they come from. Names that the table's reader would not take whole (or would pass over
// as too long) are left out. The lines of the folder's file so far (existing) are kept,
// other routes' readings among them, except the entries for these names, which the new
// readings replace. New entries past what K72 reads of the file (its bytes, its entries)
// are left out and counted in *leftOut.
QByteArray readingsFile(const QList<QPair<QString, QString>>& readings, const QString& from,
                        const QByteArray& existing = {}, int* leftOut = nullptr);

}  // namespace hy3::gtfs
