// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 gtfs: lists the routes of a GTFS (GTFS-JP) feed, and makes one route's fare data,
// announcements and stop-name readings for K72 from it.
#include <QStringList>

namespace hy3::gtfs {

// The arguments after "gtfs". Exit status: 0 done, 1 done with warnings, 2 refused
// (nothing written) or wrong arguments.
int run(const QStringList& args);
// The command's lines of hy3's usage text.
QStringList usageLines();

}  // namespace hy3::gtfs
