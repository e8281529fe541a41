// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stop pattern as K72's fare data: one record per stop in running order with its name,
// its ticket number (整理券番号) and the fares of the fifty cells. Cell k of stop j holds
// the price of the fare rule from the zone of ticket k's stop to the zone of stop j; the
// cells after stop j's own ticket number are 0, and a ticket of a stop where nobody
// boards on this pattern holds the marker -1. A route of more than fifty stops gives one
// ticket number to each run of stops in one fare zone; where that still needs more than
// fifty numbers, it gives one to each run of stops from which the fares to every later
// stop are the same, so that the cell of stop i's ticket number in the row of every later
// stop j is still the fare from i to j.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "gtfs_feed.h"
#include "gtfs_patterns.h"
#include "operation/Hy3Format.h"

namespace hy3::gtfs {

constexpr int kFareCells = 50;
constexpr int kMaxStops = 301;
// The step-sound values of data column 51, as the sample route has them.
constexpr int kStepSoundColumn = 51;
constexpr qint16 kStepSoundStop = 1, kStepSoundTerminal = 3;

struct RouteData {
    QList<hy3::Record> records;
    QStringList names;                        // the stop names as stored, as text
    QList<QPair<QString, QString>> readings;  // stop name or piece of one, and its kana reading
    int pieces = 0;                           // of the readings, those of pieces of names
};

// False with the reason in report->error when the pattern cannot be a route of K72.
bool buildRoute(const Feed& feed, const Pattern& pattern, RouteData* route, Report* report);

}  // namespace hy3::gtfs
