// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

#include "announce/SpeechText.h"
#include "arguments.h"
#include "farewidth.h"
#include "gtfs_fares.h"
#include "gtfs_feed.h"
#include "gtfs_patterns.h"
#include "gtfs_source.h"
#include "gtfs_trips.h"
#include "gtfs_writers.h"
#include "language.h"
#include "outfiles.h"
#include "output.h"
#include "platform/safeopen.h"

namespace hy3::gtfs {
namespace {

using output::print;
using output::text;

constexpr int kRefused = 2;
// K72 reads no more of a reading table.
constexpr qint64 kMaxReadingsBytes = 1 << 20;

QString usageText() {
    return text(
        "usage: hy3 gtfs FEED --list\n"
        "       hy3 gtfs FEED --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]\n"
        "       hy3 gtfs FEED --all [--number NO] [--out DIR]\n"
        "FEED is a GTFS (GTFS-JP) feed: a .zip (its files at the root or in one folder) or a folder.\n"
        "--list      one line per route, direction and stop pattern: the pattern's number,\n"
        "            route_id, route_short_name (or the long name), direction_id, first and last stop,\n"
        "            stops, trips, and where two patterns look alike the first stop where they differ\n"
        "--route     a route_id or a route_short_name\n"
        "--direction the direction_id, 0 unless given\n"
        "--pattern   the pattern's number in --list; the one with the most trips unless given\n"
        "--all       every pattern --list lists, numbered from --number on (1 unless given), with\n"
        "            an index routes.tsv of the numbers\n"
        "--number    the route number K72 sets (up to 5 digits); the short name when it is one\n"
        "--out       the folder written to, the current one unless given\n"
        "Writes NO.hy3 (fare data), NOTp.csv (announcements), NOtrips.csv (the pattern's trips\n"
        "and their times) and readings.txt (kana readings of the stop names and their pieces),\n"
        "all or none; with --all each pattern's three files together, then readings.txt and\n"
        "routes.tsv. Exit status: 0 written, 1 written with warnings (with --all: a pattern that\n"
        "cannot be written is one), 2 refused (nothing written).\n",
        "使い方: hy3 gtfs フィード --list\n"
        "        hy3 gtfs フィード --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]\n"
        "        hy3 gtfs フィード --all [--number NO] [--out DIR]\n"
        "フィードは GTFS (GTFS-JP) の .zip (ファイルが最上位か一つのフォルダーの中) かフォルダーです。\n"
        "--list      路線・方向・停車パターンごとに 1 行: パターン番号、route_id、route_short_name、\n"
        "            direction_id、始発と終点、停留所数、便数、似たパターンでは最初に異なる停留所\n"
        "            (route_short_name が空なら路線名)\n"
        "--route     route_id か route_short_name\n"
        "--direction direction_id (省略時 0)\n"
        "--pattern   --list のパターン番号 (省略時は便数が最も多いもの)\n"
        "--all       --list のすべてのパターンを --number (省略時 1) からの番号で書き、番号の一覧\n"
        "            routes.tsv を添えます\n"
        "--number    K72 で設定する系統番号 (5 桁まで)。省略時は数字の route_short_name\n"
        "--out       書き出すフォルダー (省略時は現在のフォルダー)\n"
        "NO.hy3 (運賃データ)、NOTp.csv (放送用データ)、NOtrips.csv (パターンの便と時刻)、\n"
        "readings.txt (停留所名とその一部の読み) をすべて書くか、一つも書きません (--all では\n"
        "パターンごとに三つを書き、最後に readings.txt と routes.tsv を書きます)。終了コード: 0 書いた、1 "
        "警告つきで書いた (--all で\n"
        "書けないパターンがあったときも)、2 書かなかった。\n");
}

enum class Mode { None, List, Route, All };

struct Args {
    QString feed;
    Mode mode = Mode::None;
    QString route, number, out = QStringLiteral(".");
    int direction = 0;
    int pattern = 0;  // 0: the one with the most trips
    bool directionGiven = false, patternGiven = false;
};

// The command's options: --list, --route and --all choose what it does.
QList<QCommandLineOption> options() {
    using arguments::flag;
    using arguments::valued;
    return {flag("list"),      flag("all"),      valued("route"), valued("direction"),
            valued("pattern"), valued("number"), valued("out")};
}

// False with the reason when the arguments, read by options(), are no command.
bool parse(const arguments::Arguments& given, Args* a, QString* error) {
    for (const char* mode : {"list", "route", "all"}) {
        if (!given.isSet(mode)) continue;
        if (a->mode != Mode::None) {
            *error =
                text("give one of --list, --route and --all", "--list、--route、--all のどれか一つを指定してください");
            return false;
        }
        a->mode = mode[0] == 'l' ? Mode::List : mode[0] == 'r' ? Mode::Route : Mode::All;
    }
    a->route = given.value("route");
    a->number = given.value("number");
    if (given.isSet("out")) a->out = given.value("out");
    a->directionGiven = given.isSet("direction");
    a->patternGiven = given.isSet("pattern");
    const QString direction = given.value("direction"), pattern = given.value("pattern");
    if (a->directionGiven && direction != QLatin1String("0") && direction != QLatin1String("1")) {
        *error =
            text("%1 %2: not a value it takes", "%1 %2: 使えない値です").arg(QStringLiteral("--direction"), direction);
        return false;
    }
    a->direction = direction.toInt();
    bool ok = true;
    if (a->patternGiven) a->pattern = pattern.toInt(&ok);
    if (a->patternGiven && (!ok || a->pattern < 1)) {
        *error = text("%1 %2: not a value it takes", "%1 %2: 使えない値です").arg(QStringLiteral("--pattern"), pattern);
        return false;
    }
    if (given.files().size() > 1) {
        *error = text("one feed only: %1", "フィードは一つだけです: %1").arg(given.files()[1]);
        return false;
    }
    if (given.files().isEmpty()) {
        *error = text("no feed given", "フィードが指定されていません");
        return false;
    }
    a->feed = given.files()[0];
    const bool routeOptions = a->directionGiven || a->patternGiven;
    const bool writeOptions = given.isSet("number") || given.isSet("out");
    if (a->mode == Mode::None || (a->mode == Mode::List && (routeOptions || writeOptions))) {
        *error = text("give either --list, --route or --all", "--list、--route、--all のどれかを指定してください");
        return false;
    }
    if (a->mode == Mode::All && routeOptions) {
        *error = text("--all takes no --direction or --pattern: it writes every pattern",
                      "--all はすべてのパターンを書くため、--direction と --pattern はとりません");
        return false;
    }
    return true;
}

// The route number as K72 names its files: up to five digits (full-width ones too),
// written without leading zeros. Empty when the text is no route number.
QString routeNumber(const QString& textIn) {
    const QString t = textIn.trimmed();
    if (t.isEmpty() || t.size() > 5) return {};
    int n = 0;
    for (QChar c : t) {
        const int d = c.digitValue();
        if (d < 0 || (c.unicode() > 0x7F && (c.unicode() < 0xFF10 || c.unicode() > 0xFF19))) return {};
        n = n * 10 + d;
    }
    return QString::number(n);
}

// The text with its control characters written out ("\n", "\t", "\x1B"): what a feed or a
// name holds cannot add a line or a field of its own to the output.
QString printable(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else {
            out += u == '\n'   ? QStringLiteral("\\n")
                   : u == '\r' ? QStringLiteral("\\r")
                   : u == '\t' ? QStringLiteral("\\t")
                               : QStringLiteral("\\x") + QStringLiteral("%1").arg(u, 2, 16, QChar(u'0')).toUpper();
        }
    }
    return out;
}

QString kindName(Kind kind) {
    switch (kind) {
        case Kind::IdTwice:
            return text("identifiers given twice", "二度ある識別子");
        case Kind::Unknown:
            return text("references to records that are not there", "ない記録への参照");
        case Kind::BadValue:
            return text("values not understood", "読めない値");
        case Kind::SequenceTwice:
            return text("trips with one stop_sequence twice", "stop_sequence が重なる便");
        case Kind::NoFare:
            return text("zone pairs without a fare rule", "運賃規則のない区域の組");
        case Kind::Clash:
            return text("clashing fare rules", "食い違う運賃規則");
        case Kind::FareTwice:
            return text("fare_ids given twice", "二度ある fare_id");
        case Kind::MissingFare:
            return text("rules naming a missing fare_id", "ない fare_id を指す規則");
        case Kind::EmptyName:
            return text("stops without a name", "名前のない停留所");
        case Kind::NameChanged:
            return text("names written otherwise", "書き換えた名前");
        case Kind::NoTrips:
            return text("routes without trips", "便のない路線");
        case Kind::NotWritten:
            return text("patterns not written", "書かなかったパターン");
        case Kind::FareTooWide:
            return text("fares a fare cell cannot show whole", "運賃のコマに正しく出ない運賃");
        case Kind::Other:
        case Kind::Count:
            break;
    }
    return text("other warnings", "その他の警告");
}

// The named warnings, then how many there were of each kind, then the refusal if any.
int finish(const Report& report, int done) {
    for (const QString& w : report.warnings)
        print(stderr, text("hy3: warning: %1\n", "hy3: 警告: %1\n").arg(printable(w)));
    if (report.anyWarning()) {
        QStringList counts;
        for (int k = 0; k < int(Kind::Count); ++k) {
            if (report.total[k] == 0) continue;
            counts << (report.named[k] == report.total[k]
                           ? text("%1: %2", "%1 %2 件").arg(kindName(Kind(k))).arg(report.total[k])
                           : text("%1: %2 (%3 named above)", "%1 %2 件 (上に %3 件)")
                                 .arg(kindName(Kind(k)))
                                 .arg(report.total[k])
                                 .arg(report.named[k]));
        }
        print(stderr, text("hy3: warnings: %1\n", "hy3: 警告の数: %1\n").arg(counts.join(text("; ", "、"))));
    }
    if (report.failed()) {
        print(stderr, QStringLiteral("hy3: %1\n").arg(printable(report.error)));
        return kRefused;
    }
    return report.anyWarning() ? 1 : done;
}

QString stopName(const Feed& feed, int stop) { return printable(feed.stops[stop].name); }

// Where patterns of one route and direction have the same first and last stop and length,
// the stop at which each leaves the one most like it: what tells it apart.
QStringList differences(const Feed& feed, const QList<Pattern>& patterns) {
    QStringList out(patterns.size());
    QHash<QByteArray, QList<int>> alike;  // route, direction, first and last stop, length
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        const Pattern& p = patterns[i];
        QByteArray key;
        for (const int v : {p.route, p.direction, p.stops.first(), p.stops.last(), int(p.stops.size())})
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
        alike[key].append(int(i));
    }
    // Calls compared stop by stop, boarding too; in that order the one most like a pattern
    // is next to it.
    const auto call = [&](int i, qsizetype k) { return qint64(patterns[i].stops[k]) * 2 + patterns[i].noPickup[k]; };
    const auto common = [&](int a, int b) {
        qsizetype k = 0;
        while (k < patterns[a].stops.size() && call(a, k) == call(b, k)) ++k;
        return k;
    };
    for (QList<int>& group : alike) {
        if (group.size() < 2) continue;
        std::sort(group.begin(), group.end(), [&](int a, int b) {
            const qsizetype k = common(a, b);
            return k < patterns[a].stops.size() && call(a, k) < call(b, k);
        });
        for (qsizetype g = 0; g < group.size(); ++g) {
            const int i = group[g];
            qsizetype at = 0;
            if (g > 0) at = std::max(at, common(i, group[g - 1]));
            if (g + 1 < group.size()) at = std::max(at, common(i, group[g + 1]));
            const Pattern& p = patterns[i];
            if (at >= p.stops.size()) continue;
            out[i] = stopName(feed, p.stops[at]) + (p.noPickup[at] ? text(" (no boarding)", " (乗車なし)") : QString());
        }
    }
    return out;
}

// Routes of routes.txt that no listed pattern runs: named, since they are left out.
void nameRoutesWithoutTrips(const Feed& feed, const QList<Pattern>& patterns, Report* report) {
    std::vector<bool> run(size_t(feed.routes.size()), false);
    for (const Pattern& p : patterns) run[size_t(p.route)] = true;
    for (qsizetype r = 0; r < feed.routes.size(); ++r) {
        if (run[size_t(r)] || !report->count(Kind::NoTrips)) continue;
        report->name(text("routes.txt line %1: route %2 (%3) has no trip in stop_times.txt; it is not listed",
                          "routes.txt %1 行目: 路線 %2 (%3) には stop_times.txt に便がないため、一覧にありません")
                         .arg(feed.routes[r].line)
                         .arg(QString::fromUtf8(feed.routes[r].id), feed.routes[r].shownName()));
    }
}

// One pattern's line of the listing, tab-separated.
QString patternLine(const Feed& feed, const Pattern& p) {
    const Route& r = feed.routes[p.route];
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
        .arg(p.number)
        .arg(printable(QString::fromUtf8(r.id)), printable(r.shownName()))
        .arg(p.direction)
        .arg(stopName(feed, p.stops.first()), stopName(feed, p.stops.last()))
        .arg(p.stops.size())
        .arg(p.trips);
}

QString listHeader() {
    return text("pattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips",
                "パターン\troute_id\troute_short_name\tdirection_id\t始発\t終点\t停留所数\t便数");
}

int list(const Feed& feed, const QList<Pattern>& patterns, Report& report) {
    nameRoutesWithoutTrips(feed, patterns, &report);
    const QStringList differ = differences(feed, patterns);
    // Written in pieces: a listing of a million patterns is not held whole.
    QString out = listHeader() + text("\tdiffers at\n", "\t異なる停留所\n");
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        out += patternLine(feed, patterns[i]) + u'\t' + differ[i] + u'\n';
        if (out.size() > 1 << 16 || i + 1 == patterns.size()) {
            print(stdout, out);
            out.clear();
        }
    }
    if (patterns.isEmpty()) print(stdout, out);
    return finish(report, 0);
}

// The files of one pattern made a route: its fare data, its announcements and its trips.
// False, with the reason, when K72 would not read the announcement file: the route is then
// not written at all.
bool routeFiles(const QDir& out, const QString& number, const RouteData& data, const QByteArray& trips,
                QList<output::OutputFile>* files, QString* error) {
    const QString tapePath = out.filePath(number + QStringLiteral("Tp.csv"));
    const auto tape = tapeFile(data.names);
    if (const tape::Refusal* refusal = std::get_if<tape::Refusal>(&tape)) {
        *error = tape::describe(tapePath, *refusal);
        return false;
    }
    *files += {
        {out.filePath(number + QStringLiteral(".hy3")), hy3::encodeFile(data.records)},
        {tapePath, std::get<QByteArray>(tape)},
        {out.filePath(number + QStringLiteral("trips.csv")), trips},
    };
    return true;
}

// The fares of the route that a fare cell cannot show whole.
void warnFareWidths(const QString& which, const RouteData& data, Report* report) {
    for (const farewidth::Problem& p : farewidth::find(data.records))
        report->warn(Kind::FareTooWide, QStringLiteral("%1: %2").arg(
                                            which, text("record %1: %2", "%1 件目: %2")
                                                       .arg(p.record)
                                                       .arg(farewidth::describe(p, data.records[p.record - 1].name))));
}

// The folder's reading table so far, which is kept: several routes share one table.
bool existingReadings(const QDir& out, QByteArray* existing, Report* report) {
    const QString path = out.filePath(QStringLiteral("readings.txt"));
    if (!QFileInfo(path).isFile()) return true;
    QFile file;
    QString error;
    if (!platform::openRegularFile(path, &file, &error) || file.size() > kMaxReadingsBytes)
        return report->fail(
            text("cannot read %1: %2", "%1 を読めません: %2")
                .arg(path, error.isEmpty() ? text("larger than 1 MiB", "1 MiB を超えています") : error));
    *existing = file.read(kMaxReadingsBytes);
    return true;
}

void warnReadingsLeftOut(int leftOut, Report* report) {
    if (leftOut > 0)
        report->warn(Kind::Other, text("readings.txt: readings left out, as K72 reads no more than 1 MiB and %2 "
                                       "entries of the file: %1",
                                       "readings.txt: K72 はこのファイルを 1 MiB、%2 件までしか読まないため、読み %1 "
                                       "を書きません")
                                      .arg(leftOut)
                                      .arg(announce::ReadingTable::kMaxEntries));
}

QString readingsCount(int all, int pieces) {
    return text("%1 readings (%2 of pieces of names)", "読み %1 (うち名前の一部 %2)").arg(all).arg(pieces);
}

bool outFolder(const QString& out, Report* report) {
    return QFileInfo(out).isDir() ||
           report->fail(text("--out %1 is no folder", "--out %1 はフォルダーではありません").arg(out));
}

int import(const Args& args, Source& source, const Feed& feed, const QList<Pattern>& patterns, Report& report) {
    // The route: by route_id, else by short name, which must then name one route.
    QList<int> matches;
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
    const Pattern* chosen = nullptr;
    int inDirection = 0;
    QList<int> directions;
    for (const Pattern& p : patterns) {
        if (p.route != routeIndex) continue;
        if (!directions.contains(p.direction)) directions << p.direction;
        if (p.direction != args.direction) continue;
        ++inDirection;
        if (p.number == (args.pattern ? args.pattern : 1)) chosen = &p;
    }
    if (!chosen) {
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
    files.append({out.filePath(QStringLiteral("readings.txt")), readingsFile(data.readings, from, existing, &leftOut)});
    warnReadingsLeftOut(leftOut, &report);
    if (!output::writeFiles(files, &error)) {
        report.fail(error);
        return finish(report, 0);
    }
    QStringList paths;
    for (const auto& f : files) paths << f.path;
    print(stdout, printable(text("wrote %1: route %2, direction_id %3, pattern %4, %5 stops, %6",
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
int importAll(const Args& args, Source& source, const Feed& feed, const QList<Pattern>& patterns, Report& report) {
    nameRoutesWithoutTrips(feed, patterns, &report);
    const QString first = routeNumber(args.number.isEmpty() ? QStringLiteral("1") : args.number);
    if (first.isEmpty()) {
        report.fail(text("--number %1: a route number is up to 5 digits", "--number %1: 系統番号は 5 桁までの数字です")
                        .arg(args.number));
        return finish(report, 0);
    }
    if (!outFolder(args.out, &report)) return finish(report, 0);
    const QDir out(args.out);
    QByteArray existing;
    if (!existingReadings(out, &existing, &report)) return finish(report, 0);
    // The timetables of every pattern, from one reading of the tables.
    QList<const Pattern*> all;
    for (const Pattern& p : patterns) all.append(&p);
    QList<QByteArray> trips;
    if (!tripsFiles(source, feed, all, &trips, &report)) return finish(report, 0);

    constexpr int kLastNumber = 99999;
    // The files of several patterns are written together, so that the disk commits them at
    // once; a batch that cannot be written is a warning for each of its patterns.
    constexpr int kBatch = 32;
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
    const auto notWritten = [&](const QString& which, const QString& why) {
        lastError = why;
        if (report.count(Kind::NotWritten))
            report.name(text("%1 is not written: %2", "%1 は書きません: %2").arg(which, why));
    };
    QList<Made> batch;
    QList<output::OutputFile> batchFiles;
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
                    if (read.contains(phrase)) continue;
                    read.insert(phrase);
                    readings.append({phrase, reading});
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
        if (number > kLastNumber) {
            notWritten(which,
                       text("no route number is left after %1", "%1 の次の系統番号がありません").arg(kLastNumber));
            continue;
        }
        RouteData data;
        if (!buildRoute(feed, p, &data, &report)) {
            notWritten(which, report.error);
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
        ++number;
        batch.append({which, no + u'\t' + patternLine(feed, p) + u'\n', std::move(data.readings), data.pieces});
        if (batch.size() == kBatch) flush();
    }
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
    print(stdout,
          printable(text("wrote %1 routes, numbers %2..%3, into %4 with routes.tsv and readings.txt, %5",
                         "%1 系統 (系統番号 %2～%3) を %4 に、routes.tsv と readings.txt とともに書きました。%5")
                        .arg(written)
                        .arg(first)
                        .arg(number - 1)
                        .arg(args.out, readingsCount(int(readings.size()), pieces))) +
              u'\n');
    return finish(report, 0);
}

}  // namespace

int run(const QStringList& argsIn) {
    const arguments::Arguments given(argsIn, options());
    if (const auto answer = given.answered(usageText())) return *answer;
    Args args;
    QString error;
    if (!parse(given, &args, &error)) return arguments::usageError(printable(error), usageText());
    Report report;
    const std::unique_ptr<Source> source = Source::open(args.feed, Limits(), &error);
    if (!source) {
        report.fail(error);
        return finish(report, 0);
    }
    Feed feed;
    if (!readFeed(*source, args.mode == Mode::List ? Reading::Listing : Reading::Import, &feed, &report))
        return finish(report, 0);
    const QList<Pattern> patterns = buildPatterns(feed, &report);
    switch (args.mode) {
        case Mode::List:
            return list(feed, patterns, report);
        case Mode::All:
            return importAll(args, *source, feed, patterns, report);
        default:
            return import(args, *source, feed, patterns, report);
    }
}

QStringList usageLines() {
    return {output::text("hy3 gtfs FEED --list", "hy3 gtfs フィード --list"),
            output::text("hy3 gtfs FEED --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]",
                         "hy3 gtfs フィード --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]"),
            output::text("hy3 gtfs FEED --all [--number NO] [--out DIR]",
                         "hy3 gtfs フィード --all [--number NO] [--out DIR]")};
}

}  // namespace hy3::gtfs
