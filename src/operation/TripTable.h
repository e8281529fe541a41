// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trips of a route, read from "<route>trips.csv" beside its fare file (written by
// hy3 gtfs): per trip its stops' rows with their arrival and departure times. The file is
// outside input: its size, its lines, the trips and the stops of a trip are bounded, and
// a file that departs from the format is refused as a whole with the reason.
#include <QByteArray>
#include <QList>
#include <QString>

namespace k72 {

struct TripStop {
    int row = 0;         // 1-based row of the fare file
    int arrival = -1;    // seconds after the service day's midnight, -1 when not given
    int departure = -1;  // past 24:00 for a trip that runs into the night
};

struct Trip {
    QString id;
    QString serviceId;
    QString headsign;
    QList<TripStop> stops;  // in running order, at least two (a trip of one stop is left out)

    // The stop's time for leaving it: its departure, else its arrival, else the time
    // between the nearest stops around it with one, in proportion to the stops between.
    int leaveTime(qsizetype i) const;
    // The time of coming to the stop: its arrival, else as leaveTime.
    int arriveTime(qsizetype i) const;
    // "07:15 工大行": the first departure and the headsign, as the trip is chosen.
    QString label() const;
};

struct TripLimits {
    qint64 maxFileBytes = qint64(16) << 20;
    qsizetype maxLineBytes = 64 * 1024;
    int maxTrips = 5000;
    int maxStops = 301;  // a fare file's rows
};

// "12:05:00" -> 43500; up to 99 hours. -1 when the text is no time.
int parseTripTime(QByteArrayView text);
// 43500 -> "12:05:00"; past 24:00 as written in the feed ("25:10:00").
QString tripTimeText(int seconds);

// Reads the file's bytes. False with the reason in *error (a line number in it).
bool parseTrips(const QByteArray& bytes, QList<Trip>* trips, QString* error, const TripLimits& limits = {});

// The trips file of a route: folder + "/" (when needed) + numeric route text + "trips.csv".
QString tripFilePath(const QString& folder, const QString& routeNo);
// Reads the file. A missing file gives no trips and no error (the route has no
// timetable); an unreadable or damaged one false with the reason.
bool loadTrips(const QString& path, QList<Trip>* trips, QString* error, const TripLimits& limits = {});

// The trip with this trip_id, else the one trip whose first departure is this "HH:MM"
// or "HH:MM:SS", else -1 (also when several trips leave at that time).
qsizetype findTrip(const QList<Trip>& trips, const QString& key);

}  // namespace k72
