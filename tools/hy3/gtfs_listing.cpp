// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_listing.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "gtfs_report.h"
#include "output.h"

namespace hy3::gtfs {

using output::print;
using output::text;

namespace {

// Names come from the feed, and a tab or line break inside one would upset the tab-separated
// columns, so they are escaped here.
QString stopName(const Feed& feed, int stop) { return output::escapeControls(feed.stops[stop].name); }

// Where patterns of one route and direction have the same first and last stop and length,
// the stop at which each leaves the one most like it: what tells it apart.
QStringList differences(const Feed& feed, const QList<Pattern>& patterns) {
    // Runs parallel to patterns. An entry stays empty for a pattern that is alone in its group.
    QStringList out(patterns.size());
    QHash<QByteArray, QList<int>> alike;  // route, direction, first and last stop, length
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        const Pattern& p = patterns[i];
        QByteArray key;
        // Five ints of fixed width, so that two different sets of values cannot run together into
        // one key. first() and last() need a stop, which buildPatterns gives: it makes a pattern
        // from at least one call.
        for (const int v : {p.route, p.direction, p.stops.first(), p.stops.last(), int(p.stops.size())})
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
        alike[key].append(int(i));
    }
    // Calls compared stop by stop, boarding too; in that order the one most like a pattern
    // is next to it.
    const auto call = [&](int i, qsizetype k) { return qint64(patterns[i].stops[k]) * 2 + patterns[i].noPickup[k]; };
    // How many calls a and b share from the start. Testing against the length of a alone is
    // enough, since a group holds one length.
    const auto common = [&](int a, int b) {
        qsizetype k = 0;
        while (k < patterns[a].stops.size() && call(a, k) == call(b, k)) ++k;
        return k;
    };
    for (QList<int>& group : alike) {
        if (group.size() < 2) continue;
        // Equal patterns compare as false both ways, which std::sort requires.
        std::sort(group.begin(), group.end(), [&](int a, int b) {
            const qsizetype k = common(a, b);
            return k < patterns[a].stops.size() && call(a, k) < call(b, k);
        });
        for (qsizetype g = 0; g < group.size(); ++g) {
            const int i = group[g];
            // The longer shared start of the two neighbours counts. With stops 1 2 3 9, 1 2 4 9
            // and 1 5 4 9, the middle one shares two calls with the first and one with the last,
            // so it is told apart by stop 4.
            qsizetype at = 0;
            if (g > 0) at = std::max(at, common(i, group[g - 1]));
            if (g + 1 < group.size()) at = std::max(at, common(i, group[g + 1]));
            const Pattern& p = patterns[i];
            if (at >= p.stops.size()) continue;
            out[i] = stopName(feed, p.stops[at]) + (p.noPickup[at] ? text(" (no boarding)", " (乗車なし)") : QString());
        }
    }
    return out;
}

QString listHeader() {
    return text("pattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips",
                "パターン\troute_id\troute_short_name\tdirection_id\t始発\t終点\t停留所数\t便数");
}

}  // namespace

void nameRoutesWithoutTrips(const Feed& feed, const QList<Pattern>& patterns, Report* report) {
    std::vector<bool> run(size_t(feed.routes.size()), false);
    for (const Pattern& p : patterns) run[size_t(p.route)] = true;
    for (qsizetype r = 0; r < feed.routes.size(); ++r) {
        // A route with trips must not reach count(), which would add it to the total.
        if (run[size_t(r)] || !report->count(Kind::NoTrips)) continue;
        report->name(text("routes.txt line %1: route %2 (%3) has no trip in stop_times.txt; it is not listed",
                          "routes.txt %1 行目: 路線 %2 (%3) には stop_times.txt に便がないため、一覧にありません")
                         .arg(feed.routes[r].line)
                         .arg(QString::fromUtf8(feed.routes[r].id), feed.routes[r].shownName()));
    }
}

QString patternLine(const Feed& feed, const Pattern& p) {
    const Route& r = feed.routes[p.route];
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
        .arg(p.number)
        .arg(output::escapeControls(QString::fromUtf8(r.id)), output::escapeControls(r.shownName()))
        .arg(p.direction)
        .arg(stopName(feed, p.stops.first()), stopName(feed, p.stops.last()))
        .arg(p.stops.size())
        .arg(p.trips);
}

int list(const Feed& feed, const QList<Pattern>& patterns, Report& report) {
    nameRoutesWithoutTrips(feed, patterns, &report);
    const QStringList differ = differences(feed, patterns);
    // Written in pieces: a listing of a million patterns is not held whole.
    QString out = listHeader() + text("\tdiffers at\n", "\t異なる停留所\n");
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        out += patternLine(feed, patterns[i]) + u'\t' + differ[i] + u'\n';
        // Flushed past 65536 characters and after the last pattern, so that no rest is left
        // behind.
        if (out.size() > 1 << 16 || i + 1 == patterns.size()) {
            print(stdout, out);
            out.clear();
        }
    }
    // Without patterns the loop never runs, and the header still has to come out.
    if (patterns.isEmpty()) print(stdout, out);
    return finish(report, 0);
}

}  // namespace hy3::gtfs
