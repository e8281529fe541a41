// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_source.h"

#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "language.h"
#include "platform/safeopen.h"

namespace hy3::gtfs {
namespace {

using output::text;

// The tables a feed may hold: the entries that tell where an archive keeps its feed.
const char* const kTables[] = {
    "agency.txt",         "stops.txt",           "routes.txt",     "trips.txt",        "stop_times.txt", "calendar.txt",
    "calendar_dates.txt", "fare_attributes.txt", "fare_rules.txt", "translations.txt", "feed_info.txt",  "shapes.txt",
    "frequencies.txt",    "transfers.txt",       "office_jp.txt",  "agency_jp.txt",    "routes_jp.txt"};

// The match is exact and minds case: "Stops.txt" is not taken for a table.
bool isTable(const QString& name) {
    for (const char* t : kTables)
        if (name == QLatin1String(t)) return true;
    return false;
}

// Rounds down to whole MiB, so a bound of 1.5 MiB would be shown as 1.
QString mib(qint64 bytes) { return QString::number(bytes >> 20); }

qint64 tableLimit(const Limits& limits, const QString& table) {
    return table == QLatin1String("stop_times.txt") ? limits.maxStopTimesBytes : limits.maxTableBytes;
}

// Counts the bytes of one table and of all tables together against their bounds.
class Budget {
public:
    // total is shared by all the tables of one source, while the count of this table starts at 0.
    // A table opened a second time therefore adds its bytes to the total again.
    Budget(const Limits& limits, const QString& table, QString where, std::shared_ptr<qint64> total)
        : limits_(limits), max_(tableLimit(limits, table)), where_(std::move(where)), total_(std::move(total)) {}

    // False, with the reason, when n more bytes take the table or the feed past a bound.
    bool take(qint64 n, QString* error) {
        // Both counts grow before either check and never shrink, so once a bound is passed each
        // later call fails too.
        table_ += n;
        *total_ += n;
        if (table_ > max_) {
            *error = text("%1 is larger than %2 MiB: it is not read", "%1 は %2 MiB を超えるため読みません")
                         .arg(where_, mib(max_));
            return false;
        }
        if (*total_ > limits_.maxTotalBytes) {
            *error = text("%1: the feed's tables together are larger than %2 MiB: it is not read",
                          "%1: フィードの表の合計が %2 MiB を超えるため読みません")
                         .arg(where_, mib(limits_.maxTotalBytes));
            return false;
        }
        return true;
    }

private:
    const Limits limits_;
    const qint64 max_;
    const QString where_;
    std::shared_ptr<qint64> total_;
    qint64 table_ = 0;
};

// A device that reads with read, its bytes counted by budget.
std::unique_ptr<TableDevice> device(TableDevice::Read read, Budget budget) {
    // The lambda is mutable because take() changes the budget it holds. std::function may copy its
    // target, but total_ points to the one shared count in every copy.
    auto d = std::make_unique<TableDevice>(
        std::move(read), [budget = std::move(budget)](qint64 n, QString* why) mutable { return budget.take(n, why); });
    // Opened here, so that callers get a device they can read at once.
    d->open(QIODevice::ReadOnly);
    return d;
}

class FolderSource : public Source {
public:
    FolderSource(QString folder, const Limits& limits) : folder_(std::move(folder)), limits_(limits) {}
    bool has(const QString& table) const override { return QFileInfo::exists(QDir(folder_).filePath(table)); }
    std::unique_ptr<TableDevice> table(const QString& table, QString* error) override {
        // Held by shared_ptr because std::function needs a copyable target and QFile cannot be
        // copied. The file closes when the device's reader goes.
        auto file = std::make_shared<QFile>();
        QString why;
        if (!platform::openRegularFile(QDir(folder_).filePath(table), file.get(), &why)) {
            *error = text("cannot read %1: %2", "%1 を読めません: %2").arg(where(table), why);
            return nullptr;
        }
        return device(
            [file](char* data, qint64 max, QString* why) {
                // A negative count is an error and carries a reason; 0 is the end of the file and
                // no failure.
                const qint64 n = file->read(data, max);
                if (n < 0) *why = file->errorString();
                return n;
            },
            Budget(limits_, table, where(table), total_));
    }
    QString where(const QString& table) const override { return QDir(folder_).filePath(table); }

private:
    QString folder_;
    Limits limits_;
    // Lives as long as the source or any device made from it, whichever is last.
    std::shared_ptr<qint64> total_ = std::make_shared<qint64>(0);
};

// Why an entry could not be inflated, in the user's language where libzip's reason is
// one a damaged archive gives.
QString damage(zip_error_t* error) {
    // The common signs of damage get a translated sentence; any other code falls back to libzip's
    // own text.
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_CRC:
            return text("its data is damaged (the CRC check fails)", "データが壊れています (CRC が合いません)");
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return text("its compressed data is damaged", "圧縮されたデータが壊れています");
        case ZIP_ER_EOF:
        case ZIP_ER_INCONS:
            return text("the archive ends or is inconsistent there",
                        "アーカイブがそこで終わっているか、矛盾しています");
        case ZIP_ER_READ:
            return text("the archive cannot be read there", "アーカイブをそこで読めません");
        default:
            return QString::fromUtf8(zip_error_strerror(error));
    }
}

class ZipSource : public Source {
public:
    // Takes over zip: from here on only the destructor releases it.
    ZipSource(zip_t* zip, QString path, const Limits& limits) : zip_(zip), path_(std::move(path)), limits_(limits) {}
    // Discarding closes the archive without writing anything back. Devices from table() read
    // through it, so they are to be used while the source lives.
    ~ZipSource() override { zip_discard(zip_); }

    // Looks at every entry's name: a name that climbs out of the archive (".." or an
    // absolute path) makes the archive refused, and the feed's tables are those at the
    // root or, when the root holds none, those of the one folder that holds any.
    bool index(QString* error) {
        // Checked before any name is looked at, so that an archive with a huge number of entries
        // costs no more than this call.
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        if (count > limits_.maxEntries) {
            *error = text("%1 holds %2 entries, more than %3: it is not read",
                          "%1 には %2 個の項目があり、上限 %3 を超えるため読みません")
                         .arg(path_)
                         .arg(count)
                         .arg(limits_.maxEntries);
            return false;
        }
        QHash<QString, QHash<QString, zip_uint64_t>> byFolder;  // folder ("" the root) -> table -> entry
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (!raw) continue;
            const QString name = QString::fromUtf8(raw);
            // Some archives are packed with backslashes: "feed\stops.txt" has to split into "feed"
            // and "stops.txt" like its slashed form, and "..\x" must not slip past the test below.
            const QString slashed = QString(name).replace(u'\\', u'/');
            const QStringList parts = slashed.split(u'/');
            // Parts are compared whole, so "a..b.txt" passes and "a/../b.txt" does not. The colon
            // test catches drive letters such as "C:/stops.txt". One such name refuses the
            // archive, even where the entry is not a table.
            if (slashed.startsWith(u'/') || parts.contains(QStringLiteral("..")) ||
                (slashed.size() > 1 && slashed[1] == u':')) {
                *error = text("%1: the entry \"%2\" names a place outside the archive: it is not read",
                              "%1: 項目 \"%2\" はアーカイブの外を指す名前のため、読みません")
                             .arg(path_, name);
                return false;
            }
            // "stops.txt" has one part and "feed/stops.txt" two; "a/b/stops.txt" has three and is
            // passed over. A folder's own entry, "feed/", ends in an empty part and is no table.
            if (parts.size() > 2 || !isTable(parts.back())) continue;
            const QString folder = parts.size() == 2 ? parts[0] : QString();
            auto& tables = byFolder[folder];
            // Names are compared after the slashes are evened out, so "feed/stops.txt" and
            // "feed\stops.txt" count as the same table. Choosing one of them silently could read
            // the wrong data.
            if (tables.contains(parts.back())) {
                *error = text("%1 holds %2 twice", "%1 には %2 が二つあります").arg(path_, name);
                return false;
            }
            tables.insert(parts.back(), zip_uint64_t(i));
        }
        // A single table at the root settles it: tables in folders are then ignored, not merged
        // in.
        if (byFolder.contains(QString())) {
            entries_ = byFolder.value(QString());
        } else if (byFolder.size() == 1) {
            // The folder is kept for where(), so that messages name the entry as the archive has
            // it.
            folder_ = byFolder.begin().key();
            entries_ = byFolder.begin().value();
        } else if (byFolder.size() > 1) {
            QStringList folders = byFolder.keys();
            // QHash gives its keys in no fixed order; sorting keeps the message the same from run
            // to run.
            folders.sort();
            *error = text("%1 holds feeds in several folders (%2): unpack the one you mean",
                          "%1 には複数のフォルダー (%2) にフィードがあります: 使うものを取り出してください")
                         .arg(path_, folders.join(QStringLiteral(", ")));
            return false;
        }
        // An archive without any table also ends here: entries_ stays empty and has() answers
        // false for each name.
        return true;
    }

    bool has(const QString& table) const override { return entries_.contains(table); }

    std::unique_ptr<TableDevice> table(const QString& table, QString* error) override {
        const auto it = entries_.constFind(table);
        if (it == entries_.constEnd()) {
            *error = text("%1 is not in the feed", "%1 がフィードにありません").arg(where(table));
            return nullptr;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, *it, 0, &st) != 0) {
            *error = text("cannot read %1: %2", "%1 を読めません: %2").arg(where(table), errorText());
            return nullptr;
        }
        // libzip marks in valid which fields it has filled in, so each one is tested before its
        // value is used.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            *error = text("%1 is encrypted", "%1 は暗号化されています").arg(where(table));
            return nullptr;
        }
        // The declared size is only a first look: the inflated bytes are counted as well.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(tableLimit(limits_, table))) {
            *error = text("%1 is larger than %2 MiB: it is not read", "%1 は %2 MiB を超えるため読みません")
                         .arg(where(table), mib(tableLimit(limits_, table)));
            return nullptr;
        }
        zip_file_t* file = zip_fopen_index(zip_, *it, 0);
        if (!file) {
            *error = text("cannot read %1: %2", "%1 を読めません: %2").arg(where(table), errorText());
            return nullptr;
        }
        // The entry is closed with the device that reads it.
        const std::shared_ptr<zip_file_t> entry(file, zip_fclose);
        // The lambda keeps its own copy of the name and a share of the entry, and needs nothing
        // from this object's members.
        return device(
            [entry, where = where(table)](char* data, qint64 max, QString* why) -> qint64 {
                // libzip compares the checksum when it reaches the end of the entry, so damage can
                // show only after all the data was handed out. A table is known to be whole only
                // once it was read to its end.
                const zip_int64_t n = zip_fread(entry.get(), data, zip_uint64_t(max));
                if (n < 0)
                    *why = text("cannot read %1: %2", "%1 を読めません: %2")
                               .arg(where, damage(zip_file_get_error(entry.get())));
                return n;
            },
            Budget(limits_, table, where(table), total_));
    }

    QString where(const QString& table) const override {
        // Gives "feed.zip: stops.txt" for a table at the root and "feed.zip: tokyo/stops.txt" for
        // one in a folder.
        return QStringLiteral("%1: %2").arg(path_, folder_.isEmpty() ? table : folder_ + u'/' + table);
    }

private:
    // The last error of the archive itself. Errors while reading an entry are kept with the entry,
    // and damage() words those.
    QString errorText() { return QString::fromUtf8(zip_error_strerror(zip_get_error(zip_))); }

    zip_t* zip_;
    QString path_;
    Limits limits_;
    QString folder_;
    // Table name to entry index, without the folder. Filled by index(), which must have succeeded
    // before table() is of use.
    QHash<QString, zip_uint64_t> entries_;
    std::shared_ptr<qint64> total_ = std::make_shared<qint64>(0);
};

}  // namespace

TableDevice::TableDevice(Read read, std::function<bool(qint64, QString*)> take)
    : read_(std::move(read)), take_(std::move(take)) {}

qint64 TableDevice::readData(char* data, qint64 max) {
    // A failure is final: after it no read reaches the source again, so a reader cannot carry on
    // past a gap or a bound.
    if (!failure_.isEmpty()) return -1;
    QString why;
    const qint64 n = read_(data, max, &why);
    // The order matters: a failed read returns a negative count, which must not be taken off the
    // budget. Bytes that pass a bound are already in data, but the caller gets -1 instead of their
    // number.
    if (n < 0 || !take_(n, &why)) {
        failure_ = why;
        setErrorString(why);
        return -1;
    }
    return n;
}

// Counts records, where tableLimit bounds bytes. Tables without a bound of their own, such as
// calendar.txt, share maxRecords.
qint64 Limits::recordLimit(const QString& table) const {
    if (table == QLatin1String("stops.txt")) return maxStops;
    if (table == QLatin1String("routes.txt")) return maxRoutes;
    if (table == QLatin1String("trips.txt")) return maxTrips;
    if (table == QLatin1String("stop_times.txt")) return maxStopTimes;
    if (table == QLatin1String("fare_attributes.txt")) return maxFares;
    if (table == QLatin1String("translations.txt")) return maxTranslations;
    return maxRecords;
}

std::unique_ptr<Source> Source::open(const QString& path, const Limits& limits, QString* error) {
    // No table is looked for yet: a folder without any still gives a source, and the lack shows
    // when has() or table() is asked.
    if (QFileInfo(path).isDir()) return std::make_unique<FolderSource>(path, limits);
    QFile file;
    QString why;
    if (!platform::openRegularFile(path, &file, &why)) {
        *error = text("cannot read %1: %2", "%1 を読めません: %2").arg(path, why);
        return nullptr;
    }
    // libzip takes the descriptor of the file just opened, so that what it reads is the
    // regular file that was looked at.
    const int fd = ::dup(file.handle());
    if (fd < 0) {
        *error = text("cannot read %1", "%1 を読めません").arg(path);
        return nullptr;
    }
    int code = 0;
    // On success the archive owns fd and closes it when discarded. On failure fd is still ours,
    // hence the close below.
    zip_t* zip = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (!zip) {
        ::close(fd);
        if (code == ZIP_ER_NOZIP) {
            *error =
                text("%1 is neither a folder nor a zip archive", "%1 はフォルダーでも zip アーカイブでもありません")
                    .arg(path);
        } else {
            // zip_fdopen leaves only a number, and libzip words an error from a zip_error_t, so
            // one is made for the message and released after it.
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            *error = text("cannot read the zip archive %1: %2", "zip アーカイブ %1 を読めません: %2")
                         .arg(path, QString::fromUtf8(zip_error_strerror(&e)));
            zip_error_fini(&e);
        }
        return nullptr;
    }
    // The source owns zip from here, so a failing index() releases the archive and its descriptor
    // through the destructor.
    auto source = std::make_unique<ZipSource>(zip, path, limits);
    if (!source->index(error)) return nullptr;
    return source;
}

}  // namespace hy3::gtfs
