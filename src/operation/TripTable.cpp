// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/TripTable.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "platform/safeopen.h"

namespace k72 {
namespace {

// The fields of one line. Quoted fields may hold commas and doubled quotes; a line
// break inside quotes is not written by hy3 and is refused.
bool splitLine(QByteArrayView line, QList<QByteArray>* fields) {
    // The line a,"b,""c""", gives three fields: a, then b,"c" and an empty one.
    fields->clear();
    QByteArray f;
    qsizetype i = 0;
    while (true) {
        f.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return false;  // the quote is not closed
                if (line[i] == '"') {
                    // A doubled quote must be looked for before the closing one, or the field
                    // would end at its first inner quote.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line[i++];
            }
            // After the closing quote only a comma or the end of the line may follow, so "a"b is
            // refused. Quoted text keeps its outer spaces, while unquoted text is trimmed.
            if (i < line.size() && line[i] != ',') return false;
        } else {
            const qsizetype comma = line.indexOf(',', i);
            const qsizetype end = comma < 0 ? line.size() : comma;
            f = line.sliced(i, end - i).trimmed().toByteArray();
            i = end;
        }
        fields->append(f);
        // A line that ends in a comma does not stop here: the index still stands on the comma, and
        // the next round adds the empty last field.
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

// The index must lie within stops. A stop's own times come first; the search around it starts only
// when it has neither.
int timeOrInterpolated(const QList<TripStop>& stops, qsizetype i, bool arrivalFirst) {
    const TripStop& s = stops[i];
    const int own =
        arrivalFirst ? (s.arrival >= 0 ? s.arrival : s.departure) : (s.departure >= 0 ? s.departure : s.arrival);
    if (own >= 0) return own;
    qsizetype before = i - 1, after = i + 1;
    while (before >= 0 && stops[before].departure < 0 && stops[before].arrival < 0) --before;
    while (after < stops.size() && stops[after].arrival < 0 && stops[after].departure < 0) ++after;
    // With no time in the whole trip the result is 0, midnight. Before the first timed stop the
    // next known time is used, after the last one the previous.
    if (before < 0 && after >= stops.size()) return 0;
    if (before < 0) return stops[after].arrival >= 0 ? stops[after].arrival : stops[after].departure;
    // Measured from leaving the stop before to reaching the stop after, so that standing times
    // there do not count as running time.
    const int from = stops[before].departure >= 0 ? stops[before].departure : stops[before].arrival;
    if (after >= stops.size()) return from;
    const int to = stops[after].arrival >= 0 ? stops[after].arrival : stops[after].departure;
    // Leaving at 07:10:00 (25800) and arriving three stops on at 07:16:00 (26160), the first stop
    // between gets 25800 + 360 * 1 / 3 = 25920, which is 07:12:00. Stops are spaced evenly by
    // their place in the list, not by their row numbers, and fractions of a second are dropped.
    return from + int((qint64(to - from) * (i - before)) / (after - before));
}

}  // namespace

int Trip::leaveTime(qsizetype i) const { return timeOrInterpolated(stops, i, false); }
int Trip::arriveTime(qsizetype i) const { return timeOrInterpolated(stops, i, true); }

QString Trip::label() const {
    const QString t = stops.isEmpty() ? QStringLiteral("--:--") : tripTimeText(leaveTime(0)).left(5);
    return headsign.isEmpty() ? t : t + u' ' + headsign;
}

int parseTripTime(QByteArrayView t) {
    const qsizetype colon = t.indexOf(':');
    // The hour has one or two digits, minutes and seconds exactly two. The length is tested before
    // the second colon is read, which keeps that index within the text.
    if (colon < 1 || colon > 2 || t.size() != colon + 6 || t[colon + 3] != ':') return -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i != colon && i != colon + 3 && (t[i] < '0' || t[i] > '9')) return -1;
    // The digits were checked one by one because toInt() alone would also take a sign or spaces.
    // Hours are not limited to 23: "25:10:00" gives 90600, and "7:05:00" gives 25500.
    const int h = t.first(colon).toInt();
    const int m = t.sliced(colon + 1, 2).toInt(), s = t.sliced(colon + 4, 2).toInt();
    if (m > 59 || s > 59) return -1;
    return h * 3600 + m * 60 + s;
}

QString tripTimeText(int seconds) {
    if (seconds < 0) return QStringLiteral("--:--:--");
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

bool parseTrips(const QByteArray& bytes, QList<Trip>* trips, QString* error, const TripLimits& limits) {
    trips->clear();
    const auto fail = [&](int line, const QString& why) {
        trips->clear();
        *error = QStringLiteral("%1 行目: %2").arg(line).arg(why);
        return false;
    };
    if (bytes.size() > limits.maxFileBytes) return fail(0, QStringLiteral("ファイルが大きすぎます"));
    QByteArrayView rest(bytes);
    // A UTF-8 byte order mark would otherwise stick to the first column name and keep it from
    // being recognised.
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    int lineNo = 0;
    int tripCol = -1, serviceCol = -1, headCol = -1, rowCol = -1, arrCol = -1, depCol = -1;
    QList<QByteArray> f;
    QSet<QString> seen;
    while (!rest.isEmpty()) {
        ++lineNo;
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView line = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > limits.maxLineBytes) return fail(lineNo, QStringLiteral("行が長すぎます"));
        // Blank lines are skipped but counted, so the numbers in the messages match the file.
        if (line.trimmed().isEmpty()) continue;
        if (!splitLine(line, &f)) return fail(lineNo, QStringLiteral("引用符が閉じていません"));
        // tripCol stays negative until the header has been read, so the first line that is not
        // blank is taken as the header. Columns may come in any order and unknown ones are
        // ignored.
        if (tripCol < 0) {  // the header names the columns
            for (qsizetype i = 0; i < f.size(); ++i) {
                const QByteArray& n = f[i];
                int* col = n == "trip_id"          ? &tripCol
                           : n == "service_id"     ? &serviceCol
                           : n == "trip_headsign"  ? &headCol
                           : n == "stop_row"       ? &rowCol
                           : n == "arrival_time"   ? &arrCol
                           : n == "departure_time" ? &depCol
                                                   : nullptr;
                // If a column name appears twice, the first one counts.
                if (col && *col < 0) *col = int(i);
            }
            if (tripCol < 0 || rowCol < 0 || arrCol < 0 || depCol < 0)
                return fail(lineNo,
                            QStringLiteral("見出し行に trip_id, stop_row, arrival_time, departure_time がありません"));
            continue;
        }
        // A short line or an absent optional column reads as empty. For a time this means "not
        // given"; for trip_id or stop_row the line is refused.
        const auto at = [&](int col) { return col >= 0 && col < f.size() ? f[col] : QByteArray(); };
        const QString id = QString::fromUtf8(at(tripCol));
        if (id.isEmpty()) return fail(lineNo, QStringLiteral("trip_id が空です"));
        bool ok = false;
        const int row = at(rowCol).toInt(&ok);
        if (!ok || row < 1 || row > limits.maxStops)
            return fail(lineNo, QStringLiteral("stop_row が 1～%1 ではありません").arg(limits.maxStops));
        TripStop stop{row, -1, -1};
        for (const auto& [col, to] : {std::pair{arrCol, &stop.arrival}, std::pair{depCol, &stop.departure}}) {
            const QByteArray t = at(col);
            if (t.isEmpty()) continue;
            *to = parseTripTime(t);
            if (*to < 0)
                return fail(lineNo, QStringLiteral("時刻 \"%1\" が読めません").arg(QString::fromUtf8(t.left(20))));
        }
        // Only the last trip is compared, so the rows of a trip must stand together: ids A, A, B,
        // A are refused at the fourth row, where A is already in seen. Service and headsign come
        // from the trip's first row.
        if (trips->isEmpty() || trips->last().id != id) {
            if (seen.contains(id)) return fail(lineNo, QStringLiteral("便 %1 の行が続いていません").arg(id));
            seen.insert(id);
            if (trips->size() >= limits.maxTrips) return fail(lineNo, QStringLiteral("便が多すぎます"));
            trips->append({id, QString::fromUtf8(at(serviceCol)), QString::fromUtf8(at(headCol)), {}});
        }
        Trip& trip = trips->last();
        if (trip.stops.size() >= limits.maxStops)
            return fail(lineNo, QStringLiteral("便 %1 の停留所が多すぎます").arg(id));
        // Rows must rise strictly but may leave gaps: 1, 3, 7 is accepted, 1, 3, 3 is not.
        if (!trip.stops.isEmpty() && row <= trip.stops.last().row)
            return fail(lineNo, QStringLiteral("便 %1 の stop_row が増えていません").arg(id));
        trip.stops.append(stop);
    }
    if (tripCol < 0) return fail(lineNo, QStringLiteral("見出し行がありません"));
    // A trip of one stop has nothing to play.
    trips->removeIf([](const Trip& t) { return t.stops.size() < 2; });
    return true;
}

QString tripFilePath(const QString& folder, const QString& routeNo) {
    return DataIo::withTrailingSeparator(folder) + numericRouteText(routeNo) + QStringLiteral("trips.csv");
}

bool loadTrips(const QString& path, QList<Trip>* trips, QString* error, const TripLimits& limits) {
    // Cleared before the test for the file, so that a route without one does not keep the trips of
    // the route before.
    trips->clear();
    if (!QFileInfo::exists(path)) return true;
    QFile file;
    if (!platform::openRegularFile(path, &file, error)) return false;
    if (file.size() > limits.maxFileBytes) {
        *error = QStringLiteral("%1: ファイルが大きすぎます").arg(path);
        return false;
    }
    // One byte more than allowed is asked for: if the file has grown since its size was checked,
    // parseTrips() sees too many bytes and refuses it instead of reading a cut-off table.
    const QByteArray bytes = file.read(limits.maxFileBytes + 1);
    if (!parseTrips(bytes, trips, error, limits)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

qsizetype findTrip(const QList<Trip>& trips, const QString& key) {
    for (qsizetype i = 0; i < trips.size(); ++i)
        if (trips[i].id == key) return i;
    // Up to five characters are taken as hours and minutes: "7:15" becomes "7:15:00", which is
    // 26100. An exact trip id has already won by now, even one that looks like a time.
    const int wanted = parseTripTime((key.size() <= 5 ? key + QStringLiteral(":00") : key).toLatin1());
    if (wanted < 0) return -1;
    qsizetype found = -1;
    for (qsizetype i = 0; i < trips.size(); ++i) {
        if (trips[i].leaveTime(0) != wanted) continue;
        // A second trip leaving at the same time makes the key ambiguous, even if its service or
        // headsign differs.
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

}  // namespace k72
