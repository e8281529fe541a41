#include "gtfs_patterns.h"

#include <algorithm>

#include "language.h"

namespace gtfs {

QList<Pattern> buildPatterns(Feed& feed, Report* report) {
    // Each trip's calls in order of stop_sequence, compared as numbers.
    std::sort(feed.stopTimes.begin(), feed.stopTimes.end(), [](const StopTime& a, const StopTime& b) {
        return a.trip != b.trip ? a.trip < b.trip : a.sequence < b.sequence;
    });
    QList<Pattern> patterns;
    QHash<QByteArray, int> byKey;  // route, direction, then each call's stop and boarding
    int twice = 0;
    const auto& times = feed.stopTimes;
    for (size_t begin = 0; begin < times.size();) {
        size_t end = begin;
        bool repeated = false;
        while (end < times.size() && times[end].trip == times[begin].trip) {
            if (end > begin && times[end].sequence == times[end - 1].sequence) repeated = true;
            ++end;
        }
        const Trip& trip = feed.trips[int(times[begin].trip)];
        if (repeated) {
            if (++twice <= 20)
                report->warnings << output::text(
                                        "stop_times.txt: trip %1 has one stop_sequence twice; it is left out",
                                        "stop_times.txt: 便 %1 に同じ stop_sequence が二つあります。この便は使いません")
                                        .arg(QString::fromUtf8(feed.tripIds[int(times[begin].trip)]));
            begin = end;
            continue;
        }
        QByteArray key;
        key.reserve(qsizetype(8 + 5 * (end - begin)));
        key.append(reinterpret_cast<const char*>(&trip.route), sizeof trip.route);
        key.append(char(trip.direction));
        for (size_t i = begin; i < end; ++i) {
            key.append(reinterpret_cast<const char*>(&times[i].stop), sizeof times[i].stop);
            key.append(char(times[i].noPickup));
        }
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            Pattern p;
            p.route = trip.route;
            p.direction = trip.direction;
            for (size_t i = begin; i < end; ++i) {
                p.stops.append(int(times[i].stop));
                p.noPickup.append(times[i].noPickup);
            }
            it = byKey.insert(key, int(patterns.size()));
            patterns.append(std::move(p));
        }
        ++patterns[*it].trips;
        begin = end;
    }
    if (twice > 20)
        report->warnings << output::text("stop_times.txt: %1 more trips like the ones above",
                                         "stop_times.txt: ほかに同様の便が %1 あります")
                                .arg(twice - 20);
    // Patterns were made in the order of their first trip: a stable sort keeps it for ties.
    std::stable_sort(patterns.begin(), patterns.end(), [](const Pattern& a, const Pattern& b) {
        if (a.route != b.route) return a.route < b.route;
        if (a.direction != b.direction) return a.direction < b.direction;
        if (a.trips != b.trips) return a.trips > b.trips;
        return a.stops.size() > b.stops.size();
    });
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        const bool first =
            i == 0 || patterns[i - 1].route != patterns[i].route || patterns[i - 1].direction != patterns[i].direction;
        patterns[i].number = first ? 1 : patterns[i - 1].number + 1;
    }
    return patterns;
}

}  // namespace gtfs
