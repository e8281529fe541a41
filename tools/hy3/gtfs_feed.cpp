#include "gtfs_feed.h"

#include <memory>

#include "gtfs_csv.h"
#include "language.h"

namespace gtfs {
namespace {

using output::text;

// Lines of one kind named one by one before the rest are only counted.
constexpr int kNamedPerKind = 20;

class Warnings {
public:
    explicit Warnings(Report* report) : report_(report) {}
    ~Warnings() {
        if (more_ > 0)
            report_->warnings << text("%1: %2 more lines like the ones above", "%1: ほかに同様の行が %2 行あります")
                                     .arg(where_)
                                     .arg(more_);
    }
    void add(const QString& where, const QString& message) {
        if (named_ < kNamedPerKind) {
            ++named_;
            report_->warnings << message;
        } else {
            where_ = where;
            ++more_;
        }
    }

private:
    Report* report_;
    int named_ = 0;
    int more_ = 0;
    QString where_;
};

struct Opened {
    std::unique_ptr<ByteStream> stream;
    std::unique_ptr<Table> table;
};

// Opens a table and checks that it has the columns named.
bool openTable(Source& source, const QString& name, std::initializer_list<const char*> required, Opened* t,
               Report* report) {
    QString error;
    t->stream = source.table(name, &error);
    if (!t->stream) return report->fail(error);
    t->table = std::make_unique<Table>(*t->stream, source.where(name), Limits());
    if (!t->table->open()) return report->fail(t->table->error());
    for (const char* column : required) {
        if (t->table->column(column) < 0)
            return report->fail(text("%1 line 1: the column %2 is missing", "%1 1 行目: 欄 %2 がありません")
                                    .arg(source.where(name), QString::fromLatin1(column)));
    }
    return true;
}

bool needTable(Source& source, const QString& name, Report* report) {
    if (source.has(name)) return true;
    return report->fail(text("the feed has no %1", "フィードに %1 がありません").arg(source.where(name)));
}

// A whole number of at most nine digits, a sign allowed.
bool toInt(QByteArrayView v, qint32* out) {
    if (v.isEmpty() || v.size() > 10) return false;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < -999999999 || n > 999999999) return false;
    *out = qint32(n);
    return true;
}

bool readStops(Source& source, Feed* feed, QHash<QByteArray, int>* index, Report* report) {
    Opened t;
    if (!openTable(source, QStringLiteral("stops.txt"), {"stop_id", "stop_name"}, &t, report)) return false;
    Table& table = *t.table;
    feed->stopFile = source.where(QStringLiteral("stops.txt"));
    const int id = table.column("stop_id"), name = table.column("stop_name"), zone = table.column("zone_id");
    Warnings twice(report);
    while (table.next()) {
        Stop stop;
        stop.id = table.field(id).toByteArray();
        stop.zone = table.field(zone).toByteArray();
        stop.line = table.line();
        if (!table.text(name, &stop.name)) return report->fail(table.error());
        if (index->contains(stop.id)) {
            twice.add(table.where(), text("%1: stop_id %2 is given twice; the first is used",
                                          "%1: stop_id %2 が二度あります。最初のものを使います")
                                         .arg(table.where(id), QString::fromUtf8(stop.id)));
            continue;
        }
        index->insert(stop.id, int(feed->stops.size()));
        feed->stops.append(std::move(stop));
    }
    return table.error().isEmpty() || report->fail(table.error());
}

bool readRoutes(Source& source, Feed* feed, Report* report) {
    Opened t;
    if (!openTable(source, QStringLiteral("routes.txt"), {"route_id"}, &t, report)) return false;
    Table& table = *t.table;
    const int id = table.column("route_id"), shortName = table.column("route_short_name"),
              longName = table.column("route_long_name");
    while (table.next()) {
        Route route;
        route.id = table.field(id).toByteArray();
        if (!table.text(shortName, &route.shortName) || !table.text(longName, &route.longName))
            return report->fail(table.error());
        if (feed->routeIndex.contains(route.id)) {
            report->warnings << text("%1: route_id %2 is given twice; the first is used",
                                     "%1: route_id %2 が二度あります。最初のものを使います")
                                    .arg(table.where(id), QString::fromUtf8(route.id));
            continue;
        }
        feed->routeIndex.insert(route.id, int(feed->routes.size()));
        feed->routes.append(std::move(route));
    }
    return table.error().isEmpty() || report->fail(table.error());
}

bool readTrips(Source& source, Feed* feed, QHash<QByteArray, int>* index, Report* report) {
    Opened t;
    if (!openTable(source, QStringLiteral("trips.txt"), {"route_id", "trip_id"}, &t, report)) return false;
    Table& table = *t.table;
    const int route = table.column("route_id"), id = table.column("trip_id"), direction = table.column("direction_id");
    Warnings unknown(report), twice(report), badDirection(report);
    while (table.next()) {
        const QByteArray tripId = table.field(id).toByteArray();
        if (index->contains(tripId)) {
            twice.add(table.where(), text("%1: trip_id %2 is given twice; the first is used",
                                          "%1: trip_id %2 が二度あります。最初のものを使います")
                                         .arg(table.where(id), QString::fromUtf8(tripId)));
            continue;
        }
        Trip trip;
        trip.route = feed->routeIndex.value(table.field(route).toByteArray(), -1);
        if (trip.route < 0)
            unknown.add(table.where(), text("%1: no route %2 in routes.txt; the trip is left out",
                                            "%1: routes.txt に路線 %2 がありません。この便は使いません")
                                           .arg(table.where(route), QString::fromUtf8(table.field(route))));
        const QByteArrayView d = table.field(direction);
        if (d == "1") {
            trip.direction = 1;
        } else if (!d.isEmpty() && d != "0") {
            badDirection.add(table.where(), text("%1: direction_id \"%2\" is neither 0 nor 1; taken as 0",
                                                 "%1: direction_id \"%2\" は 0 でも 1 でもありません。0 とします")
                                                .arg(table.where(direction), QString::fromUtf8(d)));
        }
        index->insert(tripId, int(feed->trips.size()));
        feed->trips.append(trip);
        feed->tripIds.append(tripId);
    }
    return table.error().isEmpty() || report->fail(table.error());
}

bool readStopTimes(Source& source, Feed* feed, const QHash<QByteArray, int>& stops, const QHash<QByteArray, int>& trips,
                   Report* report) {
    Opened t;
    if (!openTable(source, QStringLiteral("stop_times.txt"), {"trip_id", "stop_id", "stop_sequence"}, &t, report))
        return false;
    Table& table = *t.table;
    const int trip = table.column("trip_id"), stop = table.column("stop_id"), sequence = table.column("stop_sequence"),
              pickup = table.column("pickup_type");
    Warnings unknownTrip(report), unknownStop(report), badSequence(report);
    std::vector<bool> leftOut(size_t(feed->trips.size()), false);
    QByteArray lastTrip;
    int tripIndex = -1;
    while (table.next()) {
        if (table.field(trip) != lastTrip || tripIndex < 0) {
            lastTrip = table.field(trip).toByteArray();
            tripIndex = trips.value(lastTrip, -1);
        }
        if (tripIndex < 0) {
            unknownTrip.add(table.where(), text("%1: no trip %2 in trips.txt; the line is left out",
                                                "%1: trips.txt に便 %2 がありません。この行は使いません")
                                               .arg(table.where(trip), QString::fromUtf8(lastTrip)));
            continue;
        }
        if (feed->trips[tripIndex].route < 0 || leftOut[size_t(tripIndex)]) continue;
        const int stopIndex = stops.value(table.field(stop).toByteArray(), -1);
        qint32 seq = 0;
        if (stopIndex < 0) {
            unknownStop.add(table.where(), text("%1: no stop %2 in stops.txt; trip %3 is left out",
                                                "%1: stops.txt に停留所 %2 がありません。便 %3 は使いません")
                                               .arg(table.where(stop), QString::fromUtf8(table.field(stop)),
                                                    QString::fromUtf8(lastTrip)));
            leftOut[size_t(tripIndex)] = true;
            continue;
        }
        if (!toInt(table.field(sequence), &seq)) {
            badSequence.add(table.where(), text("%1: \"%2\" is not a whole number; trip %3 is left out",
                                                "%1: \"%2\" は整数ではありません。便 %3 は使いません")
                                               .arg(table.where(sequence), QString::fromUtf8(table.field(sequence)),
                                                    QString::fromUtf8(lastTrip)));
            leftOut[size_t(tripIndex)] = true;
            continue;
        }
        feed->stopTimes.push_back({quint32(tripIndex), quint32(stopIndex), seq, table.field(pickup) == "1"});
    }
    if (!table.error().isEmpty()) return report->fail(table.error());
    std::erase_if(feed->stopTimes, [&](const StopTime& st) { return leftOut[st.trip]; });
    return true;
}

bool readFares(Source& source, Feed* feed, Report* report) {
    const QString attributes = QStringLiteral("fare_attributes.txt"), rules = QStringLiteral("fare_rules.txt");
    feed->fareFile = source.where(attributes);
    feed->ruleFile = source.where(rules);
    if (!source.has(attributes) || !source.has(rules)) return true;
    feed->hasFares = true;
    {
        Opened t;
        if (!openTable(source, attributes, {"fare_id", "price"}, &t, report)) return false;
        Table& table = *t.table;
        const int id = table.column("fare_id"), price = table.column("price");
        while (table.next()) {
            const QByteArray fareId = table.field(id).toByteArray();
            if (!feed->fares.contains(fareId))
                feed->fares.insert(fareId, {table.field(price).toByteArray(), table.line()});
        }
        if (!table.error().isEmpty()) return report->fail(table.error());
    }
    Opened t;
    if (!openTable(source, rules, {"fare_id"}, &t, report)) return false;
    Table& table = *t.table;
    const int id = table.column("fare_id"), route = table.column("route_id"), origin = table.column("origin_id"),
              destination = table.column("destination_id"), contains = table.column("contains_id");
    while (table.next()) {
        if (!table.field(contains).isEmpty()) {
            ++feed->containsRules;
            continue;
        }
        feed->rules.append({table.field(id).toByteArray(), table.field(route).toByteArray(),
                            table.field(origin).toByteArray(), table.field(destination).toByteArray(), table.line()});
    }
    return table.error().isEmpty() || report->fail(table.error());
}

bool isKana(QByteArrayView language) { return language.compare("ja-Hrkt", Qt::CaseInsensitive) == 0; }

// Both layouts: the second edition of GTFS-JP (trans_id, lang, translation: trans_id is the
// Japanese text itself) and GTFS's own (table_name, field_name, language, translation,
// record_id, record_sub_id, field_value), matched by the stop's id or by the name.
bool readTranslations(Source& source, Feed* feed, const QHash<QByteArray, int>& stops, Report* report) {
    const QString name = QStringLiteral("translations.txt");
    if (!source.has(name)) return true;
    Opened t;
    if (!openTable(source, name, {}, &t, report)) return false;
    Table& table = *t.table;
    const int transId = table.column("trans_id"), lang = table.column("lang");
    const int tableName = table.column("table_name"), fieldName = table.column("field_name"),
              language = table.column("language"), recordId = table.column("record_id"),
              fieldValue = table.column("field_value");
    const int translation = table.column("translation");
    const bool second = transId >= 0 && lang >= 0 && translation >= 0;
    const bool third = tableName >= 0 && fieldName >= 0 && language >= 0 && translation >= 0;
    if (!second && !third) {
        report->warnings << text(
                                "%1 line 1: neither trans_id, lang, translation nor table_name, field_name, language, "
                                "translation: no readings are taken from it",
                                "%1 1 行目: trans_id, lang, translation の形でも table_name, field_name, language, "
                                "translation の形でもないため、読みを使いません")
                                .arg(source.where(name));
        return true;
    }
    while (table.next()) {
        QString reading;
        if (second) {
            if (!isKana(table.field(lang))) continue;
            QString original;
            if (!table.text(transId, &original) || !table.text(translation, &reading))
                return report->fail(table.error());
            if (!original.isEmpty() && !reading.isEmpty()) feed->nameReadings.insert(original, reading);
            continue;
        }
        if (table.field(tableName) != "stops" || table.field(fieldName) != "stop_name" ||
            !isKana(table.field(language)))
            continue;
        if (!table.text(translation, &reading)) return report->fail(table.error());
        if (reading.isEmpty()) continue;
        if (!table.field(recordId).isEmpty()) {
            const int stop = stops.value(table.field(recordId).toByteArray(), -1);
            if (stop >= 0) feed->stopReadings.insert(stop, reading);
        } else {
            QString value;
            if (!table.text(fieldValue, &value)) return report->fail(table.error());
            if (!value.isEmpty()) feed->nameReadings.insert(value, reading);
        }
    }
    return table.error().isEmpty() || report->fail(table.error());
}

}  // namespace

QString Feed::reading(int stop) const {
    const auto it = stopReadings.constFind(stop);
    if (it != stopReadings.constEnd()) return *it;
    return nameReadings.value(stops[stop].name);
}

bool readFeed(Source& source, Feed* feed, Report* report) {
    for (const char* name : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
        if (!needTable(source, QString::fromLatin1(name), report)) return false;
    QHash<QByteArray, int> stops, trips;
    return readStops(source, feed, &stops, report) && readRoutes(source, feed, report) &&
           readTrips(source, feed, &trips, report) && readStopTimes(source, feed, stops, trips, report) &&
           readFares(source, feed, report) && readTranslations(source, feed, stops, report);
}

}  // namespace gtfs
