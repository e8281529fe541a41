// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfsfeeds.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstring>

namespace gtfstest {

// Each call builds new tables, which a test may change freely. Many tests expect line numbers
// counted from these rows, so add rows at the end of a table: one put in the middle shifts all
// that follow.
Tables smallFeed(bool secondEdition) {
    Tables t;
    // A byte-order mark, CR LF, and a quoted name with a comma.
    t["stops.txt"] =
        "\xEF\xBB\xBFstop_id,stop_name,zone_id\r\n"
        "A,駅前,Z1\r\n"
        "B,\"本町, 一丁目\",Z1\r\n"
        "C,市役所,Z2\r\n"
        "D,病院,Z2\r\n"
        "E,車庫,Z3\r\n";
    // R1 has a number for a short name and can be made into a fare file; R2 has a word and can
    // only be listed.
    t["routes.txt"] =
        "route_id,route_short_name,route_long_name\n"
        "R1,7,駅前～車庫\n"
        "R2,急行,駅前～市役所\n";
    // t1 and t2 have the same stops under different stop_sequence numbers and so form one pattern;
    // t3 ends at C and forms a second. t4 is R1 the other way.
    t["trips.txt"] =
        "route_id,service_id,trip_id,direction_id\n"
        "R1,W,t1,0\nR1,W,t2,0\nR1,W,t3,0\nR1,W,t4,1\nR2,W,x1,0\n";
    // Rows out of order, stop_sequence numbers that sort otherwise as text (9 < 10 < 100).
    t["stop_times.txt"] =
        "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type\r\n"
        "t1,08:10:00,08:10:00,E,100,0\r\n"
        "t1,08:00:00,08:00:00,A,2,0\r\n"
        "t1,08:02:00,08:02:00,B,9,0\r\n"
        "t1,08:04:00,08:04:00,C,10,0\r\n"
        "t1,08:06:00,08:06:00,D,11,1\r\n"
        "t2,09:00:00,09:00:00,A,1,0\r\n"
        "t2,09:02:00,09:02:00,B,2,0\r\n"
        "t2,09:04:00,09:04:00,C,3,0\r\n"
        "t2,09:06:00,09:06:00,D,4,1\r\n"
        "t2,09:10:00,09:10:00,E,5,0\r\n"
        "t3,10:00:00,10:00:00,A,1,0\r\n"
        "t3,10:02:00,10:02:00,B,2,0\r\n"
        "t3,10:04:00,10:04:00,C,3,0\r\n"
        "t4,11:00:00,11:00:00,E,1,0\r\n"
        "t4,11:04:00,11:04:00,D,2,0\r\n"
        "t4,11:06:00,11:06:00,C,3,0\r\n"
        "t4,11:08:00,11:08:00,B,4,0\r\n"
        "t4,11:10:00,11:10:00,A,5,0\r\n"
        "x1,12:00:00,12:00:00,A,1,0\r\n"
        "x1,12:05:00,12:05:00,C,2,0\r\n";
    // F250 is written as 250.0 and must still be read as the whole number 250.
    t["fare_attributes.txt"] =
        "fare_id,price,currency_type,payment_method,transfers\n"
        "F150,150,JPY,0,0\nF200,200,JPY,0,0\nF250,250.0,JPY,0,0\nF240,240,JPY,0,0\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    const char* zones[] = {"Z1", "Z2", "Z3"};
    const char* byDistance[] = {"F150", "F200", "F250"};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            rules += QByteArray(byDistance[std::abs(a - b)]) + ",," + zones[a] + "," + zones[b] + ",\n";
    rules += "F240,R1,Z1,Z3,\n";  // the route's own fare wins over the generic 250
    t["fare_rules.txt"] = rules;
    // The same readings in two layouts. One is keyed by the text itself; the other names table and
    // field and finds the record by its id (C, E) or by its text. 病院 has no reading in either.
    t["translations.txt"] = secondEdition
                                ? QByteArray(
                                      "trans_id,lang,translation\n"
                                      "駅前,ja-Hrkt,えきまえ\n"
                                      "駅前,en,Station\n"
                                      "\"本町, 一丁目\",ja-Hrkt,ほんまち いっちょうめ\n"
                                      "市役所,ja-Hrkt,しやくしょ\n"
                                      "車庫,ja-Hrkt,しゃこ\n")
                                : QByteArray(
                                      "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
                                      "stops,stop_name,ja-Hrkt,えきまえ,,,駅前\n"
                                      "stops,stop_name,en,Station,,,駅前\n"
                                      "stops,stop_name,ja-Hrkt,ほんまち いっちょうめ,,,\"本町, 一丁目\"\n"
                                      "stops,stop_name,ja-Hrkt,しやくしょ,C,,\n"
                                      "stops,stop_name,ja-Hrkt,しゃこ,E,,\n"
                                      "routes,route_long_name,ja-Hrkt,えきまえ,R1,,\n");
    return t;
}

// Files of the same name are replaced and others in the folder are left, so a table removed from
// the feed needs a new folder.
void writeFolder(const QString& folder, const Tables& tables) {
    QDir().mkpath(folder);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile f(QDir(folder).filePath(it.key()));
        // A failed ASSERT leaves only this function; the test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
}

// The names go into the archive as they are, behind the prefix, so a test can also write entries
// in a subfolder or one such as ../stops.txt.
void writeZip(const QString& path, const Tables& tables, const QString& prefix) {
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even where the file exists.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // The buffers live in tables until the archive is closed.
        zip_source_t* src = zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        ASSERT_GE(zip_file_add(zip, (prefix + it.key()).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // libzip reads the sources and writes the file only here, so most write errors appear at this
    // point.
    ASSERT_EQ(zip_close(zip), 0);
}

namespace {

// What lineEnds has to know between calls: how many bytes the entry has and how many have been
// given out.
struct LineEnds {
    qint64 size, at = 0;
};

// A libzip source that makes its bytes when asked, so an entry of more than 256 MiB needs no such
// buffer. It consists of line feeds, which deflate to very little.
zip_int64_t lineEnds(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* z = static_cast<LineEnds*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Starts again from the front, should libzip open the source more than once.
            z->at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Never more than is left. At the end n is 0, which tells libzip that the data is
            // over.
            const qint64 n = std::min<qint64>(qint64(len), z->size - z->at);
            std::memset(data, '\n', size_t(n));
            z->at += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(z->size);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            // The state belongs to writeBombZip, so there is nothing to free.
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return -1;
    }
}

void put32(QByteArray& b, qsizetype at, quint32 v) {
    // Zip headers store numbers with the lowest byte first: 100 becomes 64 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// With lie false the headers give the true size; with lie true they say 100 bytes, and only
// inflating shows the rest. The tables must not hold the name already, since it is added without
// leave to overwrite.
void writeBombZip(const QString& path, const QString& name, qint64 size, bool lie, const Tables& tables) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // Has to live until zip_close, because the source is read only then.
    LineEnds state{size};
    zip_source_t* src = zip_source_function(zip, lineEnds, &state);
    // Added before the tables, so that its headers are the first of their kind; the search for
    // them below relies on that.
    const zip_int64_t index = zip_file_add(zip, name.toUtf8().constData(), src, 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1), 0);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        zip_source_t* table = zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        ASSERT_GE(zip_file_add(zip, it.key().toUtf8().constData(), table, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
    if (!lie) return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // The entry's local header opens the archive; its central header is the first one.
    const qsizetype local = b.indexOf("PK\x03\x04"), central = b.indexOf("PK\x01\x02");
    ASSERT_GE(local, 0);
    ASSERT_GT(central, local);
    // The uncompressed size is at offset 22 of the local header and at 24 of the central one. Both
    // get the same number, so that they do not contradict each other.
    put32(b, local + 22, 100);
    put32(b, central + 24, 100);
    f.seek(0);
    f.write(b);
}

ToolRun runGtfs(const QStringList& args, const QString& workDir, const char* lang) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", QString::fromLatin1(lang));
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    // These three take precedence over LANG, so one set on the test machine would otherwise choose
    // the language of the messages.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.remove("LANGUAGE");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(K72_BINARY_DIR "/hy3"), QStringList{"gtfs"} + args);
    ToolRun r;
    // Also false when hy3 could not be started. The result then keeps its initial values and the
    // failure is already recorded.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "hy3 did not finish: " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code means nothing after a crash; -1 is none of the statuses the tests expect.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList entries(const QString& folder) {
    // Hidden and system entries count as well, so the list is empty only if the folder holds
    // nothing but . and .. themselves.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace gtfstest
