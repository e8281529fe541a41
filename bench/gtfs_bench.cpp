// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 gtfs on large feeds made here: 5,000 stops, 3,000 trips and 200,000 stop times on
// 100 routes, as a folder and as a zip archive, listed and its largest route made; a feed
// of ten times a large operator's size with one fare zone per stop, made whole with --all;
// and the worst feeds within the bounds on records (every routes.txt row one route given
// again; every trip its own pattern; every table at its bound), listed or a route made. Each run
// is the hy3 program itself, timed from its start to its end, with the peak resident memory
// of its process.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "bench_support.h"

namespace {

constexpr int kStops = 5000, kRoutes = 100, kTripsPerRoute = 30, kRouteStops = 67;
constexpr int kStopsPerZone = 3;
constexpr const char* kMeasure = "--measure";

// The feed's tables. Route r runs over kRouteStops stops of its own stretch of the 5,000,
// every third a new fare zone; two in three of its trips run the whole route, the others
// one stop short: 2,000 × 67 + 1,000 × 66 = 200,000 stop times.
QMap<QString, QByteArray> bigFeed() {
    QMap<QString, QByteArray> t;
    QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n";
    QByteArray translations = "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n";
    for (int s = 0; s < kStops; ++s) {
        const QByteArray id = QByteArray::number(s);
        stops += "S" + id + ",停留所" + id + "番,35.0,139.0,Z" + QByteArray::number(s / kStopsPerZone) + "\n";
        translations += "stops,stop_name,ja-Hrkt,ていりゅうじょ" + id + "ばん,S" + id + ",,\n";
    }
    QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    QByteArray trips = "route_id,service_id,trip_id,trip_headsign,direction_id\n";
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    QByteArray fares = "fare_id,price,currency_type,payment_method,transfers\n";
    for (int z = 0; z <= kRouteStops / kStopsPerZone + 1; ++z)
        fares += "F" + QByteArray::number(z) + "," + QByteArray::number(150 + 40 * z) + ",JPY,0,0\n";
    for (int r = 0; r < kRoutes; ++r) {
        const QByteArray rid = QByteArray::number(r + 1);
        routes += "R" + rid + ",A," + rid + ",路線" + rid + ",3\n";
        const int first = (r * 49) % (kStops - kRouteStops);
        const int firstZone = first / kStopsPerZone, lastZone = (first + kRouteStops - 1) / kStopsPerZone;
        for (int a = firstZone; a <= lastZone; ++a)
            for (int b = firstZone; b <= lastZone; ++b)
                rules += "F" + QByteArray::number(std::abs(a - b)) + ",R" + rid + ",Z" + QByteArray::number(a) + ",Z" +
                         QByteArray::number(b) + ",\n";
        for (int k = 0; k < kTripsPerRoute; ++k) {
            const QByteArray tid = "T" + rid + "_" + QByteArray::number(k);
            const int direction = k % 2;
            trips += "R" + rid + ",W," + tid + ",," + QByteArray::number(direction) + "\n";
            const int count = k % 3 == 2 ? kRouteStops - 1 : kRouteStops;
            for (int i = 0; i < count; ++i) {
                const int stop = direction == 0 ? first + i : first + kRouteStops - 1 - i;
                const int minutes = 6 * 60 + k * 20 + i * 2;
                const QByteArray time = QByteArray::number(minutes / 60).rightJustified(2, '0') + ":" +
                                        QByteArray::number(minutes % 60).rightJustified(2, '0') + ":00";
                times += tid + "," + time + "," + time + ",S" + QByteArray::number(stop) + "," +
                         QByteArray::number(i + 1) + ",0,0\n";
            }
        }
    }
    t["stops.txt"] = stops;
    t["routes.txt"] = routes;
    t["trips.txt"] = trips;
    t["stop_times.txt"] = times;
    t["fare_attributes.txt"] = fares;
    t["fare_rules.txt"] = rules;
    t["translations.txt"] = translations;
    t["agency.txt"] =
        "agency_id,agency_name,agency_url,agency_timezone\nA,試験交通,https://example.invalid/,Asia/Tokyo\n";
    return t;
}

// Ten times a large operator's feed: 740 routes of 42 stops, every stop its own fare zone,
// a rule of the route for every stop pair (861 a route, 637,140 in all), six or seven
// trips a route (202,020 stop times).
constexpr int kWideRoutes = 740, kWideStops = 42;

QMap<QString, QByteArray> wideFeed() {
    QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n";
    QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    QByteArray trips = "route_id,service_id,trip_id,direction_id\n";
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    QByteArray fares = "fare_id,price,currency_type,payment_method,transfers\n";
    for (int band = 0; band < kWideStops; ++band)
        fares += "k_" + QByteArray::number(170 + 30 * band) + "," + QByteArray::number(170 + 30 * band) + ",JPY,0,0\n";
    for (int r = 0; r < kWideRoutes; ++r) {
        const QByteArray rid = QByteArray::number(100000 + r);
        routes += rid + ",A,," + "路線" + rid + ",3\n";
        for (int i = 0; i < kWideStops; ++i) {
            const QByteArray sid = rid + "_" + QByteArray::number(i);
            stops += sid + ",停留所" + sid + ",43.0,141.0," + sid + "_Z\n";
            for (int j = i + 1; j < kWideStops; ++j)
                rules += "k_" + QByteArray::number(170 + 30 * ((j - i) / 3)) + "," + rid + "," + sid + "_Z," + rid +
                         "_" + QByteArray::number(j) + "_Z,\n";
        }
        const int tripCount = r % 2 ? 7 : 6;
        for (int k = 0; k < tripCount; ++k) {
            const QByteArray tid = rid + "_" + QByteArray::number(k);
            trips += rid + ",W," + tid + ",0\n";
            for (int i = 0; i < kWideStops; ++i)
                times += tid + ",07:00:00,07:00:00," + rid + "_" + QByteArray::number(i) + "," +
                         QByteArray::number(i + 1) + ",0,0\n";
        }
    }
    return {{"stops.txt", stops},
            {"routes.txt", routes},
            {"trips.txt", trips},
            {"stop_times.txt", times},
            {"fare_rules.txt", rules},
            {"fare_attributes.txt", fares},
            {"agency.txt",
             "agency_id,agency_name,agency_url,agency_timezone\nA,試験交通,https://example.invalid/,"
             "Asia/Tokyo\n"}};
}

// hy3 gtfs's bounds on records: routes, trips, stop times, stops, fares, fare rules, readings.
constexpr int kMaxRoutes = 100000, kMaxTrips = 500000, kMaxStops = 200000, kMaxFares = 100000, kMaxRules = 1000000,
              kMaxTranslations = 300000;
constexpr int kCallsPerTrip = 10;  // 5,000,000 stop times, their bound

// routes.txt at its bound, all rows but the first the same route again, in rows of three bytes.
QMap<QString, QByteArray> repeatedRoutesFeed() {
    QByteArray routes = "route_id\n";
    routes.reserve(3 * kMaxRoutes + 16);
    for (int i = 0; i < kMaxRoutes; ++i) routes += "r,\n";
    return {{"stops.txt", "stop_id,stop_name\na,A\nb,B\n"},
            {"routes.txt", routes},
            {"trips.txt", "route_id,trip_id\nr,t\n"},
            {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt,a,1\nt,b,2\n"}};
}

// Trips at their bound, each calling at its own ten of 1,000 stops: each trip a pattern.
QMap<QString, QByteArray> manyPatternsFeed() {
    QByteArray stops = "stop_id,stop_name\n", trips = "route_id,trip_id\n", times = "trip_id,stop_id,stop_sequence\n";
    for (int s = 0; s < 1000; ++s) stops += QByteArray::number(s) + ",S\n";
    trips.reserve(8 << 20);
    times.reserve(120 << 20);
    for (int t = 0; t < kMaxTrips; ++t) {
        const QByteArray tid = QByteArray::number(t);
        trips += "r," + tid + "\n";
        // Trip t's stops: the digits of t in base 1000 and fixed ones, different for every t.
        const int stopsOf[kCallsPerTrip] = {t % 1000, t / 1000, 0, 1, 2, 3, 4, 5, 6, 7};
        for (int i = 0; i < kCallsPerTrip; ++i)
            times += tid + "," + QByteArray::number(stopsOf[i]) + "," + QByteArray::number(i) + "\n";
    }
    return {{"stops.txt", stops}, {"routes.txt", "route_id\nr\n"}, {"trips.txt", trips}, {"stop_times.txt", times}};
}

// Every table at its bound on records, the trips and stop times those of manyPatternsFeed.
QMap<QString, QByteArray> fullFeed() {
    QMap<QString, QByteArray> t = manyPatternsFeed();
    QByteArray stops = "stop_id,stop_name,zone_id\n", routes = "route_id,route_short_name\nr,1\n",
               fares = "fare_id,price\n", rules = "fare_id,origin_id,destination_id\n",
               translations = "trans_id,lang,translation\n";
    for (QByteArray* b : {&stops, &fares, &rules, &translations}) b->reserve(32 << 20);
    for (int i = 0; i < kMaxRules; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i < kMaxStops) stops += n + ",停" + n + ",Z" + n + "\n";
        if (i > 0 && i < kMaxRoutes) routes += "q" + n + "," + n + "\n";
        if (i < kMaxFares) fares += "F" + n + ",150\n";
        rules += "F" + QByteArray::number(i % kMaxFares) + ",Z" + n + ",Z" + QByteArray::number(i + 1) + "\n";
        if (i < kMaxTranslations) translations += "停" + n + ",ja-Hrkt,てい\n";
    }
    t["stops.txt"] = stops;
    t["routes.txt"] = routes;
    t["fare_attributes.txt"] = fares;
    t["fare_rules.txt"] = rules;
    t["translations.txt"] = translations;
    return t;
}

QString writeFolder(const QTemporaryDir& dir, const QString& name, const QMap<QString, QByteArray>& tables) {
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile f(QDir(folder).filePath(it.key()));
        if (f.open(QIODevice::WriteOnly)) f.write(it.value());
    }
    return folder;
}

struct Feeds {
    QTemporaryDir dir;
    QString folder, zip;
    Feeds() {
        const QMap<QString, QByteArray> tables = bigFeed();
        folder = dir.filePath("feed");
        zip = dir.filePath("feed.zip");
        QDir().mkpath(folder);
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            QFile f(QDir(folder).filePath(it.key()));
            if (f.open(QIODevice::WriteOnly)) f.write(it.value());
            if (z)
                zip_file_add(z, it.key().toUtf8().constData(),
                             zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0), 0);
        }
        if (z) zip_close(z);
    }
};

const Feeds& feeds() {
    static const Feeds f;
    return f;
}

// Runs hy3 gtfs through this program's measuring child; false when it did not end with
// a status allowed (0 unless given).
bool measure(const QStringList& args, double* ms, double* peakMb, double* cpuMs, int allowed = 0) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            QStringList{kMeasure, QStringLiteral(K72_BINARY_DIR "/hy3"), QStringLiteral("gtfs")} + args);
    if (!p.waitForFinished(120000)) return false;
    int status = -1;
    long kb = 0;
    if (sscanf(p.readAllStandardOutput().constData(), "status=%d ms=%lf kb=%ld cpu=%lf", &status, ms, &kb, cpuMs) != 4)
        return false;
    *peakMb = double(kb) / 1024.0;
    return status == 0 || status == allowed;
}

void run(benchmark::State& state, const QStringList& args, int allowed = 0) {
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        double ms = 0, mb = 0, cpuMs = 0;
        if (!measure(args, &ms, &mb, &cpuMs, allowed)) {
            state.SkipWithError("hy3 gtfs failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        peak = std::max(peak, mb);
        cpu += cpuMs;
    }
    state.counters["peak_mb"] = peak;
    // The processor time of the program, user and system: steadier than the wall time on a
    // busy machine.
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_GtfsListFolder(benchmark::State& state) { run(state, {feeds().folder, "--list"}); }
void BM_GtfsListZip(benchmark::State& state) { run(state, {feeds().zip, "--list"}); }
// Every route is as long as the largest: route 1 stands for it.
void BM_GtfsImportFolder(benchmark::State& state) {
    run(state, {feeds().folder, "--route", "1", "--out", feeds().dir.path()});
}
void BM_GtfsImportZip(benchmark::State& state) {
    run(state, {feeds().zip, "--route", "1", "--out", feeds().dir.path()});
}

// A separate output folder for each run, as a data maker would start.
void BM_GtfsAllTenfold(benchmark::State& state) {
    static const QTemporaryDir dir;
    static const QString feed = writeFolder(dir, "wide", wideFeed());
    static int runs = 0;
    const QString out = dir.filePath(QStringLiteral("out%1").arg(++runs));
    QDir().mkpath(out);
    run(state, {feed, "--all", "--out", out});
}
// Warnings, which the feeds are made of: exit status 1.
void BM_GtfsListRepeatedRoutes(benchmark::State& state) {
    static const QTemporaryDir dir;
    static const QString feed = writeFolder(dir, "routes", repeatedRoutesFeed());
    run(state, {feed, "--list"}, 1);
}
void BM_GtfsListManyPatterns(benchmark::State& state) {
    static const QTemporaryDir dir;
    static const QString feed = writeFolder(dir, "patterns", manyPatternsFeed());
    run(state, {feed, "--list"}, 1);
}
// Its most common pattern made a route.
void BM_GtfsImportFullFeed(benchmark::State& state) {
    static const QTemporaryDir dir;
    static const QString feed = writeFolder(dir, "full", fullFeed());
    run(state, {feed, "--route", "r", "--out", dir.path()}, 1);
}

BENCHMARK(BM_GtfsAllTenfold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsListRepeatedRoutes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsListManyPatterns)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsImportFullFeed)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsListFolder)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsListZip)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsImportFolder)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GtfsImportZip)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The measuring child, started before the QApplication while this process is still small:
// it forks and runs the program named, its output discarded, and prints the program's wall
// time and peak resident memory. A fork of a small process keeps the figure the program's own.
bool k72BenchChildMain(int argc, char** argv) {
    if (argc < 3 || strcmp(argv[1], kMeasure) != 0) return false;
    const double start = bench::clockMs(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return true;
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    printf("status=%d ms=%.3f kb=%ld cpu=%.3f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
           bench::clockMs(CLOCK_MONOTONIC) - start, usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime));
    fflush(stdout);
    return true;
}

K72_BENCHMARK_MAIN();
