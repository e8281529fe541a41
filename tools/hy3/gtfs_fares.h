#pragma once
// A stop pattern as K72's fare data: one record per stop in running order with its name,
// its ticket number (整理券番号) and the fares of the fifty cells. Cell k of stop j holds
// the price of the fare rule from the zone of ticket k's stop to the zone of stop j; the
// cells after stop j's own ticket number are 0, and a ticket of a stop where nobody
// boards on this pattern holds the marker -1. A route of more than 50 stops gives one
// ticket number to each run of stops in one fare zone.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "gtfs_feed.h"
#include "gtfs_patterns.h"
#include "operation/Hy3Format.h"

namespace gtfs {

constexpr int kFareCells = 50;
constexpr int kMaxStops = 301;
// The step-sound values of data column 51, as the sample route has them.
constexpr int kStepSoundColumn = 51;
constexpr qint16 kStepSoundStop = 1, kStepSoundTerminal = 3;

struct RouteData {
    QList<hy3::Record> records;
    QStringList names;                        // the stop names as stored, as text
    QList<QPair<QString, QString>> readings;  // stop name and its kana reading
};

// False with the reason in report->error when the pattern cannot be a route of K72.
bool buildRoute(const Feed& feed, const Pattern& pattern, RouteData* route, Report* report);

}  // namespace gtfs
