// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <initializer_list>
#include <memory>
#include <vector>

#include "gtfs_csv.h"
#include "gtfs_source.h"

namespace hy3::gtfs {

// The kinds of warning, each named a few times and then only counted.
enum class Kind {
    IdTwice,        // an identifier given twice in its table
    Unknown,        // a reference to a record that is not there
    BadValue,       // a value that is not understood
    SequenceTwice,  // a trip calling at one stop_sequence twice
    NoFare,         // a stop pair without a fare rule
    Clash,          // two rules of equal strength with different fares for one pair
    FareTwice,      // a fare_id given twice in fare_attributes.txt
    MissingFare,    // a rule naming a fare_id that fare_attributes.txt lacks
    EmptyName,      // a stop without a name
    NameChanged,    // a name with characters that are written otherwise
    NoTrips,        // a route without trips
    NotWritten,     // a pattern of a whole feed that cannot be a route
    FareTooWide,    // a fare that a fare cell cannot show whole
    Other,          // the feed as a whole: no fares, contains_id rules, a table left out
    Count
};

// Warnings of one kind named before the rest are only counted.
constexpr int kNamedPerKind = 20;

// What a run found: warnings go on, an error refuses. Only the named warnings are held;
// the others are counted per kind.
struct Report {
    QStringList warnings;
    qint64 total[int(Kind::Count)] = {};
    qint64 named[int(Kind::Count)] = {};
    QString error;
    bool failed() const { return !error.isEmpty(); }
    bool fail(const QString& message) {
        error = message;
        return false;
    }
    // Counts a warning of the kind; true when it is to be named (then add it with name()).
    bool count(Kind kind, bool always = false) {
        ++total[int(kind)];
        if (!always && named[int(kind)] >= kNamedPerKind) return false;
        ++named[int(kind)];
        return true;
    }
    // Counts a warning of the kind that is not to be named.
    void tally(Kind kind) { ++total[int(kind)]; }
    void name(const QString& message) { warnings << message; }
    void warn(Kind kind, const QString& message) {
        if (count(kind)) name(message);
    }
    bool anyWarning() const {
        for (qint64 n : total)
            if (n > 0) return true;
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
    QString jpName;  // routes_jp.txt: origin, via and destination, "・" between them
    int line = 0;
    // How a listing names the route: its short name, else its long name, else the
    // origin, via and destination of routes_jp.txt.
    const QString& shownName() const {
        return !shortName.isEmpty() ? shortName : !longName.isEmpty() ? longName : jpName;
    }
};

struct Trip {
    int route = -1;  // index into Feed::routes
    int direction = 0;
};

struct StopTime {
    quint32 trip;  // index into Feed::trips
    quint32 stop;  // index into Feed::stops
    qint32 sequence;
    quint32 noPickup : 1;  // pickup_type 1: no boarding here on this trip
    quint32 line : 31;     // in stop_times.txt
};

struct Fare {
    QByteArray price;  // as written, checked when used
    int line = 0;
};

struct FareRule {
    QByteArray fareId;
    int line = 0;
};

// The key of a rule's route, origin and destination zone (any of them empty).
QByteArray ruleKey(QByteArrayView route, QByteArrayView origin, QByteArrayView destination);

struct Feed {
    QString stopFile, stopTimesFile;  // how messages name stops.txt and stop_times.txt
    QList<Stop> stops;
    QList<Route> routes;
    QList<Trip> trips;
    QList<QByteArray> tripIds;
    std::vector<StopTime> stopTimes;
    QHash<QByteArray, int> routeIndex;

    bool hasFares = false;          // fare_attributes.txt and fare_rules.txt
    QString fareFile, ruleFile;     // how messages name them
    QHash<QByteArray, Fare> fares;  // by fare_id
    // The first rule for each route, origin and destination (ruleKey), without contains_id rules.
    QHash<QByteArray, FareRule> rules;
    int containsRules = 0;  // rules with contains_id, left out

    // ja-Hrkt readings: of a stop by its index, and of a stop name or a piece of one.
    QHash<int, QString> stopReadings;
    QHash<QString, QString> nameReadings;
    QString reading(int stop) const;
    // The texts with a reading that are pieces of the name but not the name itself,
    // longest first.
    QStringList pieces(const QString& name) const;
};

// What to read besides the stops, routes, trips and stop times.
enum class Reading {
    Listing,  // routes_jp.txt for the routes' names; the fare tables' headers only, as a check
    Import,   // the fares, their rules and the readings
};

// A table of the feed opened for reading, bounded by its own limit on records.
struct OpenedTable {
    std::unique_ptr<TableDevice> stream;
    std::unique_ptr<Table> table;
};
// Opens the table and checks that it has the columns named; false with the reason in
// report->error when it cannot.
bool openTable(Source& source, const QString& name, std::initializer_list<const char*> required, OpenedTable* t,
               Report* report);

// Reads the feed's tables. False with the reason in report->error when a table the
// route needs is missing or damaged; what can be read around is reported as warnings.
bool readFeed(Source& source, Reading what, Feed* feed, Report* report);

}  // namespace hy3::gtfs
