// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_patterns.h"

#include <algorithm>

#include "language.h"

namespace hy3::gtfs {

QList<Pattern> buildPatterns(Feed& feed, Report* report) {
    // Each trip's calls in order of stop_sequence, compared as numbers.
    std::sort(feed.stopTimes.begin(), feed.stopTimes.end(), [](const StopTime& a, const StopTime& b) {
        return a.trip != b.trip ? a.trip < b.trip : a.sequence < b.sequence;
    });
    QList<Pattern> patterns;
    QMultiHash<size_t, int> byKey;
    const auto& times = feed.stopTimes;
    for (size_t begin = 0; begin < times.size();) {
        size_t end = begin;
        size_t repeated = 0;  // the second call at one stop_sequence, when there is one
        while (end < times.size() && times[end].trip == times[begin].trip) {
            if (!repeated && end > begin && times[end].sequence == times[end - 1].sequence) repeated = end;
            ++end;
        }
        const Trip& trip = feed.trips[int(times[begin].trip)];
        if (repeated) {
            // The sort is not stable: the lines of the two calls, the earlier first.
            const quint32 a = times[repeated - 1].line, b = times[repeated].line;
            if (report->count(Kind::SequenceTwice))
                report->name(output::text("%1 lines %2 and %3: trip %4 has stop_sequence %5 twice; it is left out",
                                          "%1 %2 行目と %3 行目: 便 %4 に stop_sequence %5 が二つあります。"
                                          "この便は使いません")
                                 .arg(feed.stopTimesFile)
                                 .arg(std::min(a, b))
                                 .arg(std::max(a, b))
                                 .arg(QString::fromUtf8(feed.tripIds[int(times[begin].trip)]))
                                 .arg(times[repeated].sequence));
            begin = end;
            continue;
        }
        // Looked up by a hash of the route, the direction and the calls; a pattern found is
        // compared call by call, so that two runs with one hash stay two patterns.
        size_t hash = qHashMulti(qGlobalQHashSeed(), trip.route, trip.direction);
        for (size_t i = begin; i < end; ++i) hash = qHashMulti(hash, times[i].stop, bool(times[i].noPickup));
        const auto same = [&](const Pattern& p) {
            if (p.route != trip.route || p.direction != trip.direction || p.stops.size() != qsizetype(end - begin))
                return false;
            for (size_t i = begin; i < end; ++i)
                if (p.stops[qsizetype(i - begin)] != int(times[i].stop) ||
                    p.noPickup[qsizetype(i - begin)] != bool(times[i].noPickup))
                    return false;
            return true;
        };
        int found = -1;
        for (auto it = byKey.constFind(hash); it != byKey.constEnd() && it.key() == hash; ++it)
            if (same(patterns[*it])) {
                found = *it;
                break;
            }
        if (found < 0) {
            Pattern p;
            p.route = trip.route;
            p.direction = trip.direction;
            p.stops.reserve(qsizetype(end - begin));
            p.noPickup.reserve(qsizetype(end - begin));
            for (size_t i = begin; i < end; ++i) {
                p.stops.append(int(times[i].stop));
                p.noPickup.append(times[i].noPickup);
            }
            found = int(patterns.size());
            byKey.insert(hash, found);
            patterns.append(std::move(p));
        }
        ++patterns[found].trips;
        begin = end;
    }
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

}  // namespace hy3::gtfs
