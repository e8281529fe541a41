#include "gtfs_fares.h"

#include <QHash>
#include <QSet>

#include "language.h"
#include "platform/cp932.h"

namespace gtfs {
namespace {

using output::text;

// Stop pairs without a fare named one by one before the rest are only counted.
constexpr int kNamedPairs = 50;

QByteArray ruleKey(const QByteArray& origin, const QByteArray& destination) { return origin + '\0' + destination; }

// The fare rules that apply to one route, by origin and destination zone. A rule naming
// the route wins over one without a route; among those, one naming both zones over one
// naming one of them, over one naming neither; among equals the first in the file.
class Rules {
public:
    Rules(const Feed& feed, const QByteArray& route) {
        for (const FareRule& r : feed.rules) {
            if (!r.route.isEmpty() && r.route != route) continue;
            auto& map = r.route.isEmpty() ? generic_ : named_;
            const QByteArray key = ruleKey(r.origin, r.destination);
            if (!map.contains(key)) map.insert(key, &r);
        }
    }
    const FareRule* find(const QByteArray& origin, const QByteArray& destination) const {
        for (const auto* map : {&named_, &generic_}) {
            for (const QByteArray& key :
                 {ruleKey(origin, destination), ruleKey(origin, {}), ruleKey({}, destination), ruleKey({}, {})}) {
                if (const FareRule* r = map->value(key)) return r;
            }
        }
        return nullptr;
    }

private:
    QHash<QByteArray, const FareRule*> named_, generic_;
};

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
        report->warnings << text("%1: \"%2\" has no CP932 (Shift-JIS) form; it is written as 〓",
                                 "%1: \"%2\" は CP932 (シフト JIS) にない文字のため 〓 とします")
                                .arg(where, missing.join(QString()));
    if (control)
        report->warnings << text("%1: a control character (line break, tab) is written as a blank",
                                 "%1: 制御文字 (改行、タブ) は空白とします")
                                .arg(where);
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
    // Ticket numbers: one per stop, or, past fifty stops, one per run of stops in one zone.
    QList<int> ticket(count);
    QList<int> ticketStop;  // the first stop (position) of each ticket number
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray& zone = feed.stops[pattern.stops[i]].zone;
        const bool shared =
            count > kFareCells && i > 0 && !zone.isEmpty() && zone == feed.stops[pattern.stops[i - 1]].zone;
        if (!shared) ticketStop.append(int(i));
        ticket[i] = int(ticketStop.size());
    }
    if (ticketStop.size() > kFareCells)
        return report->fail(text("route %1: the pattern has %2 stops in %3 runs of fare zones, more than the %4 ticket "
                                 "numbers K72 shows",
                                 "路線 %1: この系統は停留所 %2 が運賃区域 %3 に分かれ、K72 の整理券番号 %4 を超えます")
                                .arg(routeName)
                                .arg(count)
                                .arg(ticketStop.size())
                                .arg(kFareCells));
    // A ticket is issued only where somebody boards.
    QList<bool> boards(ticketStop.size(), false);
    for (qsizetype i = 0; i < count; ++i)
        if (!pattern.noPickup[i]) boards[ticket[i] - 1] = true;

    if (!feed.hasFares)
        report->warnings << text("the feed has no %1 and %2: every fare is 0",
                                 "フィードに %1 と %2 がないため、運賃はすべて 0 です")
                                .arg(feed.fareFile, feed.ruleFile);
    if (feed.containsRules > 0)
        report->warnings << text("%1: %2 rules with contains_id are not used",
                                 "%1: contains_id のある規則 %2 件は使いません")
                                .arg(feed.ruleFile)
                                .arg(feed.containsRules);
    const Rules rules(feed, r.id);
    int unnamed = 0;
    const auto noFare = [&](const QString& message) {
        if (++unnamed <= kNamedPairs) report->warnings << message;
    };

    route->records.clear();
    route->names.clear();
    route->readings.clear();
    QSet<QString> read;
    for (qsizetype j = 0; j < count; ++j) {
        const Stop& stop = feed.stops[pattern.stops[j]];
        const QString where =
            text("%1 line %2, field stop_name", "%1 %2 行目、欄 stop_name").arg(feed.stopFile).arg(stop.line);
        hy3::Record rec;
        const QString name = storedName(stop.name, where, report);
        rec.name = platform::toCp932(name).left(hy3::kMaxNameBytes);
        rec.ticketNo = qint16(ticket[j]);
        for (int k = 1; k <= ticket[j]; ++k) {
            qint16& cell = rec.cols[size_t(k - 1)];
            if (!boards[k - 1]) {
                cell = -1;
                continue;
            }
            if (!feed.hasFares) continue;
            const Stop& from = feed.stops[pattern.stops[ticketStop[k - 1]]];
            const FareRule* rule = rules.find(from.zone, stop.zone);
            if (!rule) {
                noFare(text("route %1: no fare rule from %2 (zone %3) to %4 (zone %5): the fare is 0",
                            "路線 %1: %2 (区域 %3) から %4 (区域 %5) への運賃規則がないため、運賃は 0 です")
                           .arg(routeName, from.name, QString::fromUtf8(from.zone), stop.name,
                                QString::fromUtf8(stop.zone)));
                continue;
            }
            const auto fare = feed.fares.constFind(rule->fareId);
            if (fare == feed.fares.constEnd()) {
                noFare(text("route %1: from %2 to %3 the rule at %4 line %5 names fare_id %6, which %7 does not hold: "
                            "the fare is 0",
                            "路線 %1: %2 から %3 への規則 (%4 %5 行目) の fare_id %6 が %7 にないため、運賃は 0 です")
                           .arg(routeName, from.name, stop.name, feed.ruleFile)
                           .arg(rule->line)
                           .arg(QString::fromUtf8(rule->fareId), feed.fareFile));
                continue;
            }
            long long price = 0;
            if (!parsePrice(fare->price, &price) || price > 32767)
                return report->fail(text("%1 line %2, field price: \"%3\" (from %4 to %5) is no price of 0..32767 yen",
                                         "%1 %2 行目、欄 price: \"%3\" (%4 から %5) は 0～32767 円の運賃ではありません")
                                        .arg(feed.fareFile)
                                        .arg(fare->line)
                                        .arg(QString::fromUtf8(fare->price), from.name, stop.name));
            cell = qint16(price);
        }
        rec.cols[kStepSoundColumn - 1] = j + 1 == count ? kStepSoundTerminal : kStepSoundStop;
        route->records.append(rec);
        route->names.append(name);
        const QString reading = feed.reading(pattern.stops[j]).trimmed();
        if (!reading.isEmpty() && !read.contains(name)) {
            read.insert(name);
            route->readings.append({name, reading});
        }
    }
    if (unnamed > kNamedPairs)
        report->warnings << text("route %1: %2 more stop pairs without a fare",
                                 "路線 %1: ほかに運賃のない停留所の組が %2 あります")
                                .arg(routeName)
                                .arg(unnamed - kNamedPairs);
    return true;
}

}  // namespace gtfs
