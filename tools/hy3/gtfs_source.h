// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a GTFS feed's tables come from: a folder of .txt files, or a zip archive holding
// them at its root or inside one folder. Every table is read as a stream of bytes with
// bounds on its size and on the bytes of all tables together, so that a damaged or hostile
// archive (a zip bomb, a size field that lies) is refused without being inflated whole.
// Nothing is ever extracted or written: the archive's entry names only name tables.
#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace hy3::gtfs {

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

// A table's bytes, read in order as a device (sequential, read only), counted against the
// bounds as they are read.
class TableDevice : public QIODevice {
public:
    // read: up to max bytes into data; 0 at the end, -1 on failure with the reason in *why.
    using Read = std::function<qint64(char* data, qint64 max, QString* why)>;
    TableDevice(Read read, std::function<bool(qint64 n, QString* why)> take);
    bool isSequential() const override { return true; }
    // Why reading stopped before the end; empty when it did not.
    const QString& failure() const { return failure_; }

protected:
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Read read_;
    std::function<bool(qint64, QString*)> take_;
    QString failure_;
};

class Source {
public:
    virtual ~Source() = default;
    // A folder, or a regular file that is a zip archive. Null with the reason in *error.
    static std::unique_ptr<Source> open(const QString& path, const Limits& limits, QString* error);

    // Whether the feed holds the table ("stops.txt").
    virtual bool has(const QString& table) const = 0;
    // The table's bytes; null with the reason in *error.
    virtual std::unique_ptr<TableDevice> table(const QString& table, QString* error) = 0;
    // How messages name the table: "feed/stops.txt", "feed.zip: stops.txt".
    virtual QString where(const QString& table) const = 0;
};

}  // namespace hy3::gtfs
