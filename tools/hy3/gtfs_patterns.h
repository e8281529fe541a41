// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stop patterns of a feed: the trips of one route and direction that call at the same
// stops in the same order, boarding allowed at the same ones, make one pattern. Patterns
// are numbered within their route and direction, the one with the most trips first
// (ties: the one with more stops, then the one met first), so that pattern 1 is the
// route's main run.
#include <QList>

#include "gtfs_feed.h"

namespace hy3::gtfs {

struct Pattern {
    int route = -1;
    int direction = 0;
    int number = 0;        // 1-based within route and direction
    QList<int> stops;      // indexes into Feed::stops, in running order
    QList<bool> noPickup;  // per stop: no boarding on this pattern
    int trips = 0;
};

// Sorted by route (in routes.txt order), direction and number. A trip that calls at one
// stop_sequence twice is left out with a warning.
QList<Pattern> buildPatterns(Feed& feed, Report* report);

}  // namespace hy3::gtfs
