// SPDX-License-Identifier: GPL-3.0-or-later
// The trips file beside a route: its times, the trips it holds, and the files it refuses.
#include <gtest/gtest.h>

#include "operation/TripTable.h"
#include "testsupport.h"

namespace {

using k72::Trip;

// Eleven columns. In the short lines below, eight commas after the trip_id lead to stop_row, the
// ninth column.
const QByteArray kHeader =
    "trip_id,service_id,days,start_date,end_date,dates_added,dates_removed,trip_headsign,stop_row,arrival_time,"
    "departure_time\n";

TEST(TripTable, ReadsTripsWithTimesPastMidnightAndQuotedFields) {
    // The input mixes a byte order mark, CRLF and LF line ends, a comma inside quotes, doubled
    // quotes, hours of one digit and hours past 24. Trip c has one stop and is dropped without an
    // error, so two of three trips remain.
    const QByteArray file = "\xEF\xBB\xBF" + kHeader +
                            "a,W,1111100,20260101,20261231,,,\"工大, 正門\",1,,23:50:00\r\n"
                            "a,W,1111100,20260101,20261231,,,\"工大, 正門\",2,24:05:30,24:06:00\r\n"
                            "\"b \"\"2\"\"\",H,0000011,,,20260105 20260106,,駅,3,6:05:00,6:05:00\n"
                            "\"b \"\"2\"\"\",H,0000011,,,20260105 20260106,,駅,5,6:20:00,\n"
                            "c,,,,,,,one stop,1,,07:00:00\n";
    QList<Trip> trips;
    QString error;
    ASSERT_TRUE(k72::parseTrips(file, &trips, &error)) << error.toStdString();
    ASSERT_EQ(trips.size(), 2) << "a trip of one stop has nothing to play";
    EXPECT_EQ(trips[0].headsign, QStringLiteral("工大, 正門"));
    // -1 stands for an empty time field; 0 would be midnight.
    EXPECT_EQ(trips[0].stops[0].arrival, -1);
    // Times count on past midnight instead of starting again: 24:05:30 is 86730 s, which keeps it
    // later than the 23:50:00 before it.
    EXPECT_EQ(trips[0].stops[1].arrival, 24 * 3600 + 5 * 60 + 30);
    EXPECT_EQ(trips[0].label(), QStringLiteral("23:50 工大, 正門"));
    EXPECT_EQ(trips[1].id, QStringLiteral("b \"2\""));
    EXPECT_EQ(trips[1].serviceId, QStringLiteral("H"));
    EXPECT_EQ(trips[1].stops[1].row, 5);
    EXPECT_EQ(trips[1].leaveTime(1), 6 * 3600 + 20 * 60) << "no departure: the arrival";
    EXPECT_EQ(k72::tripTimeText(trips[0].stops[1].arrival), QStringLiteral("24:05:30"));
}

TEST(TripTable, StopsWithoutTimesAreTimedBetweenTheirNeighbours) {
    Trip t;
    // Each stop is {row, arrival, departure}. The gap from the departure at 100 to the arrival at
    // 400 is split into three equal legs of 100, giving 200 and 300. It ends at the arrival, not
    // at the departure at 410.
    t.stops = {{1, -1, 100}, {2, -1, -1}, {3, -1, -1}, {4, 400, 410}};
    EXPECT_EQ(t.leaveTime(1), 200);
    EXPECT_EQ(t.leaveTime(2), 300);
    EXPECT_EQ(t.arriveTime(3), 400);
    EXPECT_EQ(t.leaveTime(3), 410);
}

TEST(TripTable, RefusesFilesThatDepartFromTheFormat) {
    // Small limits let short inputs exceed them: row 4 against 3 stops, three trips against 2,
    // over 300 bytes against 200. The line limit still leaves room for the header.
    k72::TripLimits small;
    small.maxTrips = 2;
    small.maxStops = 3;
    small.maxLineBytes = 200;
    // A valid line, put before most of the bad ones so that the fault lies in what follows it. The
    // "go back" case repeats row 1, so an equal row is refused as well as a lower one.
    const QByteArray ok = "x,,,,,,,,1,07:00:00,07:00:00\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no header", ok},
        {"a header without stop_row", "trip_id,arrival_time,departure_time\n" + ok},
        {"a row beyond the fare file's rows", kHeader + ok + "x,,,,,,,,4,07:01:00,07:01:00\n"},
        {"rows that go back", kHeader + ok + "x,,,,,,,,1,07:01:00,07:01:00\n"},
        {"a time that is none", kHeader + ok + "x,,,,,,,,2,07:61:00,\n"},
        {"a trip whose lines are apart",
         kHeader + ok + "x,,,,,,,,2,,07:01:00\ny,,,,,,,,1,,08:00:00\ny,,,,,,,,2,,08:01:00\nx,,,,,,,,3,,07:02:00\n"},
        {"too many trips", kHeader + ok +
                               "x,,,,,,,,2,,07:01:00\ny,,,,,,,,1,,08:00:00\ny,,,,,,,,2,,08:01:00\n"
                               "z,,,,,,,,1,,09:00:00\nz,,,,,,,,2,,09:01:00\n"},
        {"a line too long", kHeader + "x," + QByteArray(300, 'a') + ",,,,,,,1,,07:00:00\n"},
        {"a quote not closed", kHeader + "\"x,,,,,,,,1,,07:00:00\n"},
        {"an empty trip_id", kHeader + ",,,,,,,,1,,07:00:00\n,,,,,,,,2,,07:01:00\n"},
    };
    for (const auto& c : cases) {
        QList<Trip> trips;
        QString error;
        EXPECT_FALSE(k72::parseTrips(c.bytes, &trips, &error, small)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // A refusal leaves no partial result, even when valid lines came before the bad one.
        EXPECT_TRUE(trips.isEmpty()) << c.name;
    }
}

TEST(TripTable, FindsATripByIdOrByItsOneFirstDeparture) {
    // The first trip's id looks like a time but it leaves at 08:00, while trip b leaves at 07:15.
    // Looking up "07:15" must give the first, because ids are matched before departures.
    QList<Trip> trips(3);
    trips[0] = {"07:15", {}, {}, {{1, -1, 8 * 3600}, {2, 8 * 3600 + 60, -1}}};
    trips[1] = {"b", {}, {}, {{1, -1, 7 * 3600 + 15 * 60}, {2, -1, 7 * 3600 + 20 * 60}}};
    trips[2] = {"c", {}, {}, {{1, -1, 9 * 3600}, {2, -1, 9 * 3600 + 60}}};
    EXPECT_EQ(k72::findTrip(trips, "07:15"), 0) << "a trip_id first";
    EXPECT_EQ(k72::findTrip(trips, "09:00"), 2);
    EXPECT_EQ(k72::findTrip(trips, "09:00:00"), 2);
    EXPECT_EQ(k72::findTrip(trips, "b"), 1);
    EXPECT_EQ(k72::findTrip(trips, "10:00"), -1);
    // Trips b and c now both leave at 09:00. An ambiguous time finds nothing rather than the first
    // match.
    trips[1].stops[0].departure = 9 * 3600;
    EXPECT_EQ(k72::findTrip(trips, "09:00"), -1) << "two trips leave then";
}

// Leading zeros of the route are dropped, so "0012" and "12" lead to the same 12trips.csv. The
// first load finds no file and succeeds with an empty list; once the file holds garbage, loading
// fails with an error that names it.
TEST(TripTable, AMissingFileIsNoTimetableAndADamagedOneAnError) {
    testsupport::TempDir dir;
    QList<Trip> trips;
    QString error;
    EXPECT_TRUE(k72::loadTrips(k72::tripFilePath(dir.path(), "0012"), &trips, &error));
    EXPECT_TRUE(trips.isEmpty());
    EXPECT_EQ(k72::tripFilePath(dir.path(), "0012"), dir.path() + "/12trips.csv");
    dir.write("12trips.csv", "garbage\n");
    EXPECT_FALSE(k72::loadTrips(k72::tripFilePath(dir.path(), "12"), &trips, &error));
    EXPECT_TRUE(error.contains("12trips.csv"));
}

}  // namespace
