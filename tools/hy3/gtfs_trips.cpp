// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_trips.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

#include "csv.h"
#include "gtfs_csv.h"
#include "language.h"

namespace hy3::gtfs {

// Turns the trips of chosen patterns into timetable CSVs, one per pattern, with a line for each
// stop of each trip. patternTrips first matches the feed's stop times against the patterns and
// gives back an index from trip_id to a place in one shared list. readTripFields and readCalls
// then go through trips.txt and stop_times.txt and fill the list through that index, while
// readServices gathers the running days by service_id. The index holds positions, so the list must
// keep its order while the tables are read. tripsFiles runs these steps, sorts, and writes rows
// only once the tables have been read.
const char* const kTripsHeader =
    "trip_id,service_id,days,start_date,end_date,dates_added,dates_removed,trip_headsign,stop_row,arrival_time,"
    "departure_time";

namespace {

using output::text;

// Dates of one service kept in each list of calendar_dates.txt: more than four years of days.
constexpr int kMaxDates = 1500;
// Characters of a headsign kept: what the trip list shows.
constexpr int kMaxHeadsign = 200;

// One stop time of a trip. The times stay as the feed's own text; an empty one was either empty in
// the feed or refused by isTime.
struct Call {
    qint32 sequence = 0;
    QByteArray arrival, departure;
};

// patternTrips sets trip and pattern; the other members stay empty until the table readers find
// the trip's rows. The calls are in file order until tripsFiles sorts them.
struct TripTimes {
    int trip = -1;     // index into Feed::trips
    int pattern = -1;  // of the patterns asked for
    QByteArray serviceId;
    QString headsign;
    std::vector<Call> calls;
};

// The days and the start and end come from calendar.txt, the two lists from calendar_dates.txt. A
// service named in only one of the tables leaves the other part empty.
struct Service {
    QByteArray days, start, end;
    QList<QByteArray> added, removed;
};

// H:MM:SS or HH:MM:SS, hours up to 99 (a trip that runs past midnight writes 24 and more).
bool isTime(QByteArrayView t) {
    // The size is checked before the second colon is looked up, which keeps that index in range.
    // "25:10:00" has its colon at 2 and size 8 and passes; "7:5:00" has it at 1 but size 6 instead
    // of 7 and fails.
    const qsizetype colon = t.indexOf(':');
    if (colon < 1 || colon > 2 || t.size() != colon + 6 || t[colon + 3] != ':') return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i != colon && i != colon + 3 && (t[i] < '0' || t[i] > '9')) return false;
    // The first digit of the minutes and of the seconds is at most 5, so both end at 59; the hours
    // are bounded only by their two digits.
    return t[colon + 1] <= '5' && t[colon + 4] <= '5';
}

// The trips of the patterns: those of a pattern's route and direction that call at its
// stops in its order, boarding allowed at the same ones, each marked with its pattern.
// Feed::stopTimes is in trip and sequence order once the patterns are built; one pass
// finds the trips of every pattern.
QHash<QByteArray, int> patternTrips(const Feed& feed, const QList<const Pattern*>& patterns, QList<TripTimes>* trips) {
    // Grouping the patterns by route and direction means a trip is compared only with those it
    // could belong to.
    QHash<QPair<int, int>, QList<int>> byRoute;  // (route, direction) -> patterns
    for (qsizetype p = 0; p < patterns.size(); ++p)
        byRoute[{patterns[p]->route, patterns[p]->direction}].append(int(p));
    QHash<QByteArray, int> byId;
    const auto& times = feed.stopTimes;
    // Each round takes one trip's block of stop times, [begin, end), and the next round starts at
    // its end. A trip whose rows were not adjacent would be seen as several.
    for (size_t begin = 0; begin < times.size();) {
        size_t end = begin;
        bool repeated = false;  // a trip that calls at one stop_sequence twice is in no pattern
        while (end < times.size() && times[end].trip == times[begin].trip) {
            if (end > begin && times[end].sequence == times[end - 1].sequence) repeated = true;
            ++end;
        }
        const int t = int(times[begin].trip);
        const auto candidates = byRoute.constFind({feed.trips[t].route, feed.trips[t].direction});
        if (!repeated && candidates != byRoute.constEnd()) {
            for (const int p : *candidates) {
                const Pattern& pattern = *patterns[p];
                // The lengths are compared first: with equal counts, i - begin stays inside the
                // pattern's stops and noPickup.
                bool same = qsizetype(end - begin) == pattern.stops.size();
                for (size_t i = begin; same && i < end; ++i)
                    same = int(times[i].stop) == pattern.stops[qsizetype(i - begin)] &&
                           times[i].noPickup == pattern.noPickup[qsizetype(i - begin)];
                if (!same) continue;
                // The size before the append is the place the trip is about to take, so this line
                // has to come before the append.
                byId.insert(feed.tripIds[t], int(trips->size()));
                trips->append({t, p, {}, {}, {}});
                // The first pattern that matches takes the trip, so it appears in one file even
                // when the same pattern is asked for twice.
                break;
            }
        }
        begin = end;
    }
    return byId;
}

bool readTripFields(Source& source, const QHash<QByteArray, int>& byId, QList<TripTimes>* trips, Report* report) {
    OpenedTable opened;
    if (!openTable(source, QStringLiteral("trips.txt"), {}, &opened, report)) return false;
    Table* table = opened.table.get();
    const int id = table->column("trip_id"), service = table->column("service_id"),
              headsign = table->column("trip_headsign");
    // One mark per wanted trip, by its place in the list.
    QList<bool> seen(trips->size(), false);
    while (table->next()) {
        const int i = byId.value(table->field(id).toByteArray(), -1);
        if (i < 0 || seen[i]) continue;  // the first of a trip_id given twice, as the route uses
        seen[i] = true;
        TripTimes& t = (*trips)[i];
        t.serviceId = table->field(service).toByteArray();
        if (!table->text(headsign, &t.headsign)) return report->fail(table->error());
    }
    return table->error().isEmpty() || report->fail(table->error());
}

bool readCalls(Source& source, const QHash<QByteArray, int>& byId, QList<TripTimes>* trips, Report* report) {
    OpenedTable opened;
    if (!openTable(source, QStringLiteral("stop_times.txt"), {}, &opened, report)) return false;
    Table* table = opened.table.get();
    const int id = table->column("trip_id"), sequence = table->column("stop_sequence"),
              arrival = table->column("arrival_time"), departure = table->column("departure_time");
    int badTimes = 0;
    QString firstBad;
    while (table->next()) {
        // -1 marks a trip outside the patterns asked for; its row is passed over before any of its
        // values are parsed or kept.
        const int i = byId.value(table->field(id).toByteArray(), -1);
        if (i < 0) continue;
        Call call;
        bool ok = false;
        call.sequence = table->field(sequence).toInt(&ok);  // read as the route's patterns read it
        if (!ok) continue;
        for (const auto& [col, to] : {std::pair{arrival, &call.arrival}, std::pair{departure, &call.departure}}) {
            const QByteArrayView t = table->field(col);
            if (t.isEmpty() || isTime(t)) {
                *to = t.toByteArray();
            } else if (++badTimes == 1) {
                // Only the first bad time gets a message, built here while its row is still the
                // current one. The quoted value is cut to 40 bytes, so a very long field cannot
                // swell the warning.
                firstBad = text("%1: \"%2\" is no time (HH:MM:SS); it is left empty",
                                "%1: \"%2\" は時刻 (HH:MM:SS) ではありません。空にします")
                               .arg(table->where(col), QString::fromUtf8(t.first(std::min<qsizetype>(t.size(), 40))));
            }
        }
        (*trips)[i].calls.push_back(std::move(call));
    }
    if (!table->error().isEmpty()) return report->fail(table->error());
    if (badTimes > 0) report->warn(Kind::BadValue, firstBad);
    // Starts at 1 because the warning above stands for the first bad time: three bad times give
    // one warning and two tallies.
    for (int more = 1; more < badTimes; ++more) report->tally(Kind::BadValue);
    return true;
}

// A date as GTFS writes it (YYYYMMDD); anything else is left out.
QByteArray date(QByteArrayView d) {
    // Callers take the empty result as "no date": a start or end is then written as an empty
    // column, and an exception is skipped.
    if (d.size() != 8) return {};
    for (char c : d)
        if (c < '0' || c > '9') return {};
    return d.toByteArray();
}

// Either table may be absent without an error. Both fill the same map, so a service_id found in
// both ends up as one entry.
bool readServices(Source& source, QHash<QByteArray, Service>* services, Report* report) {
    OpenedTable opened;
    if (source.has(QStringLiteral("calendar.txt"))) {
        if (!openTable(source, QStringLiteral("calendar.txt"), {}, &opened, report)) return false;
        Table* table = opened.table.get();
        const int id = table->column("service_id"), start = table->column("start_date"),
                  end = table->column("end_date");
        int day[7];
        const char* names[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
        for (int d = 0; d < 7; ++d) day[d] = table->column(names[d]);
        while (table->next()) {
            Service& s = (*services)[table->field(id).toByteArray()];
            // days has seven digits once a row has been taken, so a filled one means the
            // service_id was met before; the first row counts.
            if (!s.days.isEmpty()) continue;
            // Monday comes first: a service on weekdays only gives "1111100". A value other than
            // "1" counts as 0.
            for (int d = 0; d < 7; ++d) s.days += table->field(day[d]) == "1" ? '1' : '0';
            s.start = date(table->field(start));
            s.end = date(table->field(end));
        }
        if (!table->error().isEmpty()) return report->fail(table->error());
    }
    if (source.has(QStringLiteral("calendar_dates.txt"))) {
        if (!openTable(source, QStringLiteral("calendar_dates.txt"), {}, &opened, report)) return false;
        Table* table = opened.table.get();
        const int id = table->column("service_id"), dateCol = table->column("date"),
                  type = table->column("exception_type");
        int dropped = 0;
        while (table->next()) {
            Service& s = (*services)[table->field(id).toByteArray()];
            // Type 2 removes a date; any other value is taken as adding it.
            QList<QByteArray>& list = table->field(type) == "2" ? s.removed : s.added;
            const QByteArray d = date(table->field(dateCol));
            if (d.isEmpty()) continue;
            // The bound holds for each list by itself, so one service can keep 1500 added and 1500
            // removed dates.
            if (list.size() >= kMaxDates) {
                ++dropped;
                continue;
            }
            list.append(d);
        }
        if (!table->error().isEmpty()) return report->fail(table->error());
        if (dropped > 0)
            report->warn(Kind::Other, text("calendar_dates.txt: %1 dates beyond %2 of one service are left out",
                                           "calendar_dates.txt: 一つの運行日で %2 を超える %1 日は書きません")
                                          .arg(dropped)
                                          .arg(kMaxDates));
    }
    return true;
}

// A text field of the file: on one line, quoted as the route makers' CSV is.
QByteArray field(const QString& s) {
    // A quoted CSV field may hold a line break; turning control characters into blanks keeps one
    // record on one line.
    QString t = s;
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return csv::quote(t).toUtf8();
}

}  // namespace

bool tripsFiles(Source& source, const Feed& feed, const QList<const Pattern*>& patterns, QList<QByteArray>* outs,
                Report* report) {
    QList<TripTimes> trips;
    const QHash<QByteArray, int> byId = patternTrips(feed, patterns, &trips);
    QHash<QByteArray, Service> services;
    if (!readTripFields(source, byId, &trips, report) || !readCalls(source, byId, &trips, report) ||
        !readServices(source, &services, report))
        return false;
    for (TripTimes& t : trips)
        std::stable_sort(t.calls.begin(), t.calls.end(),
                         [](const Call& a, const Call& b) { return a.sequence < b.sequence; });
    // By pattern, then first departure ("7:15:00" before "10:00:00"), then trip_id.
    const auto firstTime = [](const TripTimes& t) {
        // Takes the first call with a time, its departure before its arrival. Padding to eight
        // characters makes byte order equal time order: "7:15:00" becomes "07:15:00" and sorts
        // before "10:00:00".
        for (const Call& c : t.calls) {
            const QByteArray& x = c.departure.isEmpty() ? c.arrival : c.departure;
            if (!x.isEmpty()) return x.rightJustified(8, '0');
        }
        // Later than any time isTime accepts (at most 99:59:59), so trips without a time come last
        // in their pattern.
        return QByteArray("99:99:99");
    };
    // The keys are worked out once per trip, not at each comparison of the sort.
    std::vector<QByteArray> first(size_t(trips.size()));
    for (qsizetype i = 0; i < trips.size(); ++i) first[size_t(i)] = firstTime(trips[i]);
    // The sort moves indices rather than the trips with all their calls; a and b below are places
    // in trips and in first alike.
    std::vector<qsizetype> order(size_t(trips.size()));
    for (qsizetype i = 0; i < trips.size(); ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const TripTimes &ta = trips[a], &tb = trips[b];
        if (ta.pattern != tb.pattern) return ta.pattern < tb.pattern;
        return first[size_t(a)] != first[size_t(b)] ? first[size_t(a)] < first[size_t(b)]
                                                    : feed.tripIds[ta.trip] < feed.tripIds[tb.trip];
    });
    // Reached only after all reads succeeded, so a failure leaves the caller's list as it was. A
    // pattern without trips still gets its header line.
    outs->clear();
    for (qsizetype p = 0; p < patterns.size(); ++p) outs->append(QByteArray(kTripsHeader) + '\n');
    // Kept per pattern, since ids have to differ only within one file.
    QList<QSet<QByteArray>> written(patterns.size());
    int unnamed = 0;
    for (const qsizetype i : order) {
        const TripTimes& t = trips[i];
        // A service_id that neither table names gives an empty Service, and the trip is written
        // with empty day and date columns.
        const Service s = services.value(t.serviceId);
        // K72 tells the trips apart by the id as written: one that is empty or reads as
        // another's (control characters become blanks) is left out.
        const QByteArray id = field(QString::fromUtf8(feed.tripIds[t.trip]));
        if (id.isEmpty() || written[t.pattern].contains(id)) {
            ++unnamed;
            continue;
        }
        written[t.pattern].insert(id);
        // The columns shared by all of the trip's lines, built once. The headsign is cut before it
        // is quoted, so the cut cannot remove a closing quote.
        const QByteArray head = id + ',' + field(QString::fromUtf8(t.serviceId)) + ',' + s.days + ',' + s.start + ',' +
                                s.end + ',' + s.added.join(' ') + ',' + s.removed.join(' ') + ',' +
                                field(t.headsign.left(kMaxHeadsign)) + ',';
        QByteArray& out = (*outs)[t.pattern];
        // stop_row is the call's place after the sort by stop_sequence, counted from 1, not the
        // stop_sequence itself: sequences 10, 20, 30 give rows 1, 2, 3.
        for (size_t c = 0; c < t.calls.size(); ++c)
            out += head + QByteArray::number(qsizetype(c) + 1) + ',' + t.calls[c].arrival + ',' + t.calls[c].departure +
                   '\n';
    }
    if (unnamed > 0)
        report->warn(Kind::Other,
                     text("trips.txt: %1 trips without a trip_id of their own are left out of the timetable",
                          "trips.txt: 固有の trip_id がない便 %1 本は時刻表に書きません")
                         .arg(unnamed));
    return true;
}

bool tripsFile(Source& source, const Feed& feed, const Pattern& pattern, QByteArray* out, Report* report) {
    QList<QByteArray> outs;
    // On failure *out is left untouched.
    if (!tripsFiles(source, feed, {&pattern}, &outs, report)) return false;
    *out = outs.value(0);
    return true;
}

}  // namespace hy3::gtfs
