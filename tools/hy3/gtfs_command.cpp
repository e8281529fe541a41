#include "gtfs_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

namespace gtfs {
namespace {

using output::print;
using output::text;

constexpr int kRefused = 2;
// K72 reads no more of a reading table.
constexpr qint64 kMaxReadingsBytes = 1 << 20;

void usage(FILE* to) {
    print(to, text("usage: hy3 gtfs FEED --list\n"
                   "       hy3 gtfs FEED --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]\n"
                   "FEED is a GTFS (GTFS-JP) feed: a .zip (its files at the root or in one folder) or a folder.\n"
                   "--list      one line per route, direction and stop pattern: the pattern's number,\n"
                   "            route_id, route_short_name, direction_id, first and last stop, stops, trips\n"
                   "--route     a route_id or a route_short_name\n"
                   "--direction the direction_id, 0 unless given\n"
                   "--pattern   the pattern's number in --list; the one with the most trips unless given\n"
                   "--number    the route number K72 sets (up to 5 digits); the short name when it is one\n"
                   "--out       the folder written to, the current one unless given\n"
                   "Writes NO.hy3 (fare data), NOTp.csv (announcements), readings.txt (kana readings of\n"
                   "the stop names) and NOtrips.csv (the pattern's trips and their times), all or none.\n"
                   "Exit status: 0 written, 1 written with warnings, 2 refused (nothing written).\n",
                   "使い方: hy3 gtfs フィード --list\n"
                   "        hy3 gtfs フィード --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]\n"
                   "フィードは GTFS (GTFS-JP) の .zip (ファイルが最上位か一つのフォルダーの中) かフォルダーです。\n"
                   "--list      路線・方向・停車パターンごとに 1 行: パターン番号、route_id、route_short_name、\n"
                   "            direction_id、始発と終点、停留所数、便数\n"
                   "--route     route_id か route_short_name\n"
                   "--direction direction_id (省略時 0)\n"
                   "--pattern   --list のパターン番号 (省略時は便数が最も多いもの)\n"
                   "--number    K72 で設定する系統番号 (5 桁まで)。省略時は数字の route_short_name\n"
                   "--out       書き出すフォルダー (省略時は現在のフォルダー)\n"
                   "NO.hy3 (運賃データ)、NOTp.csv (放送用データ)、readings.txt (停留所名の読み)、\n"
                   "NOtrips.csv (パターンの便と時刻) をすべて書くか、一つも書きません。\n"
                   "終了コード: 0 書いた、1 警告つきで書いた、2 書かなかった。\n"));
}

struct Args {
    QString feed;
    bool list = false;
    QString route, number, out = QStringLiteral(".");
    int direction = 0;
    int pattern = 0;  // 0: the one with the most trips
};

// False with the reason when the arguments are no command.
bool parse(const QStringList& args, Args* a, QString* error) {
    bool routeGiven = false, others = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i], value;
        const bool option = arg.startsWith(QLatin1String("--"));
        if (option && arg.contains(u'=')) {
            value = arg.mid(arg.indexOf(u'=') + 1);
            arg = arg.left(arg.indexOf(u'='));
        } else if (option && arg != QLatin1String("--list") && i + 1 < args.size()) {
            value = args[++i];
        } else if (option && arg != QLatin1String("--list")) {
            *error = text("%1 needs a value", "%1 には値が必要です").arg(arg);
            return false;
        }
        bool ok = true;
        if (!option) {
            if (!a->feed.isEmpty()) {
                *error = text("one feed only: %1", "フィードは一つだけです: %1").arg(arg);
                return false;
            }
            a->feed = arg;
        } else if (arg == QLatin1String("--list")) {
            a->list = true;
        } else if (arg == QLatin1String("--route")) {
            a->route = value;
            routeGiven = true;
        } else if (arg == QLatin1String("--direction")) {
            ok = value == QLatin1String("0") || value == QLatin1String("1");
            a->direction = value.toInt();
            others = true;
        } else if (arg == QLatin1String("--pattern")) {
            a->pattern = value.toInt(&ok);
            ok = ok && a->pattern >= 1;
            others = true;
        } else if (arg == QLatin1String("--number")) {
            a->number = value;
            others = true;
        } else if (arg == QLatin1String("--out")) {
            a->out = value;
            others = true;
        } else {
            *error = text("unknown option %1", "不明なオプション %1").arg(arg);
            return false;
        }
        if (!ok) {
            *error = text("%1 %2: not a value it takes", "%1 %2: 使えない値です").arg(arg, value);
            return false;
        }
    }
    if (a->feed.isEmpty()) {
        *error = text("no feed given", "フィードが指定されていません");
        return false;
    }
    if (a->list == routeGiven || (a->list && others)) {
        *error = text("give either --list or --route", "--list か --route のどちらかを指定してください");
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

int finish(const Report& report, int done) {
    for (const QString& w : report.warnings)
        print(stderr, text("hy3: warning: %1\n", "hy3: 警告: %1\n").arg(printable(w)));
    if (report.failed()) {
        print(stderr, QStringLiteral("hy3: %1\n").arg(printable(report.error)));
        return kRefused;
    }
    return report.warnings.isEmpty() ? done : 1;
}

QString stopName(const Feed& feed, int stop) { return printable(feed.stops[stop].name); }

int list(const Feed& feed, const QList<Pattern>& patterns, const Report& report) {
    QString out = text("pattern\troute_id\troute_short_name\tdirection_id\tfirst stop\tlast stop\tstops\ttrips\n",
                       "パターン\troute_id\troute_short_name\tdirection_id\t始発\t終点\t停留所数\t便数\n");
    for (const Pattern& p : patterns) {
        const Route& r = feed.routes[p.route];
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                   .arg(p.number)
                   .arg(printable(QString::fromUtf8(r.id)), printable(r.shortName))
                   .arg(p.direction)
                   .arg(stopName(feed, p.stops.first()), stopName(feed, p.stops.last()))
                   .arg(p.stops.size())
                   .arg(p.trips);
    }
    print(stdout, out);
    return finish(report, 0);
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
    for (const Pattern& p : patterns) {
        if (p.route != routeIndex || p.direction != args.direction) continue;
        ++inDirection;
        if (p.number == (args.pattern ? args.pattern : 1)) chosen = &p;
    }
    if (!chosen) {
        report.fail(inDirection == 0 ? text("route %1 has no trip with direction_id %2 in stop_times.txt",
                                            "路線 %1 には direction_id %2 の便が stop_times.txt にありません")
                                           .arg(QString::fromUtf8(route.id))
                                           .arg(args.direction)
                                     : text("route %1, direction_id %2 has patterns 1..%3, not %4",
                                            "路線 %1、direction_id %2 のパターンは 1～%3 で、%4 はありません")
                                           .arg(QString::fromUtf8(route.id))
                                           .arg(args.direction)
                                           .arg(inDirection)
                                           .arg(args.pattern));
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
    if (!QFileInfo(args.out).isDir()) {
        report.fail(text("--out %1 is no folder", "--out %1 はフォルダーではありません").arg(args.out));
        return finish(report, 0);
    }
    QString error;
    RouteData data;
    if (!buildRoute(feed, *chosen, &data, &report)) return finish(report, 0);
    report.warnings << farewidth::warnings(data.records);

    const QDir out(args.out);
    // The folder's readings so far are kept: several routes share one table.
    QByteArray existing;
    const QString readingsPath = out.filePath(QStringLiteral("readings.txt"));
    if (QFileInfo(readingsPath).isFile()) {
        QFile file;
        if (!platform::openRegularFile(readingsPath, &file, &error) || file.size() > kMaxReadingsBytes) {
            report.fail(
                text("cannot read %1: %2", "%1 を読めません: %2")
                    .arg(readingsPath, error.isEmpty() ? text("larger than 1 MiB", "1 MiB を超えています") : error));
            return finish(report, 0);
        }
        existing = file.read(kMaxReadingsBytes);
    }
    const QString from = QStringLiteral("readings of route %1 (%2), from %3")
                             .arg(QString::fromUtf8(route.id), route.shortName, QFileInfo(args.feed).fileName());
    QByteArray trips;
    if (!tripsFile(source, feed, *chosen, &trips, &report)) return finish(report, 0);
    const QList<output::OutputFile> files = {
        {out.filePath(number + QStringLiteral(".hy3")), hy3::encodeFile(data.records)},
        {out.filePath(number + QStringLiteral("Tp.csv")), tapeFile(data.names)},
        {readingsPath, readingsFile(data.readings, from, existing)},
        {out.filePath(number + QStringLiteral("trips.csv")), trips},
    };
    if (!output::writeFiles(files, &error)) {
        report.fail(error);
        return finish(report, 0);
    }
    QStringList paths;
    for (const auto& f : files) paths << f.path;
    print(stdout, printable(text("wrote %1: route %2, direction_id %3, pattern %4, %5 stops, %6 readings",
                                 "%1 を書きました: 路線 %2、direction_id %3、パターン %4、停留所 %5、読み %6")
                                .arg(paths.join(QStringLiteral(", ")), QString::fromUtf8(route.id))
                                .arg(args.direction)
                                .arg(chosen->number)
                                .arg(data.records.size())
                                .arg(data.readings.size())) +
                      u'\n');
    return finish(report, 0);
}

}  // namespace

int run(const QStringList& argsIn) {
    if (argsIn.size() == 1 && (argsIn[0] == QLatin1String("--help") || argsIn[0] == QLatin1String("-h"))) {
        usage(stdout);
        return 0;
    }
    Args args;
    QString error;
    if (!parse(argsIn, &args, &error)) {
        print(stderr, QStringLiteral("hy3 gtfs: %1\n").arg(printable(error)));
        usage(stderr);
        return kRefused;
    }
    Report report;
    const std::unique_ptr<Source> source = Source::open(args.feed, Limits(), &error);
    if (!source) {
        report.fail(error);
        return finish(report, 0);
    }
    Feed feed;
    if (!readFeed(*source, &feed, &report)) return finish(report, 0);
    const QList<Pattern> patterns = buildPatterns(feed, &report);
    return args.list ? list(feed, patterns, report) : import(args, *source, feed, patterns, report);
}

QStringList usageLines() {
    return {output::text("hy3 gtfs FEED --list", "hy3 gtfs フィード --list"),
            output::text("hy3 gtfs FEED --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]",
                         "hy3 gtfs フィード --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]")};
}

}  // namespace gtfs
