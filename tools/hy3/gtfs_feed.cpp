// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_feed.h"

#include <memory>

#include "announce/SpeechText.h"
#include "gtfs_csv.h"
#include "language.h"

namespace hy3::gtfs {

using output::text;

// Fills a Feed from the tables of a GTFS source. readFeed() runs the readers in an order where
// each finds what it looks up already indexed: trips need the routes, and stop times need the
// stops and trips. A reader opens its table with openTable(), walks it with next() and turns
// identifiers into positions in the feed's lists. False means the feed is refused, with the reason
// in the report; many faults of a single record are counted and named instead, and reading goes
// on. Feed's own methods answer from the filled tables.
bool openTable(Source& source, const QString& name, std::initializer_list<const char*> required, OpenedTable* t,
               Report* report) {
    t->table.reset();  // before the stream it reads
    QString error;
    t->stream = source.table(name, &error);
    if (!t->stream) return report->fail(error);
    Limits limits;
    // The record limit depends on which table it is; the other limits keep their defaults.
    limits.maxRecords = limits.recordLimit(name);
    t->table = std::make_unique<Table>(*t->stream, source.where(name), limits);
    if (!t->table->open()) return report->fail(t->table->error());
    // Readers use the index of a required column without testing it. An optional column may be -1,
    // which field() reads as empty.
    for (const char* column : required) {
        if (t->table->column(column) < 0)
            return report->fail(text("%1 line 1: the column %2 is missing", "%1 1 行目: 欄 %2 がありません")
                                    .arg(source.where(name), QString::fromLatin1(column)));
    }
    return true;
}

namespace {

bool needTable(Source& source, const QString& name, Report* report) {
    if (source.has(name)) return true;
    return report->fail(text("the feed has no %1", "フィードに %1 がありません").arg(source.where(name)));
}

// The field's bytes as a key to look up, without a copy: valid while the record is.
QByteArray key(QByteArrayView field) { return QByteArray::fromRawData(field.data(), field.size()); }

// A whole number of at most nine digits, a sign allowed.
bool toInt(QByteArrayView v, qint32* out) {
    // Nine digits and a sign make ten bytes, so -999999999 passes. 1234567890 has ten bytes too
    // and is stopped by the range below, which also keeps the cast to qint32 exact.
    if (v.isEmpty() || v.size() > 10) return false;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < -999999999 || n > 999999999) return false;
    *out = qint32(n);
    return true;
}

// Appends the stops in file order and fills index with stop_id to position. Those positions are
// what stop times, patterns and stop readings refer to, so the list must not be reordered
// afterwards.
bool readStops(Source& source, Feed* feed, QHash<QByteArray, int>* index, Report* report) {
    OpenedTable t;
    if (!openTable(source, QStringLiteral("stops.txt"), {"stop_id", "stop_name"}, &t, report)) return false;
    Table& table = *t.table;
    feed->stopFile = source.where(QStringLiteral("stops.txt"));
    const int id = table.column("stop_id"), name = table.column("stop_name"), zone = table.column("zone_id");
    while (table.next()) {
        Stop stop;
        stop.id = table.field(id).toByteArray();
        stop.zone = table.field(zone).toByteArray();
        stop.line = table.line();
        // Text that is not UTF-8 refuses the whole feed, even on a record that would be dropped as
        // a duplicate.
        if (!table.text(name, &stop.name)) return report->fail(table.error());
        if (index->contains(stop.id)) {
            // count() is called for every case and its result decides whether this one is also
            // named. In conditions joined with && it therefore stands last, so that sound records
            // are not counted.
            if (report->count(Kind::IdTwice))
                report->name(text("%1: stop_id %2 is given twice; the first is used",
                                  "%1: stop_id %2 が二度あります。最初のものを使います")
                                 .arg(table.where(id), QString::fromUtf8(stop.id)));
            continue;
        }
        if (stop.name.trimmed().isEmpty() && report->count(Kind::EmptyName))
            report->name(text("%1: stop %2 has no name; its announcement and its display are empty",
                              "%1: 停留所 %2 に名前がありません。放送も表示も空になります")
                             .arg(table.where(name), QString::fromUtf8(stop.id)));
        // Taken before the append, when the size is still the position the stop is about to get.
        index->insert(stop.id, int(feed->stops.size()));
        feed->stops.append(std::move(stop));
    }
    // next() returns false both at the end and on a failure, so every walk is followed by this
    // check; without it a table broken halfway would pass for a complete one.
    return table.error().isEmpty() || report->fail(table.error());
}

// Route names are optional columns: where one is missing, text() gives an empty name and no error.
bool readRoutes(Source& source, Feed* feed, Report* report) {
    OpenedTable t;
    if (!openTable(source, QStringLiteral("routes.txt"), {"route_id"}, &t, report)) return false;
    Table& table = *t.table;
    const int id = table.column("route_id"), shortName = table.column("route_short_name"),
              longName = table.column("route_long_name");
    while (table.next()) {
        Route route;
        route.id = table.field(id).toByteArray();
        if (!table.text(shortName, &route.shortName) || !table.text(longName, &route.longName))
            return report->fail(table.error());
        // The first route of an id keeps its place in routeIndex, so trips and routes_jp.txt both
        // refer to that one.
        if (feed->routeIndex.contains(route.id)) {
            if (report->count(Kind::IdTwice))
                report->name(text("%1: route_id %2 is given twice; the first is used",
                                  "%1: route_id %2 が二度あります。最初のものを使います")
                                 .arg(table.where(id), QString::fromUtf8(route.id)));
            continue;
        }
        route.line = table.line();
        feed->routeIndex.insert(route.id, int(feed->routes.size()));
        feed->routes.append(std::move(route));
    }
    return table.error().isEmpty() || report->fail(table.error());
}

// trips and tripIds grow together, so that one position gives both the trip and its id.
bool readTrips(Source& source, Feed* feed, QHash<QByteArray, int>* index, Report* report) {
    OpenedTable t;
    if (!openTable(source, QStringLiteral("trips.txt"), {"route_id", "trip_id"}, &t, report)) return false;
    Table& table = *t.table;
    const int route = table.column("route_id"), id = table.column("trip_id"), direction = table.column("direction_id");
    while (table.next()) {
        const QByteArray tripId = table.field(id).toByteArray();
        if (index->contains(tripId)) {
            if (report->count(Kind::IdTwice))
                report->name(text("%1: trip_id %2 is given twice; the first is used",
                                  "%1: trip_id %2 が二度あります。最初のものを使います")
                                 .arg(table.where(id), QString::fromUtf8(tripId)));
            continue;
        }
        Trip trip;
        // The key borrows the record's bytes, which is enough for a lookup; a key that is stored
        // has to be a copy, as tripId is.
        trip.route = feed->routeIndex.value(key(table.field(route)), -1);
        // The trip is kept with route -1 and still indexed. Its stop times then find it and are
        // passed over silently, instead of each being reported as naming an unknown trip.
        if (trip.route < 0 && report->count(Kind::Unknown))
            report->name(text("%1: no route %2 in routes.txt; the trip is left out",
                              "%1: routes.txt に路線 %2 がありません。この便は使いません")
                             .arg(table.where(route), QString::fromUtf8(table.field(route))));
        const QByteArrayView d = table.field(direction);
        if (d == "1") {
            // Other values, a missing column included, leave the direction the Trip starts with;
            // an empty one is not reported.
            trip.direction = 1;
        } else if (!d.isEmpty() && d != "0" && report->count(Kind::BadValue)) {
            report->name(text("%1: direction_id \"%2\" is neither 0 nor 1; taken as 0",
                              "%1: direction_id \"%2\" は 0 でも 1 でもありません。0 とします")
                             .arg(table.where(direction), QString::fromUtf8(d)));
        }
        index->insert(tripId, int(feed->trips.size()));
        feed->trips.append(trip);
        feed->tripIds.append(tripId);
    }
    return table.error().isEmpty() || report->fail(table.error());
}

// Stores one StopTime per usable line, in file order; stop_sequence is kept, not sorted by. A trip
// with one unusable line is dropped whole, since a pattern with a stop missing would be a
// different route.
bool readStopTimes(Source& source, Feed* feed, const QHash<QByteArray, int>& stops, const QHash<QByteArray, int>& trips,
                   Report* report) {
    OpenedTable t;
    if (!openTable(source, QStringLiteral("stop_times.txt"), {"trip_id", "stop_id", "stop_sequence"}, &t, report))
        return false;
    Table& table = *t.table;
    feed->stopTimesFile = source.where(QStringLiteral("stop_times.txt"));
    const int trip = table.column("trip_id"), stop = table.column("stop_id"), sequence = table.column("stop_sequence"),
              pickup = table.column("pickup_type");
    // By trip position, the trips found unusable. It is sized once, which holds because no trips
    // are added here.
    std::vector<bool> leftOut(size_t(feed->trips.size()), false);
    QByteArray lastTrip;
    int tripIndex = -1;
    while (table.next()) {
        // Lines of one trip usually follow each other, so the lookup is repeated only when the id
        // changes. The test for a negative index makes the first line look its trip up even when
        // its id is empty and equals the empty lastTrip.
        if (table.field(trip) != lastTrip || tripIndex < 0) {
            lastTrip = table.field(trip).toByteArray();
            tripIndex = trips.value(lastTrip, -1);
        }
        if (tripIndex < 0) {
            if (report->count(Kind::Unknown))
                report->name(text("%1: no trip %2 in trips.txt; the line is left out",
                                  "%1: trips.txt に便 %2 がありません。この行は使いません")
                                 .arg(table.where(trip), QString::fromUtf8(lastTrip)));
            continue;
        }
        // Trips without a route were reported with trips.txt, and a trip left out was reported at
        // its first bad line, so the rest of their lines pass without a message.
        if (feed->trips[tripIndex].route < 0 || leftOut[size_t(tripIndex)]) continue;
        const int stopIndex = stops.value(key(table.field(stop)), -1);
        qint32 seq = 0;
        if (stopIndex < 0) {
            if (report->count(Kind::Unknown))
                report->name(
                    text("%1: no stop %2 in stops.txt; trip %3 is left out",
                         "%1: stops.txt に停留所 %2 がありません。便 %3 は使いません")
                        .arg(table.where(stop), QString::fromUtf8(table.field(stop)), QString::fromUtf8(lastTrip)));
            // Lines of this trip stored earlier stay in the list for now; the erase after the loop
            // removes them.
            leftOut[size_t(tripIndex)] = true;
            continue;
        }
        if (!toInt(table.field(sequence), &seq)) {
            if (report->count(Kind::BadValue))
                report->name(text("%1: \"%2\" is not a whole number; trip %3 is left out",
                                  "%1: \"%2\" は整数ではありません。便 %3 は使いません")
                                 .arg(table.where(sequence), QString::fromUtf8(table.field(sequence)),
                                      QString::fromUtf8(lastTrip)));
            leftOut[size_t(tripIndex)] = true;
            continue;
        }
        // Only pickup_type 1 sets the flag for no boarding; 0, 2, 3, an empty field or a missing
        // column leave it clear. The line number is cut to its low 31 bits.
        feed->stopTimes.push_back({quint32(tripIndex), quint32(stopIndex), seq, table.field(pickup) == "1",
                                   quint32(table.line()) & 0x7FFFFFFF});
    }
    if (!table.error().isEmpty()) return report->fail(table.error());
    std::erase_if(feed->stopTimes, [&](const StopTime& st) { return leftOut[st.trip]; });
    return true;
}

// The fare tables. With headersOnly (a listing) only their headers are checked, and what
// is wrong with them is a warning.
bool readFares(Source& source, bool headersOnly, Feed* feed, Report* report) {
    const QString attributes = QStringLiteral("fare_attributes.txt"), rules = QStringLiteral("fare_rules.txt");
    feed->fareFile = source.where(attributes);
    feed->ruleFile = source.where(rules);
    // Fares need both tables, as a rule names a fare and the fare holds the price. With one
    // missing this returns before hasFares is set, and buildRoute() then leaves the fares at 0.
    if (!source.has(attributes) || !source.has(rules)) {
        if (headersOnly) return true;
        QStringList missing;
        for (const QString& name : {attributes, rules})
            if (!source.has(name)) missing << source.where(name);
        report->warn(Kind::Other, missing.size() == 2 ? text("the feed has no %1 and %2: every fare is 0",
                                                             "フィードに %1 と %2 がないため、運賃はすべて 0 です")
                                                            .arg(missing[0], missing[1])
                                                      : text("the feed has no %1: every fare is 0",
                                                             "フィードに %1 がないため、運賃はすべて 0 です")
                                                            .arg(missing[0]));
        return true;
    }
    OpenedTable fareTable, ruleTable;
    // A report of its own, so that a failed opening does not mark the caller's report as failed; a
    // listing only takes the text over into a warning.
    Report opening;
    if (!openTable(source, attributes, {"fare_id", "price"}, &fareTable, &opening) ||
        !openTable(source, rules, {"fare_id"}, &ruleTable, &opening)) {
        if (!headersOnly) return report->fail(opening.error);
        report->warn(
            Kind::Other,
            text("%1; a route cannot be made with fares", "%1。運賃つきの系統は作れません").arg(opening.error));
        return true;
    }
    if (headersOnly) return true;
    // Set once both tables have opened with their columns, so buildRoute() looks for rules, and
    // names gaps, only where there are tables to search.
    feed->hasFares = true;
    {
        // The fares are read to the end first, because the rules below look them up while they are
        // read.
        Table& table = *fareTable.table;
        const int id = table.column("fare_id"), price = table.column("price");
        while (table.next()) {
            const QByteArray fareId = table.field(id).toByteArray();
            const auto it = feed->fares.constFind(fareId);
            if (it == feed->fares.constEnd()) {
                // The price is kept as bytes. buildRoute() parses it when a pair of stops uses the
                // fare, so an odd price that the chosen pattern does not need stops nothing.
                feed->fares.insert(fareId, {table.field(price).toByteArray(), table.line()});
            } else if (report->count(Kind::FareTwice)) {
                report->name(text("%1 line %2: fare_id %3 is given twice (first on line %4); the first price, %5, "
                                  "is used",
                                  "%1 %2 行目: fare_id %3 が二度あります (最初は %4 行目)。最初の運賃 %5 を使います")
                                 .arg(feed->fareFile)
                                 .arg(table.line())
                                 .arg(QString::fromUtf8(fareId))
                                 .arg(it->line)
                                 .arg(QString::fromUtf8(it->price)));
            }
        }
        if (!table.error().isEmpty()) return report->fail(table.error());
    }
    Table& table = *ruleTable.table;
    const int id = table.column("fare_id"), route = table.column("route_id"), origin = table.column("origin_id"),
              destination = table.column("destination_id"), contains = table.column("contains_id");
    while (table.next()) {
        // A rule with contains_id sets a condition that the key of route and two zones cannot
        // hold. It is skipped before it could take the place of a plain rule, and one warning
        // after the loop gives the number.
        if (!table.field(contains).isEmpty()) {
            ++feed->containsRules;
            continue;
        }
        const QByteArrayView fareId = table.field(id);
        // The iterator is used further down in this pass; it stays valid because no fares are
        // inserted during this loop.
        const auto fare = feed->fares.constFind(key(fareId));
        // The rule is stored all the same. findRule() then returns it and its fare counts as 0, so
        // it still hides a wider rule for the same zones.
        if (fare == feed->fares.constEnd() && report->count(Kind::MissingFare))
            report->name(text("%1 line %2: the rule names fare_id %3, which %4 does not hold; its fare is 0",
                              "%1 %2 行目: 規則の fare_id %3 が %4 にないため、その運賃は 0 です")
                             .arg(feed->ruleFile)
                             .arg(table.line())
                             .arg(QString::fromUtf8(fareId), feed->fareFile));
        // An empty field, or a missing column, means the rule does not name that part. Route 10
        // without zones gets the key "10", NUL, NUL, which findRule() tries after the keys that
        // name a zone.
        const QByteArray pair = ruleKey(table.field(route), table.field(origin), table.field(destination));
        const auto first = feed->rules.constFind(pair);
        if (first == feed->rules.constEnd()) {
            // The fare's own key where there is one: its bytes are shared, not copied.
            feed->rules.insert(pair,
                               {fare != feed->fares.constEnd() ? fare.key() : fareId.toByteArray(), table.line()});
            continue;
        }
        // A second rule for the pair: the first holds; a different fare is a clash.
        const auto firstFare = feed->fares.constFind(first->fareId);
        // Prices are compared as written: two fares of "200" agree, while "200" and "200.0" are
        // reported as a clash. Two different ids of which one has no fare are reported as well.
        const bool same =
            first->fareId == fareId ||
            (fare != feed->fares.constEnd() && firstFare != feed->fares.constEnd() && fare->price == firstFare->price);
        if (!same && report->count(Kind::Clash))
            report->name(text("%1 lines %2 and %3: two rules for route \"%4\" from zone \"%5\" to zone \"%6\" give "
                              "different fares, %7 and %8; the first is used",
                              "%1 %2 行目と %3 行目: 路線 \"%4\" の区域 \"%5\" から区域 \"%6\" への規則が二つあり、"
                              "運賃 %7 と %8 が異なります。最初のものを使います")
                             .arg(feed->ruleFile)
                             .arg(first->line)
                             .arg(table.line())
                             .arg(QString::fromUtf8(table.field(route)), QString::fromUtf8(table.field(origin)),
                                  QString::fromUtf8(table.field(destination)), QString::fromUtf8(first->fareId),
                                  QString::fromUtf8(fareId)));
    }
    if (!table.error().isEmpty()) return report->fail(table.error());
    if (feed->containsRules > 0)
        report->warn(Kind::Other, text("%1: rules with contains_id, which are not used: %2",
                                       "%1: contains_id のある規則 %2 件は使いません")
                                      .arg(feed->ruleFile)
                                      .arg(feed->containsRules));
    return true;
}

// routes_jp.txt of GTFS-JP: the origin, via and destination stop of each route, which name
// a route that has neither short nor long name.
bool readRoutesJp(Source& source, Feed* feed, Report* report) {
    // The table only supplies names, so a missing one is accepted and one that does not open is a
    // warning. Once it is open, a record that cannot be read refuses the feed like any other.
    const QString name = QStringLiteral("routes_jp.txt");
    if (!source.has(name)) return true;
    OpenedTable t;
    Report opening;
    if (!openTable(source, name, {"route_id"}, &t, &opening)) {
        report->warn(Kind::Other, opening.error);
        return true;
    }
    Table& table = *t.table;
    const int id = table.column("route_id"), origin = table.column("origin_stop"), via = table.column("via_stop"),
              destination = table.column("destination_stop");
    while (table.next()) {
        const auto it = feed->routeIndex.constFind(key(table.field(id)));
        // Routes that routes.txt does not have are passed over without a message, since no trip
        // can refer to them.
        if (it == feed->routeIndex.constEnd()) continue;
        QStringList parts;
        for (int col : {origin, via, destination}) {
            QString part;
            if (!table.text(col, &part)) return report->fail(table.error());
            // Leaving out empty parts avoids doubled separators: origin A, no via and destination
            // C give "A・C".
            if (!part.isEmpty()) parts << part;
        }
        Route& route = feed->routes[*it];
        // The first line with a name for the route wins; a line whose three parts are empty leaves
        // room for a later one.
        if (route.jpName.isEmpty()) route.jpName = parts.join(QStringLiteral("・"));
    }
    return table.error().isEmpty() || report->fail(table.error());
}

// ja-Hrkt is the language tag for Japanese written in kana. Plain "ja" does not match, as its text
// may hold kanji and would be no reading.
bool isKana(QByteArrayView language) { return language.compare("ja-Hrkt", Qt::CaseInsensitive) == 0; }

// Both layouts: the second edition of GTFS-JP (trans_id, lang, translation: trans_id is the
// Japanese text itself) and GTFS's own (table_name, field_name, language, translation,
// record_id, record_sub_id, field_value), matched by the stop's id or by the name.
bool readTranslations(Source& source, Feed* feed, const QHash<QByteArray, int>& stops, Report* report) {
    const QString name = QStringLiteral("translations.txt");
    if (!source.has(name)) return true;
    OpenedTable t;
    // No column is required here, because the two layouts share just one of those tested; which
    // layout it is gets decided from the columns below.
    if (!openTable(source, name, {}, &t, report)) return false;
    Table& table = *t.table;
    const int transId = table.column("trans_id"), lang = table.column("lang");
    const int tableName = table.column("table_name"), fieldName = table.column("field_name"),
              language = table.column("language"), recordId = table.column("record_id"),
              fieldValue = table.column("field_value");
    const int translation = table.column("translation");
    // If a table has the columns of both layouts, the loop follows this one.
    const bool second = transId >= 0 && lang >= 0 && translation >= 0;
    const bool third = tableName >= 0 && fieldName >= 0 && language >= 0 && translation >= 0;
    if (!second && !third) {
        report->warn(Kind::Other,
                     text("%1 line 1: neither trans_id, lang, translation nor table_name, field_name, language, "
                          "translation: no readings are taken from it",
                          "%1 1 行目: trans_id, lang, translation の形でも table_name, field_name, language, "
                          "translation の形でもないため、読みを使いません")
                         .arg(source.where(name)));
        return true;
    }
    // What K72's reading table passes over is not kept either.
    const auto usable = [](const QString& text, const QString& reading) {
        // Lengths are in UTF-16 units, as QString counts them. An empty phrase or reading would
        // give nothing to look up or to say.
        return !text.isEmpty() && !reading.isEmpty() && text.size() <= announce::ReadingTable::kMaxPhraseLength &&
               reading.size() <= announce::ReadingTable::kMaxReadingLength;
    };
    while (table.next()) {
        QString reading;
        if (second) {
            if (!isKana(table.field(lang))) continue;
            QString original;
            if (!table.text(transId, &original) || !table.text(translation, &reading))
                return report->fail(table.error());
            // insert() replaces an earlier reading of the same text, so here the last line wins,
            // unlike the ids and rules, where the first one does.
            if (usable(original, reading)) feed->nameReadings.insert(original, reading);
            continue;
        }
        // Other tables and fields are passed over before any text is decoded, so their
        // translations cannot refuse the feed for not being UTF-8.
        if (table.field(tableName) != "stops" || table.field(fieldName) != "stop_name" ||
            !isKana(table.field(language)))
            continue;
        if (!table.text(translation, &reading)) return report->fail(table.error());
        if (reading.isEmpty() || reading.size() > announce::ReadingTable::kMaxReadingLength) continue;
        // A record_id ties the reading to one stop, which keeps apart stops written alike but read
        // differently. Without it the reading goes to every stop whose name is field_value.
        if (!table.field(recordId).isEmpty()) {
            const int stop = stops.value(key(table.field(recordId)), -1);
            // An id that is not in stops.txt is passed over without a message.
            if (stop >= 0) feed->stopReadings.insert(stop, reading);
        } else {
            QString value;
            if (!table.text(fieldValue, &value)) return report->fail(table.error());
            if (usable(value, reading)) feed->nameReadings.insert(value, reading);
        }
    }
    return table.error().isEmpty() || report->fail(table.error());
}

}  // namespace

// The reading given for this very stop comes before the one given for its name; empty when there
// is neither. stop is a position in stops and has to be valid.
QString Feed::reading(int stop) const {
    const auto it = stopReadings.constFind(stop);
    if (it != stopReadings.constEnd()) return *it;
    return nameReadings.value(stops[stop].name);
}

// Readers and findRule() both build their keys here, so the two have to agree on nothing else. The
// NUL bytes keep the parts apart: route "1" with origin "12" and route "11" with origin "2" would
// otherwise both start with "112".
QByteArray ruleKey(QByteArrayView route, QByteArrayView origin, QByteArrayView destination) {
    QByteArray key;
    key.reserve(route.size() + origin.size() + destination.size() + 2);
    key.append(route).append('\0').append(origin).append('\0').append(destination);
    return key;
}

// The parts of name that have a reading of their own, longest first and each once.
QStringList Feed::pieces(const QString& name) const {
    // Pieces are looked for in names of a length a stop's name has.
    constexpr qsizetype kLongestName = 256, kLongestPiece = 32;
    QStringList found;
    if (nameReadings.isEmpty() || name.size() > kLongestName) return found;
    // Starting one below the full length leaves out the name itself, which reading() covers; an
    // empty name or one of a single unit gives no pass at all. 市役所前 is searched for 市役所 and 役所前,
    // then its pairs, then single characters. With both limits reached that is at most 7696
    // lookups.
    for (qsizetype length = std::min(name.size() - 1, kLongestPiece); length > 0; --length)
        for (qsizetype at = 0; at + length <= name.size(); ++at) {
            const QString piece = name.mid(at, length);
            if (nameReadings.contains(piece) && !found.contains(piece)) found << piece;
        }
    return found;
}

// On false the feed may be partly filled and is not to be used.
bool readFeed(Source& source, Reading what, Feed* feed, Report* report) {
    // All four tables are looked for before any is read, so a missing stop_times.txt is reported
    // without first reading the others.
    for (const char* name : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
        if (!needTable(source, QString::fromLatin1(name), report)) return false;
    // These indexes serve the readers alone; afterwards the feed refers to stops and trips by
    // position.
    QHash<QByteArray, int> stops, trips;
    if (!readStops(source, feed, &stops, report) || !readRoutes(source, feed, report) ||
        !readTrips(source, feed, &trips, report) || !readStopTimes(source, feed, stops, trips, report))
        return false;
    if (!readRoutesJp(source, feed, report)) return false;
    // A listing shows no readings and no fares, so translations.txt is not opened and faults in
    // the fare headers are warnings.
    if (what == Reading::Listing) return readFares(source, true, feed, report);
    return readFares(source, false, feed, report) && readTranslations(source, feed, stops, report);
}

}  // namespace hy3::gtfs
