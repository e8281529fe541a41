// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 gtfs --list: a line per pattern of the feed, and the parts of it that the index of
// --all repeats.
#include <QList>
#include <QString>

#include "gtfs_feed.h"
#include "gtfs_patterns.h"

namespace hy3::gtfs {

// Routes of routes.txt that no listed pattern runs: named, since they are left out.
void nameRoutesWithoutTrips(const Feed& feed, const QList<Pattern>& patterns, Report* report);
// One pattern's line of the listing, tab-separated: number, route_id, shown name,
// direction_id, first and last stop, stops, trips.
QString patternLine(const Feed& feed, const Pattern& p);
// Writes the listing with its header, then the report; gives the exit status.
int list(const Feed& feed, const QList<Pattern>& patterns, Report& report);

}  // namespace hy3::gtfs
