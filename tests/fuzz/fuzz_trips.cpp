// SPDX-License-Identifier: GPL-3.0-or-later
// The trips file beside a route (NOtrips.csv) on any bytes: an accepted file gives
// trips of two stops or more with rows that rise within the fare file's, and every
// stop a time to leave and to arrive; a refused one gives no trips and a reason.
#include "fuzzsupport.h"
#include "operation/TripTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<k72::Trip> trips;
    QString error;
    if (!k72::parseTrips(bytes, &trips, &error)) {
        FUZZ_CHECK(trips.isEmpty() && !error.isEmpty());
        return 0;
    }
    const k72::TripLimits limits;
    FUZZ_CHECK(trips.size() <= limits.maxTrips);
    for (const k72::Trip& t : trips) {
        FUZZ_CHECK(t.stops.size() >= 2 && t.stops.size() <= limits.maxStops && !t.id.isEmpty());
        for (qsizetype i = 0; i < t.stops.size(); ++i) {
            FUZZ_CHECK(t.stops[i].row >= 1 && t.stops[i].row <= limits.maxStops);
            FUZZ_CHECK(i == 0 || t.stops[i].row > t.stops[i - 1].row);
            FUZZ_CHECK(t.leaveTime(i) >= 0 && t.leaveTime(i) < 100 * 3600);
            FUZZ_CHECK(t.arriveTime(i) >= 0 && t.arriveTime(i) < 100 * 3600);
        }
        const qsizetype found = k72::findTrip(trips, t.label().left(5));
        FUZZ_CHECK(found >= -1 && found < trips.size());
    }
    return 0;
}
