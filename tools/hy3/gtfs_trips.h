// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "<route>trips.csv" beside a route made from a feed: its timetable, so that K72 can run
// the route's trips by themselves. UTF-8, a header line, then one line per trip of the
// pattern and per stop, the trips in the order of their first departure:
// trip_id, service_id, the days of calendar.txt (monday..sunday as seven 0/1 digits, its
// start_date and end_date), the dates calendar_dates.txt adds and removes (each a list
// separated by blanks), trip_headsign, the stop's row in the fare file (1-based) and its
// arrival_time and departure_time as the feed writes them (times past 24:00 kept).
#include <QByteArray>

#include "gtfs_feed.h"
#include "gtfs_patterns.h"

namespace hy3::gtfs {

// The header line of the file, without its line end.
extern const char* const kTripsHeader;

// False with the reason in report->error when a table cannot be read; times that are
// no times are left empty with a warning.
bool tripsFile(Source& source, const Feed& feed, const Pattern& pattern, QByteArray* out, Report* report);
// The files of several patterns, one for each in their order; the tables are read once
// for all of them.
bool tripsFiles(Source& source, const Feed& feed, const QList<const Pattern*>& patterns, QList<QByteArray>* outs,
                Report* report);

}  // namespace hy3::gtfs
