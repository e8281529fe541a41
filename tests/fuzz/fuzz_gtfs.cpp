// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs's readers on any bytes: the first byte chooses a zip archive of the rest, or a
// folder of tables cut from the rest at each 0x1E (stops, routes, trips, stop times, fares,
// fare rules, translations). Every pattern of what reads is made into a route: its records
// follow the pattern's stops with ticket numbers 1..50 in order and no fare after the stop's
// own ticket number, or the route is refused with a reason. The pattern's trips file is one
// K72 reads back, with a trip for each of the pattern's trips that has two stops or more.
#include <QDir>

#include "fuzzsupport.h"
#include "gtfs_fares.h"
#include "gtfs_feed.h"
#include "gtfs_patterns.h"
#include "gtfs_source.h"
#include "gtfs_trips.h"
#include "gtfs_writers.h"
#include "operation/TripTable.h"

namespace {

const char* const kTables[] = {"stops.txt",           "routes.txt",     "trips.txt",       "stop_times.txt",
                               "fare_attributes.txt", "fare_rules.txt", "translations.txt"};

void checkTrips(hy3::gtfs::Source& source, const hy3::gtfs::Feed& feed, const hy3::gtfs::Pattern& pattern) {
    QByteArray out;
    hy3::gtfs::Report report;
    if (!hy3::gtfs::tripsFile(source, feed, pattern, &out, &report)) {
        FUZZ_CHECK(report.failed());
        return;
    }
    QList<k72::Trip> trips;
    QString error;
    k72::TripLimits limits;
    limits.maxTrips = 1 << 20;
    limits.maxFileBytes = qint64(1) << 30;
    const bool read = k72::parseTrips(out, &trips, &error, limits);
    FUZZ_CHECK(read || pattern.stops.size() > limits.maxStops || error.contains(QStringLiteral("長すぎ")));
    FUZZ_CHECK(trips.size() <= pattern.trips);
    for (const k72::Trip& t : trips) FUZZ_CHECK(t.stops.size() == pattern.stops.size());
}

void checkRoute(const hy3::gtfs::Feed& feed, const hy3::gtfs::Pattern& pattern) {
    hy3::gtfs::RouteData route;
    hy3::gtfs::Report report;
    if (!hy3::gtfs::buildRoute(feed, pattern, &route, &report)) {
        FUZZ_CHECK(report.failed());
        return;
    }
    FUZZ_CHECK(route.records.size() == pattern.stops.size() && route.names.size() == route.records.size());
    qint16 last = 0;
    for (const hy3::Record& r : route.records) {
        FUZZ_CHECK(r.ticketNo >= 1 && r.ticketNo <= hy3::gtfs::kFareCells &&
                   (r.ticketNo == last || r.ticketNo == last + 1));
        last = r.ticketNo;
        for (int k = r.ticketNo; k < hy3::gtfs::kFareCells; ++k) FUZZ_CHECK(r.cols[size_t(k)] == 0);
    }
    const auto tape = hy3::gtfs::tapeFile(route.names);
    if (const QByteArray* bytes = std::get_if<QByteArray>(&tape)) {
        // What is written is what K72 reads: a line for each stop and more.
        mdlR_Tape::TapeTable table;
        FUZZ_CHECK(mdlR_Tape::ParseTapeFile(*bytes, table));
        FUZZ_CHECK(table.size() >= route.names.size());
        hy3::gtfs::readingsFile(route.readings, QStringLiteral("fuzz"), *bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const bool zip = in.take<uint8_t>() & 1;
    const QByteArray rest = in.rest();
    static const QString folder = fuzz::scratchPath("feed");
    static const QString archive = fuzz::scratchPath("feed.zip");
    QString path = archive;
    if (zip) {
        fuzz::writeFile(archive, rest);
    } else {
        QDir().mkpath(folder);
        const QList<QByteArray> parts = rest.split('\x1e');
        for (qsizetype i = 0; i < qsizetype(std::size(kTables)); ++i) {
            const QString table = QDir(folder).filePath(QString::fromLatin1(kTables[i]));
            if (i < parts.size())
                fuzz::writeFile(table, parts[i]);
            else
                QFile::remove(table);
        }
        path = folder;
    }
    QString error;
    const std::unique_ptr<hy3::gtfs::Source> source = hy3::gtfs::Source::open(path, hy3::gtfs::Limits(), &error);
    if (!source) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    hy3::gtfs::Feed feed;
    hy3::gtfs::Report report;
    if (!hy3::gtfs::readFeed(*source, hy3::gtfs::Reading::Import, &feed, &report)) {
        FUZZ_CHECK(report.failed());
        return 0;
    }
    const QList<hy3::gtfs::Pattern> patterns = hy3::gtfs::buildPatterns(feed, &report);
    for (const hy3::gtfs::Pattern& p : patterns) {
        FUZZ_CHECK(p.trips >= 1 && p.number >= 1 && !p.stops.isEmpty() && p.stops.size() == p.noPickup.size());
        checkRoute(feed, p);
        checkTrips(*source, feed, p);
    }
    return 0;
}
