#pragma once
// Where a GTFS feed's tables come from: a folder of .txt files, or a zip archive holding
// them at its root or inside one folder. Every table is read as a stream of bytes with
// bounds on its size and on the bytes of all tables together, so that a damaged or hostile
// archive (a zip bomb, a size field that lies) is refused without being inflated whole.
// Nothing is ever extracted or written: the archive's entry names only name tables.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace gtfs {

struct Limits {
    qint64 maxTableBytes = qint64(64) << 20;       // one table, as inflated
    qint64 maxStopTimesBytes = qint64(256) << 20;  // stop_times.txt, by far the largest
    qint64 maxTotalBytes = qint64(1) << 30;        // all tables read from one feed
    int maxEntries = 10000;                        // entries of a zip archive
    qint64 maxRecordBytes = 64 * 1024;             // one record (line) of a table
    int maxFields = 256;                           // fields of one record
    // Records of one table: what is kept of them is bounded too, since a real feed's rows
    // are far longer than the shortest the byte bounds let through. Ten times a large
    // operator's feed stays well within them.
    qint64 maxRecords = 1000000;  // fare_rules.txt and any other table
    qint64 maxStops = 200000, maxRoutes = 100000, maxTrips = 500000, maxStopTimes = 5000000, maxFares = 100000,
           maxTranslations = 300000;
    // The bound on records of the table ("stops.txt").
    qint64 recordLimit(const QString& table) const;
};

// A table's bytes, in order.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to max bytes into data; 0 at the end, -1 on failure (errorString() says why).
    virtual qint64 read(char* data, qint64 max) = 0;
    virtual QString errorString() const = 0;
};

class Source {
public:
    virtual ~Source() = default;
    // A folder, or a regular file that is a zip archive. Null with the reason in *error.
    static std::unique_ptr<Source> open(const QString& path, const Limits& limits, QString* error);

    // Whether the feed holds the table ("stops.txt").
    virtual bool has(const QString& table) const = 0;
    // The table's bytes; null with the reason in *error.
    virtual std::unique_ptr<ByteStream> table(const QString& table, QString* error) = 0;
    // How messages name the table: "feed/stops.txt", "feed.zip: stops.txt".
    virtual QString where(const QString& table) const = 0;
};

}  // namespace gtfs
