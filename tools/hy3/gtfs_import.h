// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 gtfs --route and --all: patterns of a feed made K72 routes and written, each as its
// fare data, announcements and timetable, with the folder's reading table (and, for --all,
// the index routes.tsv).
#include <QList>
#include <QString>

#include "gtfs_feed.h"
#include "gtfs_patterns.h"
#include "gtfs_source.h"

namespace hy3::gtfs {

// What is to be written, as the command line gives it.
struct ImportRequest {
    QString feed;  // as given: for messages and the reading table's comment
    QString route, number, out = QStringLiteral(".");
    int direction = 0;
    int pattern = 0;  // 0: the one with the most trips
};

// One pattern of one route (--route); gives the exit status after writing the report.
int importRoute(const ImportRequest& request, Source& source, const Feed& feed, const QList<Pattern>& patterns,
                Report& report);
// Every listed pattern, numbered on from request.number (--all).
int importAll(const ImportRequest& request, Source& source, const Feed& feed, const QList<Pattern>& patterns,
              Report& report);

}  // namespace hy3::gtfs
