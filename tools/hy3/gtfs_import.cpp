// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

#include "announce/SpeechText.h"
#include "farewidth.h"
#include "gtfs_fares.h"
#include "gtfs_listing.h"
#include "gtfs_report.h"
#include "gtfs_trips.h"
#include "gtfs_writers.h"
#include "outfiles.h"
#include "output.h"
#include "platform/safeopen.h"

namespace hy3::gtfs {

using output::print;
using output::text;

namespace {

// K72 reads no more of a reading table.
constexpr qint64 kMaxReadingsBytes = 1 << 20;

// The route number as K72 names its files: up to five digits (full-width ones too),
// written without leading zeros. Empty when the text is no route number.
QString routeNumber(const QString& textIn) {
    // Surrounding blanks are dropped before the length check, so " 12 " passes. The limit counts
    // characters and not the value: "000012" has six and is refused although it means 12. Five
    // digits give at most 99999, so the sum below cannot overflow an int.
    const QString t = textIn.trimmed();
    if (t.isEmpty() || t.size() > 5) return {};
    int n = 0;
    for (QChar c : t) {
        // digitValue() is -1 for anything that is no digit, but it also accepts digits of other
        // scripts and superscripts. The range test therefore lets through only ASCII and the
        // full-width forms U+FF10 to U+FF19.
        const int d = c.digitValue();
        if (d < 0 || (c.unicode() > 0x7F && (c.unicode() < 0xFF10 || c.unicode() > 0xFF19))) return {};
        n = n * 10 + d;
    }
    // Going through the int drops leading zeros and turns full-width digits into ASCII: "００７"
    // gives "7", and "000" gives "0", which is a number and not the empty result.
    return QString::number(n);
}

// The files of one pattern made a route: its fare data, its announcements and its trips.
// False, with the reason, when K72 would not read the announcement file: the route is then
// not written at all.
bool routeFiles(const QDir& out, const QString& number, const RouteData& data, const QByteArray& trips,
                QList<output::OutputFile>* files, QString* error) {
    // The number comes from routeNumber() or QString::number(), so it holds ASCII digits only and
    // goes straight into file names such as 12.hy3, 12Tp.csv and 12trips.csv.
    const QString tapePath = out.filePath(number + QStringLiteral("Tp.csv"));
    const auto tape = tapeFile(data.names);
    // The announcement file is tried before anything is appended. importAll() passes a list that
    // already holds other routes' files, and a refusal must leave it as it was.
    if (const tape::Refusal* refusal = std::get_if<tape::Refusal>(&tape)) {
        *error = tape::describe(tapePath, *refusal);
        return false;
    }
    *files += {
        {out.filePath(number + QStringLiteral(".hy3")), hy3::encodeFile(data.records)},
        {tapePath, std::get<QByteArray>(tape)},
        {out.filePath(number + QStringLiteral("trips.csv")), trips},
    };
    // Three entries are added per route, so a caller that counts routes must not take the length
    // of the list for their number.
    return true;
}

// The fares of the route that a fare cell cannot show whole.
void warnFareWidths(const QString& which, const RouteData& data, Report* report) {
    // A problem's record number counts from 1, as the message shows it, hence the - 1 when the
    // stop's name is looked up. These are warnings only: the route is still written with the fares
    // it has.
    for (const farewidth::Problem& p : farewidth::find(data.records))
        report->warn(Kind::FareTooWide, QStringLiteral("%1: %2").arg(
                                            which, text("record %1: %2", "%1 件目: %2")
                                                       .arg(p.record)
                                                       .arg(farewidth::describe(p, data.records[p.record - 1].name))));
}

// The folder's reading table so far, which is kept: several routes share one table.
bool existingReadings(const QDir& out, QByteArray* existing, Report* report) {
    // A folder without readings.txt is the normal first run: existing stays empty and the result
    // is true. A table that is there but cannot be opened or is too large is an error, since
    // writing a new one would lose its entries.
    const QString path = out.filePath(QStringLiteral("readings.txt"));
    if (!QFileInfo(path).isFile()) return true;
    QFile file;
    QString error;
    // openRegularFile() runs first, so size() is asked of an open file. When only the size is at
    // fault, error is still empty, and the message below uses that to pick its reason. A table of
    // exactly 1 MiB is accepted.
    if (!platform::openRegularFile(path, &file, &error) || file.size() > kMaxReadingsBytes)
        return report->fail(
            text("cannot read %1: %2", "%1 を読めません: %2")
                .arg(path, error.isEmpty() ? text("larger than 1 MiB", "1 MiB を超えています") : error));
    *existing = file.read(kMaxReadingsBytes);
    return true;
}

// Does nothing for a count of 0. The placeholders are numbered because the two languages name the
// count and the limit in a different order; the .arg() calls must stay in the order count, then
// limit.
void warnReadingsLeftOut(int leftOut, Report* report) {
    if (leftOut > 0)
        report->warn(Kind::Other, text("readings.txt: readings left out, as K72 reads no more than 1 MiB and %2 "
                                       "entries of the file: %1",
                                       "readings.txt: K72 はこのファイルを 1 MiB、%2 件までしか読まないため、読み %1 "
                                       "を書きません")
                                      .arg(leftOut)
                                      .arg(announce::ReadingTable::kMaxEntries));
}

// Pieces are part of the total and not added to it: 12 readings of which 3 are pieces are passed
// as (12, 3).
QString readingsCount(int all, int pieces) {
    return text("%1 readings (%2 of pieces of names)", "読み %1 (うち名前の一部 %2)").arg(all).arg(pieces);
}

// The folder must exist already; it is not created. fail() returns false, so the expression is
// true for a folder and otherwise false with the error set.
bool outFolder(const QString& out, Report* report) {
    return QFileInfo(out).isDir() ||
           report->fail(text("--out %1 is no folder", "--out %1 はフォルダーではありません").arg(out));
}

}  // namespace

// Writes one pattern of one route. Everything is built in memory first and handed to a single
// writeFiles() call near the end, so a refusal at any earlier step leaves the folder untouched.
// Every path out, good or bad, goes through finish().
int importRoute(const ImportRequest& args, Source& source, const Feed& feed, const QList<Pattern>& patterns,
                Report& report) {
    // The route: by route_id, else by short name, which must then name one route.
    QList<int> matches;
    // A route_id match wins outright: if "5" is the id of one route and the short name of another,
    // the first is taken and no ambiguity is reported.
    if (feed.routeIndex.contains(args.route.toUtf8())) {
        matches << feed.routeIndex.value(args.route.toUtf8());
    } else {
        for (qsizetype i = 0; i < feed.routes.size(); ++i)
            if (feed.routes[i].shortName == args.route) matches << int(i);
    }
    if (matches.isEmpty()) {
        report.fail(
            text("routes.txt has no route %1 (route_id or route_short_name): hy3 gtfs %2 --list shows the routes",
                 "routes.txt に路線 %1 (route_id か route_short_name) がありません: hy3 gtfs %2 --list "
                 "で路線を一覧できます")
                .arg(args.route, args.feed));
        return finish(report, 0);
    }
    // Short names need not be unique in a feed, so the ids of all the matches are listed for the
    // user to choose from.
    if (matches.size() > 1) {
        QStringList ids;
        for (int m : matches) ids << QString::fromUtf8(feed.routes[m].id);
        report.fail(
            text("routes.txt: route_short_name %1 names %2 routes (route_id %3): give the route_id",
                 "routes.txt: route_short_name %1 の路線が %2 あります (route_id %3): route_id を指定してください")
                .arg(args.route)
                .arg(matches.size())
                .arg(ids.join(QStringLiteral(", "))));
        return finish(report, 0);
    }
    const int routeIndex = matches.first();
    const Route& route = feed.routes[routeIndex];
    // Points into the caller's list, which must stay unchanged while it is used. It remains null
    // when nothing fits, and the two tallies below then tell which of three messages applies.
    const Pattern* chosen = nullptr;
    int inDirection = 0;
    QList<int> directions;
    for (const Pattern& p : patterns) {
        if (p.route != routeIndex) continue;
        if (!directions.contains(p.direction)) directions << p.direction;
        if (p.direction != args.direction) continue;
        ++inDirection;
        // A pattern argument of 0 means none was given and selects number 1. Pattern numbers are
        // compared within the route and direction already filtered above, so the same number in
        // the other direction does not match.
        if (p.number == (args.pattern ? args.pattern : 1)) chosen = &p;
    }
    if (!chosen) {
        // The cases go from near to far: the direction has patterns but not this number, the route
        // has no pattern at all, or it has patterns only in another direction. directions.first()
        // is valid in the last case because the empty list was dealt with before it.
        if (inDirection > 0)
            report.fail(text("route %1, direction_id %2 has patterns 1..%3, not %4",
                             "路線 %1、direction_id %2 のパターンは 1～%3 で、%4 はありません")
                            .arg(QString::fromUtf8(route.id))
                            .arg(args.direction)
                            .arg(inDirection)
                            .arg(args.pattern));
        else if (directions.isEmpty())
            report.fail(text("route %1 has no trip in stop_times.txt", "路線 %1 には stop_times.txt に便がありません")
                            .arg(QString::fromUtf8(route.id)));
        else
            report.fail(text("route %1 has no trip with direction_id %2 in stop_times.txt, only with direction_id %3",
                             "路線 %1 には direction_id %2 の便が stop_times.txt になく、direction_id %3 の便だけです")
                            .arg(QString::fromUtf8(route.id))
                            .arg(args.direction)
                            .arg(directions.first()));
        return finish(report, 0);
    }
    // An explicit --number replaces the short name entirely. A short name such as "A12" gives an
    // empty result, and the message then asks for --number; a bad --number gets its own wording.
    const QString number = routeNumber(args.number.isEmpty() ? route.shortName : args.number);
    if (number.isEmpty()) {
        report.fail(
            args.number.isEmpty()
                ? text("route %1: route_short_name \"%2\" is no route number of up to 5 digits: give --number",
                       "路線 %1: route_short_name \"%2\" は 5 桁までの系統番号ではありません: --number "
                       "を指定してください")
                      .arg(QString::fromUtf8(route.id), route.shortName)
                : text("--number %1: a route number is up to 5 digits", "--number %1: 系統番号は 5 桁までの数字です")
                      .arg(args.number));
        return finish(report, 0);
    }
    if (!outFolder(args.out, &report)) return finish(report, 0);
    RouteData data;
    // On failure buildRoute() has left its reason in the report, which ends the run here.
    // importAll() treats the same failure as a warning.
    if (!buildRoute(feed, *chosen, &data, &report)) return finish(report, 0);
    warnFareWidths(text("route %1", "路線 %1").arg(QString::fromUtf8(route.id)), data, &report);
    QByteArray trips;
    if (!tripsFile(source, feed, *chosen, &trips, &report)) return finish(report, 0);

    const QDir out(args.out);
    QByteArray existing;
    if (!existingReadings(out, &existing, &report)) return finish(report, 0);
    const QString from = QStringLiteral("readings of route %1 (%2), from %3")
                             .arg(QString::fromUtf8(route.id), route.shortName, QFileInfo(args.feed).fileName());
    QList<output::OutputFile> files;
    QString error;
    if (!routeFiles(out, number, data, trips, &files, &error)) {
        report.fail(text("%1: nothing is written", "%1: 何も書きません").arg(error));
        return finish(report, 0);
    }
    int leftOut = 0;
    // The reading table goes into the same list as the route's files. It is built from the old
    // content as well as the new readings, because the written file takes the place of the old
    // one.
    files.append({out.filePath(QStringLiteral("readings.txt")), readingsFile(data.readings, from, existing, &leftOut)});
    warnReadingsLeftOut(leftOut, &report);
    if (!output::writeFiles(files, &error)) {
        report.fail(error);
        return finish(report, 0);
    }
    QStringList paths;
    for (const auto& f : files) paths << f.path;
    // Names and ids come from the feed, so control characters in the whole message are escaped
    // before it reaches the terminal. The line break is added afterwards so that it is not escaped
    // too.
    print(stdout, output::escapeControls(text("wrote %1: route %2, direction_id %3, pattern %4, %5 stops, %6",
                                              "%1 を書きました: 路線 %2、direction_id %3、パターン %4、停留所 %5、%6")
                                             .arg(paths.join(QStringLiteral(", ")), QString::fromUtf8(route.id))
                                             .arg(args.direction)
                                             .arg(chosen->number)
                                             .arg(data.records.size())
                                             .arg(readingsCount(int(data.readings.size()), data.pieces))) +
                      u'\n');
    return finish(report, 0);
}

// Every listed pattern, numbered on from --number; a pattern that cannot be a route is a
// warning. The readings of all of them and the index of the numbers come last.
int importAll(const ImportRequest& args, Source& source, const Feed& feed, const QList<Pattern>& patterns,
              Report& report) {
    nameRoutesWithoutTrips(feed, patterns, &report);
    // Without --number the numbering starts at 1; the routes' short names are not used here, since
    // several patterns can share one.
    const QString first = routeNumber(args.number.isEmpty() ? QStringLiteral("1") : args.number);
    if (first.isEmpty()) {
        report.fail(text("--number %1: a route number is up to 5 digits", "--number %1: 系統番号は 5 桁までの数字です")
                        .arg(args.number));
        return finish(report, 0);
    }
    if (!outFolder(args.out, &report)) return finish(report, 0);
    const QDir out(args.out);
    // Read before the first batch is written, so that an unusable table stops the run while the
    // folder is still unchanged.
    QByteArray existing;
    if (!existingReadings(out, &existing, &report)) return finish(report, 0);
    // The timetables of every pattern, from one reading of the tables.
    QList<const Pattern*> all;
    // Keeps the order of patterns: trips[k] further down must belong to patterns[k].
    for (const Pattern& p : patterns) all.append(&p);
    QList<QByteArray> trips;
    if (!tripsFiles(source, feed, all, &trips, &report)) return finish(report, 0);

    constexpr int kLastNumber = 99999;
    // The files of several patterns are written together, so that the disk commits them at
    // once; a batch that cannot be written is a warning for each of its patterns.
    constexpr int kBatch = 32;
    // What is known of a route whose files are still waiting in the batch. Its index line and
    // readings count only once the files are on disk, so they are held here until flush() knows
    // the outcome.
    struct Made {
        QString which, line;
        QList<QPair<QString, QString>> readings;
        int pieces = 0;
    };
    int number = first.toInt();
    // The index is a file that tools read: its header is the same in every language.
    QString index = QStringLiteral(
        "number\tpattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips\n");
    QList<QPair<QString, QString>> readings;
    QSet<QString> read;
    int written = 0, pieces = 0;
    QString lastError;
    // lastError is set even when the warning is merely counted. After the loop an empty lastError
    // means that no pattern was tried, which selects the message for a run that wrote nothing.
    const auto notWritten = [&](const QString& which, const QString& why) {
        lastError = why;
        if (report.count(Kind::NotWritten))
            report.name(text("%1 is not written: %2", "%1 は書きません: %2").arg(which, why));
    };
    QList<Made> batch;
    QList<output::OutputFile> batchFiles;
    // Ends a batch either way: its routes are entered in the index and readings, or each gets a
    // warning. batch and batchFiles are filled and cleared together; with both empty nothing
    // happens.
    const auto flush = [&]() {
        QString error;
        if (!batchFiles.isEmpty() && !output::writeFiles(batchFiles, &error)) {
            for (const Made& m : batch) notWritten(m.which, error);
        } else {
            for (const Made& m : batch) {
                ++written;
                index += m.line;
                for (qsizetype i = 0; i < m.readings.size(); ++i) {
                    const auto& [phrase, reading] = m.readings[i];
                    // The first written route to give a phrase decides its reading. Phrases of a
                    // failed batch never enter the set, so a later route can still supply them.
                    if (read.contains(phrase)) continue;
                    read.insert(phrase);
                    readings.append({phrase, reading});
                    // This relies on the pieces standing at the end of a route's readings: with 5
                    // readings and 2 pieces, indexes 3 and 4 count. Phrases already seen are
                    // skipped above and so are not counted twice.
                    if (i >= m.readings.size() - m.pieces) ++pieces;
                }
            }
        }
        batch.clear();
        batchFiles.clear();
    };
    for (qsizetype k = 0; k < patterns.size(); ++k) {
        const Pattern& p = patterns[k];
        const Route& route = feed.routes[p.route];
        const QString which =
            text("route %1 (%2), direction_id %3, pattern %4", "路線 %1 (%2)、direction_id %3、パターン %4")
                .arg(QString::fromUtf8(route.id), route.shownName())
                .arg(p.direction)
                .arg(p.number);
        // Starting at 99998, two patterns get numbers and the third finds 100000 here. The loop
        // goes on instead of stopping, so that every remaining pattern is counted as not written.
        if (number > kLastNumber) {
            notWritten(which,
                       text("no route number is left after %1", "%1 の次の系統番号がありません").arg(kLastNumber));
            continue;
        }
        RouteData data;
        if (!buildRoute(feed, p, &data, &report)) {
            notWritten(which, report.error);
            // The reason has become a warning. Left in place, the error would still mark the whole
            // report as failed although the other patterns go on.
            report.error.clear();
            continue;
        }
        warnFareWidths(which, data, &report);
        const QString no = QString::number(number);
        QString refused;
        if (!routeFiles(out, no, data, trips[k], &batchFiles, &refused)) {
            notWritten(which, refused);
            continue;
        }
        // Reached only when the route's files are in the batch, so a pattern refused above uses up
        // no number and the next one takes it.
        ++number;
        batch.append({which, no + u'\t' + patternLine(feed, p) + u'\n', std::move(data.readings), data.pieces});
        // The size is that of batch, in routes: 32 routes make 96 files.
        if (batch.size() == kBatch) flush();
    }
    // Writes the last, partly filled batch. It must come before the test of written, which would
    // otherwise miss up to 31 routes.
    flush();
    if (written == 0) {
        report.fail(lastError.isEmpty()
                        ? text("the feed has no pattern to write", "書けるパターンがフィードにありません")
                        : text("no pattern could be written", "書けたパターンがありません"));
        return finish(report, 0);
    }
    int leftOut = 0;
    const QString from =
        QStringLiteral("readings of %1 routes from %2").arg(written).arg(QFileInfo(args.feed).fileName());
    // Written after all the batches, since only then is it known which routes exist: the index
    // lists no route whose files failed. A failure here is an error of the run, but the route
    // files already written stay.
    const QList<output::OutputFile> files = {
        {out.filePath(QStringLiteral("readings.txt")), readingsFile(readings, from, existing, &leftOut)},
        {out.filePath(QStringLiteral("routes.tsv")), index.toUtf8()},
    };
    warnReadingsLeftOut(leftOut, &report);
    QString error;
    if (!output::writeFiles(files, &error)) {
        report.fail(error);
        return finish(report, 0);
    }
    // number is already one past the last one given out, hence the - 1: starting at 1 with 40
    // patterns made, it is 41 and the message says 1..40.
    print(stdout, output::escapeControls(
                      text("wrote %1 routes, numbers %2..%3, into %4 with routes.tsv and readings.txt, %5",
                           "%1 系統 (系統番号 %2～%3) を %4 に、routes.tsv と readings.txt とともに書きました。%5")
                          .arg(written)
                          .arg(first)
                          .arg(number - 1)
                          .arg(args.out, readingsCount(int(readings.size()), pieces))) +
                      u'\n');
    return finish(report, 0);
}

}  // namespace hy3::gtfs
