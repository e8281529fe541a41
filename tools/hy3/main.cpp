// SPDX-License-Identifier: GPL-3.0-or-later
// hy3: converts fare data between route makers' CSV and the binary .hy3 form, and checks
// route files before they go onto a bus.
//   hy3 pack IN.csv OUT.hy3   one row per stop: stop name, ticket number, up to 150 data
//                             columns (missing ones are 0, an empty field is 0)
//   hy3 dump IN.hy3           the same CSV on standard output
//   hy3 check [--json] [--notes] FILE...
//                             one line per finding; exit 0 clean, 1 warnings, 2 errors
//   hy3 tp ...                the announcement file (tape.h)
//   hy3 plugin check FILE...  ticket plug-ins (plugin.h)
//   hy3 gtfs FEED ...         a route from a GTFS-JP feed (gtfs_command.h)
//   hy3 chart FILE.hy3        the route's fare chart as SVG or PNG (chart_command.h)
// Every command reads its arguments with arguments.h. Messages are in Japanese when the
// locale is Japanese, in English otherwise.
#include <QStringList>

#include "arguments.h"
#include "chart_command.h"
#include "check.h"
#include "convert.h"
#include "encoding.h"
#include "glyphs.h"
#include "gtfs_command.h"
#include "operation/CommandLine.h"
#include "output.h"
#include "plugin.h"
#include "tape.h"

namespace {

using hy3::output::print;
using hy3::output::text;

QString usageText() {
    QStringList commands{
        text("hy3 pack [--encoding=utf-8|cp932] IN.csv OUT.hy3", "hy3 pack [--encoding=utf-8|cp932] 入力.csv 出力.hy3"),
        text("hy3 dump IN.hy3", "hy3 dump 入力.hy3"),
        text("hy3 check [--json] [--notes] [--] FILE.hy3...", "hy3 check [--json] [--notes] [--] ファイル.hy3...")};
    commands << hy3::tape::usageLines() << hy3::plugin::usageLines() << hy3::gtfs::usageLines()
             << hy3::chart::usageLines();
    return hy3::output::usage(commands) +
           text(
               "CSV (UTF-8 or CP932), one row per stop: stop name, ticket number, then up to %1 data\n"
               "columns; missing or empty columns are 0. At most %2 rows. A name byte that is\n"
               "no CP932 character of its own is written as ⟨HH⟩ (hex).\n"
               "check: exit status 0 clean, 1 warnings, 2 errors; --json writes one JSON\n"
               "object per finding; --notes also reports stop names that scroll.\n"
               "Options stand before or after the files; -- ends them. hy3 COMMAND --help shows\n"
               "that command's usage.\n",
               "CSV（UTF-8 か CP932）は 1 行に 1 停留所: 停留所名、整理券番号、続いて最大 %1 列のデータ。\n"
               "ない列や空の列は 0 です。行は最大 %2 行。CP932 の 1 文字にならない名前のバイトは\n"
               "⟨HH⟩（16 進）と書きます。\n"
               "check: 終了コードは 0 問題なし、1 警告あり、2 エラーあり。--json は指摘ごとに 1 行の\n"
               "JSON を書き、--notes はスクロールする停留所名も知らせます。\n"
               "オプションはファイルの前にも後にも置けます。-- でオプションが終わります。\n"
               "hy3 コマンド --help でそのコマンドの使い方を表示します。\n")
               .arg(hy3::kDataColumns)
               .arg(hy3::convert::kMaxRows);
}

int runPack(const QStringList& args) {
    const hy3::arguments::Arguments a(args, {hy3::arguments::valued("encoding")});
    if (const auto answer = a.answered(usageText())) return *answer;
    std::optional<hy3::encoding::Encoding> forced;
    if (!hy3::arguments::encodingOption(a, &forced, usageText())) return 2;
    if (a.files().size() != 2) return hy3::arguments::usageError({}, usageText());
    return hy3::convert::pack(a.files()[0], a.files()[1], forced);
}

int runDump(const QStringList& args) {
    const hy3::arguments::Arguments a(args, {});
    if (const auto answer = a.answered(usageText())) return *answer;
    if (a.files().size() != 1) return hy3::arguments::usageError({}, usageText());
    return hy3::convert::dump(a.files()[0]);
}

int runCheck(const QStringList& args) {
    const hy3::arguments::Arguments a(args, {hy3::arguments::flag("json"), hy3::arguments::flag("notes")});
    if (const auto answer = a.answered(usageText())) return *answer;
    if (a.files().isEmpty()) return hy3::arguments::usageError({}, usageText());
    const bool json = a.isSet("json");
    hy3::check::Options options;
    options.notes = a.isSet("notes");
    const QStringList& files = a.files();
    const hy3::glyphs::Faces faces;
    for (const QString& face : faces.notInstalled())
        print(stderr, text("hy3: the face %1 is not installed: its glyphs are not checked\n",
                           "hy3: 書体 %1 がインストールされていないため、その字形は調べません\n")
                          .arg(face));
    options.glyphs = [&faces](char32_t c) { return faces.missing(c); };

    int status = 0;
    for (const QString& file : files) {
        const QList<hy3::check::Finding> findings = hy3::check::checkFile(file, options);
        QString out;
        for (const hy3::check::Finding& f : findings)
            out += (json ? hy3::check::formatJson(f) : hy3::check::formatText(f)) + u'\n';
        print(stdout, out);
        status = std::max(status, hy3::check::exitStatus(findings));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const hy3::arguments::Arguments a(args, {hy3::arguments::flag("version")}, hy3::arguments::Arguments::kCommandWord);
    if (const auto answer = a.answered(usageText())) return *answer;
    if (a.isSet("version")) {
        print(stdout, k72::versionText(QStringLiteral("hy3 (K72)")));
        return 0;
    }
    const QString command = a.files().value(0);
    const QStringList rest = a.files().mid(1);
    if (command == QLatin1String("pack")) return runPack(rest);
    if (command == QLatin1String("dump")) return runDump(rest);
    if (command == QLatin1String("check")) return runCheck(rest);
    if (command == QLatin1String("tp")) return hy3::tape::run(rest);
    if (command == QLatin1String("plugin")) return hy3::plugin::run(rest);
    if (command == QLatin1String("gtfs")) return hy3::gtfs::run(rest);
    if (command == QLatin1String("chart")) return hy3::chart::run(rest);
    return hy3::arguments::usageError(
        command.isNull()
            ? QString()
            : text("unknown command %1", "%1 というコマンドはありません").arg(hy3::output::excerpt(command)),
        usageText());
}
