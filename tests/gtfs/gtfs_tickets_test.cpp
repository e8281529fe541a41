// SPDX-License-Identifier: GPL-3.0-or-later
// Ticket numbers of long routes made by hy3 gtfs, checked against the fare rules the test
// wrote: for every stop pair i <= j, the cell of stop i's ticket number in the row of stop
// j is the fare the rules give from i to j (the marker -1 where nobody boards at i).
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <set>

#include "gtfsfeeds.h"
#include "operation/DataIo.h"
#include "testsupport.h"

using namespace gtfstest;

namespace {

struct Line {
    int stops;
    std::function<int(int)> zoneOf;        // stop -> zone
    std::function<int(int, int)> priceOf;  // zones -> price, -1: no rule
    std::set<int> noPickup;                // stops where nobody boards
};

// The feed of one route of one trip over the line: every zone pair a rule priceOf gives.
Tables lineFeed(const Line& l) {
    QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence,pickup_type\n";
    int zones = 0;
    for (int i = 0; i < l.stops; ++i) {
        const QByteArray n = QByteArray::number(i);
        stops += "S" + n + ",停" + n + ",Z" + QByteArray::number(l.zoneOf(i)) + "\n";
        times += "t,S" + n + "," + n + "," + (l.noPickup.count(i) ? "1" : "0") + "\n";
        zones = std::max(zones, l.zoneOf(i) + 1);
    }
    QByteArray rules = "fare_id,origin_id,destination_id\n", fares = "fare_id,price\n";
    std::set<int> prices;
    for (int a = 0; a < zones; ++a)
        for (int b = 0; b < zones; ++b) {
            const int price = l.priceOf(a, b);
            if (price < 0) continue;
            rules +=
                "P" + QByteArray::number(price) + ",Z" + QByteArray::number(a) + ",Z" + QByteArray::number(b) + "\n";
            if (prices.insert(price).second)
                fares += "P" + QByteArray::number(price) + "," + QByteArray::number(price) + "\n";
        }
    return {{"stops.txt", stops},
            {"stop_times.txt", times},
            {"routes.txt", "route_id,route_short_name\nL,5\n"},
            {"trips.txt", "route_id,trip_id\nL,t\n"},
            {"fare_attributes.txt", fares},
            {"fare_rules.txt", rules}};
}

int band(int zone) { return zone / 3; }

// A one-zone-per-stop line: no rule takes a zone to itself; the fare grows with each band
// of three stops, so the stops of a band give the same fare to every later stop.
int byBand(int a, int b) { return a == b ? -1 : 170 + 30 * std::abs(band(a) - band(b)); }

}  // namespace

TEST(GtfsTickets, StopsShareATicketNumberOnlyWhereNoFareIsLost) {
    const struct {
        const char* what;
        Line line;
        int tickets;  // counted by hand from the fares
    } cases[] = {
        {"77 stops of one zone each: one number per band of three", {77, [](int i) { return i; }, byBand, {}}, 26},
        {"a stop without boarding has a number of its own, two in a row share one",
         {77, [](int i) { return i; }, byBand, {4, 10, 11}},
         29},
        {"a stop whose fare to itself differs does not share with the one before",
         {77, [](int i) { return i; }, [](int a, int b) { return a == 4 && b == 4 ? 100 : byBand(a, b); }, {}},
         27},
        {"runs of one zone stay as they are where they fit",
         {60, [](int i) { return i / 2; }, [](int, int) { return 100; }, {}},
         30},
        {"fifty stops: one number each", {50, [](int i) { return i; }, [](int, int) { return 100; }, {}}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        writeFolder(dir.path() + "/f", lineFeed(c.line));
        const ToolRun r = runGtfs({dir.path() + "/f", "--route", "L", "--out", dir.path()});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const DataIo::ReadResult read = DataIo::ReadFareFile(dir.path(), "5", 1);
        ASSERT_EQ(read.records.size(), c.line.stops);
        int last = 0;
        for (const hy3::Record& rec : read.records) {
            ASSERT_TRUE(rec.ticketNo == last || rec.ticketNo == last + 1) << "numbers run on from 1";
            last = rec.ticketNo;
        }
        EXPECT_EQ(last, c.tickets);
        for (int j = 0; j < c.line.stops; ++j) {
            const hy3::Record& row = read.records[size_t(j)];
            for (int i = 0; i <= j; ++i) {
                const int ticket = read.records[size_t(i)].ticketNo;
                const int rule = c.line.priceOf(c.line.zoneOf(i), c.line.zoneOf(j));
                if (i == j && rule < 0) continue;  // a stop to itself without a rule is no trip
                const int expected = c.line.noPickup.count(i) ? -1 : std::max(rule, 0);
                ASSERT_EQ(row.cols[size_t(ticket - 1)], expected) << "from stop " << i << " to stop " << j;
            }
            for (int k = row.ticketNo; k < 50; ++k)
                ASSERT_EQ(row.cols[size_t(k)], 0) << "row " << j << " cell " << k + 1;
        }
    }
}
