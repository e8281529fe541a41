// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_command.h"

#include "arguments.h"
#include "gtfs_feed.h"
#include "gtfs_import.h"
#include "gtfs_listing.h"
#include "gtfs_patterns.h"
#include "gtfs_report.h"
#include "gtfs_source.h"
#include "language.h"
#include "output.h"

namespace hy3::gtfs {
namespace {

using output::text;

// Takes the command from its arguments to an exit status. run() reads the options, parse() checks
// them into one Args, and the feed is then opened, read and grouped into stop patterns before the
// chosen mode lists or writes them. Args, Feed and Report are locals of run(), so nothing is kept
// here between calls. A wrong command line ends with the usage text, while a feed that cannot be
// opened or read ends through the report.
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

// The import's request plus what the checks in parse() need. The two flags record that an option
// was typed, because a direction of 0 could as well be the default.
struct Args : ImportRequest {
    Mode mode = Mode::None;
    bool directionGiven = false, patternGiven = false;
};

// The command's options: --list, --route and --all choose what it does.
QList<QCommandLineOption> options() {
    using arguments::flag;
    using arguments::valued;
    // The names are repeated as plain strings in parse(), so a renamed option has to be changed in
    // both places.
    return {flag("list"),      flag("all"),      valued("route"), valued("direction"),
            valued("pattern"), valued("number"), valued("out")};
}

// False with the reason when the arguments, read by options(), are no command.
bool parse(const arguments::Arguments& given, Args* a, QString* error) {
    // Going through all three names finds a second mode wherever it stands on the command line:
    // with --all --list, list sets the mode and all is then refused.
    for (const char* mode : {"list", "route", "all"}) {
        if (!given.isSet(mode)) continue;
        if (a->mode != Mode::None) {
            *error =
                text("give one of --list, --route and --all", "--list、--route、--all のどれか一つを指定してください");
            return false;
        }
        // The first letter is enough to tell the three names apart; a new mode starting with l, r
        // or a would need another test.
        a->mode = mode[0] == 'l' ? Mode::List : mode[0] == 'r' ? Mode::Route : Mode::All;
    }
    a->route = given.value("route");
    a->number = given.value("number");
    // Assigned only when given, so that the request's own default folder stays in place otherwise.
    if (given.isSet("out")) a->out = given.value("out");
    a->directionGiven = given.isSet("direction");
    a->patternGiven = given.isSet("pattern");
    const QString direction = given.value("direction"), pattern = given.value("pattern");
    // Compared as text, so that forms such as "01" or "+1", which toInt() would accept, are
    // refused.
    if (a->directionGiven && direction != QLatin1String("0") && direction != QLatin1String("1")) {
        *error =
            text("%1 %2: not a value it takes", "%1 %2: 使えない値です").arg(QStringLiteral("--direction"), direction);
        return false;
    }
    // A given value is "0" or "1" by now, and an empty text converts to 0, the default the usage
    // text promises.
    a->direction = direction.toInt();
    bool ok = true;
    // ok stays true without --pattern, so the check below concerns a typed number: "x", "0" and
    // "-1" are refused. The upper end cannot be checked yet, as the patterns are not known until
    // the feed is read.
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
    // Grouped by purpose: the first two narrow a route down to one pattern, the other two say how
    // the result is written. A listing takes neither group, so --list --number 5 is refused.
    const bool routeOptions = a->directionGiven || a->patternGiven;
    const bool writeOptions = given.isSet("number") || given.isSet("out");
    if (a->mode == Mode::None || (a->mode == Mode::List && (routeOptions || writeOptions))) {
        *error = text("give either --list, --route or --all", "--list、--route、--all のどれかを指定してください");
        return false;
    }
    // --number and --out remain allowed with --all, where --number is the first of the numbers
    // given out.
    if (a->mode == Mode::All && routeOptions) {
        *error = text("--all takes no --direction or --pattern: it writes every pattern",
                      "--all はすべてのパターンを書くため、--direction と --pattern はとりません");
        return false;
    }
    return true;
}

}  // namespace

// Each stage needs the one before it, and a stage that fails ends the run before the next begins.
int run(const QStringList& argsIn) {
    const arguments::Arguments given(argsIn, options());
    // Arguments that are already answered in full end here with that answer's status, before
    // parse() could complain of a missing feed or mode.
    if (const auto answer = given.answered(usageText())) return *answer;
    Args args;
    QString error;
    // The message can quote what was typed, so control characters in it are escaped before it is
    // shown.
    if (!parse(given, &args, &error)) return arguments::usageError(output::escapeControls(error), usageText());
    Report report;
    // The source stays open until run() returns: readFeed() reads its tables, and both imports are
    // handed it again.
    const std::unique_ptr<Source> source = Source::open(args.feed, Limits(), &error);
    if (!source) {
        report.fail(error);
        return finish(report, 0);
    }
    Feed feed;
    // A listing reads less: the fare tables' headers alone, and no translations.
    if (!readFeed(*source, args.mode == Mode::List ? Reading::Listing : Reading::Import, &feed, &report))
        return finish(report, 0);
    const QList<Pattern> patterns = buildPatterns(feed, &report);
    switch (args.mode) {
        case Mode::List:
            return list(feed, patterns, report);
        case Mode::All:
            return importAll(args, *source, feed, patterns, report);
        // This is Mode::Route; parse() has refused Mode::None.
        default:
            return importRoute(args, *source, feed, patterns, report);
    }
}

// The same three forms head usageText(), so a change to the options belongs in both.
QStringList usageLines() {
    return {output::text("hy3 gtfs FEED --list", "hy3 gtfs フィード --list"),
            output::text("hy3 gtfs FEED --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]",
                         "hy3 gtfs フィード --route R [--direction 0|1] [--pattern N] [--number NO] [--out DIR]"),
            output::text("hy3 gtfs FEED --all [--number NO] [--out DIR]",
                         "hy3 gtfs フィード --all [--number NO] [--out DIR]")};
}

}  // namespace hy3::gtfs
