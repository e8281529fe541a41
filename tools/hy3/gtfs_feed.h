#pragma once
// The parts of a GTFS (GTFS-JP) feed that a route of K72 is made from: stops with their
// fare zones, routes, trips with their direction, stop times, fares and their rules, and
// the kana readings of stop names from the translations. Identifiers are kept as the
// bytes the feed writes them in; every record remembers its line for messages.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "gtfs_source.h"

namespace gtfs {

// What a run found: warnings go on, an error refuses.
struct Report {
    QStringList warnings;
    QString error;
    bool failed() const { return !error.isEmpty(); }
    bool fail(const QString& message) {
        error = message;
        return false;
    }
};

struct Stop {
    QByteArray id;
    QString name;
    QByteArray zone;
    int line = 0;
};

struct Route {
    QByteArray id;
    QString shortName;
    QString longName;
};

struct Trip {
    int route = -1;  // index into Feed::routes
    int direction = 0;
};

struct StopTime {
    quint32 trip;  // index into Feed::trips
    quint32 stop;  // index into Feed::stops
    qint32 sequence;
    bool noPickup;  // pickup_type 1: no boarding here on this trip
};

struct Fare {
    QByteArray price;  // as written, checked when used
    int line = 0;
};

struct FareRule {
    QByteArray fareId, route, origin, destination;
    int line = 0;
};

struct Feed {
    QString stopFile;  // how messages name stops.txt
    QList<Stop> stops;
    QList<Route> routes;
    QList<Trip> trips;
    QList<QByteArray> tripIds;
    std::vector<StopTime> stopTimes;
    QHash<QByteArray, int> routeIndex;

    bool hasFares = false;          // fare_attributes.txt and fare_rules.txt
    QString fareFile, ruleFile;     // how messages name them
    QHash<QByteArray, Fare> fares;  // by fare_id
    QList<FareRule> rules;          // in file order, without contains_id rules
    int containsRules = 0;          // rules with contains_id, left out

    // ja-Hrkt readings: of a stop by its index, and of a stop name.
    QHash<int, QString> stopReadings;
    QHash<QString, QString> nameReadings;
    QString reading(int stop) const;
};

// Reads the feed's tables. False with the reason in report->error when a table the
// route needs is missing or damaged; what can be read around is reported as warnings.
bool readFeed(Source& source, Feed* feed, Report* report);

}  // namespace gtfs
