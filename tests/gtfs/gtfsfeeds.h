// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feeds made by the tests: a feed's tables written as a folder or into a zip archive, and
// hy3 run on them as a route maker runs it.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace gtfstest {

using Tables = QMap<QString, QByteArray>;  // "stops.txt" -> its bytes

// A small feed: two routes, zones Z1..Z3 with generic fare rules and one of route R1,
// an alighting-only stop, a short turn, both directions. The translations come in GTFS's
// own layout (by record_id and by field_value), or in the second edition's of GTFS-JP.
Tables smallFeed(bool secondEditionTranslations = false);

// Writes the tables into folder (made when missing).
void writeFolder(const QString& folder, const Tables& tables);
// Writes the tables into a zip archive, each name after prefix ("feed/").
void writeZip(const QString& path, const Tables& tables, const QString& prefix = {});
// A zip archive whose first entry, name, inflates to size line ends (stored compressed),
// the tables after it; with lie, the entry's headers claim 100 bytes.
void writeBombZip(const QString& path, const QString& name, qint64 size, bool lie, const Tables& tables);

struct ToolRun {
    int status = -1;
    QString out, err;
};
// In the folder given (the test's own unless given), in the language of lang (LANG).
ToolRun runGtfs(const QStringList& args, const QString& workDir = {}, const char* lang = "C.UTF-8");

// The entries of a folder, hidden ones included.
QStringList entries(const QString& folder);

}  // namespace gtfstest
