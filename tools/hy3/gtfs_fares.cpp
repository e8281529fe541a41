// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_fares.h"

#include <QHash>
#include <QSet>
#include <vector>

#include "language.h"
#include "platform/cp932.h"

namespace hy3::gtfs {
namespace {

using output::text;

// Zone pairs without a fare named per route before the rest are only counted.
constexpr int kNamedGaps = 200;

// The fare rule for one route between two zones. A rule naming the route wins over one
// without a route; among those, one naming both zones over one naming one of them, over
// one naming neither; among equals the first in the file (the feed keeps only that one).
const FareRule* findRule(const Feed& feed, const QByteArray& route, const QByteArray& origin,
                         const QByteArray& destination) {
    for (const QByteArrayView r : {QByteArrayView(route), QByteArrayView()}) {
        for (const auto& [o, d] : {std::pair{QByteArrayView(origin), QByteArrayView(destination)},
                                   std::pair{QByteArrayView(origin), QByteArrayView()},
                                   std::pair{QByteArrayView(), QByteArrayView(destination)},
                                   std::pair{QByteArrayView(), QByteArrayView()}}) {
            const auto it = feed.rules.constFind(ruleKey(r, o, d));
            if (it != feed.rules.constEnd()) return &*it;
        }
        if (route.isEmpty()) break;
    }
    return nullptr;
}

// A price in yen: a whole number, "200.0" allowed.
bool parsePrice(QByteArrayView v, long long* out) {
    const qsizetype point = v.indexOf('.');
    QByteArrayView whole = point < 0 ? v : v.first(point);
    if (point >= 0) {
        for (char c : v.sliced(point + 1))
            if (c != '0') return false;
    }
    if (whole.isEmpty() || whole.size() > 12) return false;
    for (char c : whole)
        if (c < '0' || c > '9') return false;
    *out = whole.toLongLong();
    return true;
}

// The stop name as stored: control characters become blanks, characters without a
// code page 932 form become 〓, as Japanese printing marks a missing character.
QString storedName(const QString& name, const QString& where, Report* report) {
    QString out;
    QStringList missing;
    bool control = false;
    for (char32_t c : name.trimmed().toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (c < 0x20 || c == 0x7F) {
            out += u' ';
            control = true;
            continue;
        }
        bool ok = false;
        platform::toCp932(ch, &ok);
        if (ok) {
            out += ch;
        } else {
            out += QStringLiteral("〓");
            missing << ch;
        }
    }
    if (!missing.isEmpty())
        report->warn(Kind::NameChanged, text("%1: \"%2\" has no CP932 (Shift-JIS) form; it is written as 〓",
                                             "%1: \"%2\" は CP932 (シフト JIS) にない文字のため 〓 とします")
                                            .arg(where, missing.join(QString())));
    if (control)
        report->warn(Kind::NameChanged, text("%1: a control character (line break, tab) is written as a blank",
                                             "%1: 制御文字 (改行、タブ) は空白とします")
                                            .arg(where));
    return out;
}

}  // namespace

bool buildRoute(const Feed& feed, const Pattern& pattern, RouteData* route, Report* report) {
    const Route& r = feed.routes[pattern.route];
    const QString routeName = QString::fromUtf8(r.id);
    const qsizetype count = pattern.stops.size();
    if (count > kMaxStops)
        return report->fail(text("route %1: the pattern has %2 stops; K72 takes at most %3",
                                 "路線 %1: この系統は停留所が %2 あります。K72 で使えるのは %3 までです")
                                .arg(routeName)
                                .arg(count)
                                .arg(kMaxStops));
    if (count < 2)
        return report->fail(text("route %1: the pattern has %2 stop; a route needs at least 2",
                                 "路線 %1: この系統は停留所が %2 しかありません。2 以上必要です")
                                .arg(routeName)
                                .arg(count));
    const auto zone = [&](qsizetype i) -> const QByteArray& { return feed.stops[pattern.stops[i]].zone; };
    const auto stopName = [&](qsizetype i) -> const QString& { return feed.stops[pattern.stops[i]].name; };

    // The fare from stop i to stop j (i <= j) by the rules, whoever boards: fare[i * count + j].
    // A pair without a rule is 0; a stop to itself is no trip and needs none.
    std::vector<qint16> fare(size_t(count * count), 0);
    std::vector<bool> ruled(size_t(count * count), false);
    if (feed.hasFares) {
        QHash<QByteArray, qint16> byZones;  // by origin and destination zone
        QSet<QByteArray> gaps;
        qint64 unnamed = 0;
        for (qsizetype i = 0; i < count; ++i) {
            for (qsizetype j = i; j < count; ++j) {
                const QByteArray key = zone(i) + '\0' + zone(j);
                auto known = byZones.constFind(key);
                if (known == byZones.constEnd()) {
                    const FareRule* rule = findRule(feed, r.id, zone(i), zone(j));
                    qint16 price = -1;  // -1: no rule
                    if (rule) {
                        const auto it = feed.fares.constFind(rule->fareId);
                        long long yen = 0;  // a fare_id that is not there was named where the rule is
                        if (it != feed.fares.constEnd() && (!parsePrice(it->price, &yen) || yen > 32767))
                            return report->fail(
                                text("%1 line %2, field price: \"%3\" (from %4 to %5) is no price of 0..32767 yen",
                                     "%1 %2 行目、欄 price: \"%3\" (%4 から %5) は 0～32767 円の運賃ではありません")
                                    .arg(feed.fareFile)
                                    .arg(it->line)
                                    .arg(QString::fromUtf8(it->price), stopName(i), stopName(j)));
                        price = qint16(yen);
                    }
                    known = byZones.insert(key, price);
                }
                const qint16 price = *known;
                ruled[size_t(i * count + j)] = price >= 0;
                fare[size_t(i * count + j)] = std::max<qint16>(price, 0);
                // A gap is named once per zone pair, with the first stops it is met at;
                // only a ticket issued there would show it.
                if (price >= 0 || i == j || pattern.noPickup[i] || gaps.contains(key)) continue;
                gaps.insert(key);
                if (gaps.size() > kNamedGaps) {
                    ++unnamed;
                    report->tally(Kind::NoFare);
                    continue;
                }
                report->count(Kind::NoFare, true);
                report->name(text("route %1: no fare rule from %2 (zone %3) to %4 (zone %5): the fare is 0",
                                  "路線 %1: %2 (区域 %3) から %4 (区域 %5) への運賃規則がないため、運賃は 0 です")
                                 .arg(routeName, stopName(i), QString::fromUtf8(zone(i)), stopName(j),
                                      QString::fromUtf8(zone(j))));
            }
        }
        if (unnamed > 0)
            report->name(text("route %1: zone pairs without a fare rule not named above: %2",
                              "路線 %1: 上に挙げたほかに運賃規則のない区域の組: %2")
                             .arg(routeName)
                             .arg(unnamed));
    }
    const auto at = [&](qsizetype i, qsizetype j) { return size_t(i * count + j); };

    // Ticket numbers: one per stop; past fifty stops, one per run of stops in one zone; where
    // those are still more than fifty, one per run of stops where boarding at any of them
    // gives the same fare to every later stop (and at the later of two to itself, where a
    // rule gives that fare), so that sharing loses no fare.
    QList<int> ticket(count);
    QList<int> ticketStop;  // the first stop (position) of each ticket number
    const auto assign = [&](const auto& shares) {
        ticketStop.clear();
        for (qsizetype i = 0; i < count; ++i) {
            if (i == 0 || !shares(i - 1, i)) ticketStop.append(int(i));
            ticket[i] = int(ticketStop.size());
        }
    };
    assign([](qsizetype, qsizetype) { return false; });
    bool byZone = false;
    if (ticketStop.size() > kFareCells) {
        byZone = true;
        assign([&](qsizetype a, qsizetype b) { return !zone(b).isEmpty() && zone(a) == zone(b); });
    }
    if (ticketStop.size() > kFareCells) {
        byZone = false;
        assign([&](qsizetype a, qsizetype b) {
            if (pattern.noPickup[a] != pattern.noPickup[b]) return false;
            if (pattern.noPickup[a]) return true;  // the marker to every stop
            if (ruled[at(b, b)] && fare[at(a, b)] != fare[at(b, b)]) return false;
            for (qsizetype j = b + 1; j < count; ++j)
                if (fare[at(a, j)] != fare[at(b, j)]) return false;
            return true;
        });
    }
    if (ticketStop.size() > kFareCells)
        return report->fail(text("route %1: the pattern's %2 stops need %3 ticket numbers even where stops with "
                                 "the same fares share one, more than the %4 K72 shows",
                                 "路線 %1: この系統の停留所 %2 は、運賃が同じ停留所で整理券番号を共有しても %3 "
                                 "必要で、K72 の整理券番号 %4 を超えます")
                                .arg(routeName)
                                .arg(count)
                                .arg(ticketStop.size())
                                .arg(kFareCells));
    // A ticket is issued only where somebody boards: on a run of one zone, at any of its stops.
    QList<bool> boards(ticketStop.size(), false);
    for (qsizetype i = 0; i < count; ++i)
        if (!pattern.noPickup[i]) boards[ticket[i] - 1] = true;

    route->records.clear();
    route->names.clear();
    route->readings.clear();
    route->pieces = 0;
    QSet<QString> read;
    const auto addReading = [&](const QString& phrase, const QString& reading) {
        if (reading.isEmpty() || read.contains(phrase)) return;
        read.insert(phrase);
        route->readings.append({phrase, reading});
    };
    for (qsizetype j = 0; j < count; ++j) {
        const Stop& stop = feed.stops[pattern.stops[j]];
        const QString where =
            text("%1 line %2, field stop_name", "%1 %2 行目、欄 stop_name").arg(feed.stopFile).arg(stop.line);
        hy3::Record rec;
        const QString name = storedName(stop.name, where, report);
        rec.name = platform::toCp932(name).left(hy3::kMaxNameBytes);
        rec.ticketNo = qint16(ticket[j]);
        for (int k = 1; k <= ticket[j]; ++k) {
            // Every stop of the ticket's run up to this one gives the same fare: its first.
            // On a run of one zone, the zone's fare.
            const qsizetype from = ticketStop[k - 1];
            const bool issued = byZone ? boards[k - 1] : !pattern.noPickup[from];
            rec.cols[size_t(k - 1)] = issued ? fare[at(from, j)] : qint16(-1);
        }
        rec.cols[kStepSoundColumn - 1] = j + 1 == count ? kStepSoundTerminal : kStepSoundStop;
        route->records.append(rec);
        route->names.append(name);
        addReading(name, feed.reading(pattern.stops[j]).trimmed());
    }
    // Then the pieces of the names that have readings: K72's reading table replaces the
    // longest phrase first, so a whole name's reading still wins over its pieces'.
    const qsizetype whole = route->readings.size();
    for (qsizetype j = 0; j < count; ++j)
        for (const QString& piece : feed.pieces(stopName(j)))
            addReading(piece, feed.nameReadings.value(piece).trimmed());
    route->pieces = int(route->readings.size() - whole);
    return true;
}

}  // namespace hy3::gtfs
