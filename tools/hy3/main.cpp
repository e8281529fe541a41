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
// Messages are in Japanese when the locale is Japanese, in English otherwise.
#include <QStringList>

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

using output::print;
using output::text;

QString usageText() {
    QStringList commands{text("hy3 pack [--encoding=utf-8|cp932] IN.csv OUT.hy3",
                              "hy3 pack [--encoding=utf-8|cp932] 入力.csv 出力.hy3"),
                         text("hy3 dump IN.hy3", "hy3 dump 入力.hy3"),
                         text("hy3 check [--json] [--notes] [--] FILE.hy3...",
                              "hy3 check [--json] [--notes] [--] ファイル.hy3...")};
    commands << tape::usageLines() << plugin::usageLines() << gtfs::usageLines() << chart::usageLines();
    return output::usage(commands) + text("CSV (UTF-8 or CP932), one row per stop: stop name, ticket number, then up to %1 data\n"
                   "columns; missing or empty columns are 0. At most %2 rows. A name byte that is\n"
                   "no CP932 character of its own is written as ⟨HH⟩ (hex).\n"
                   "check: exit status 0 clean, 1 warnings, 2 errors; --json writes one JSON\n"
                   "object per finding; --notes also reports stop names that scroll.\n",
                   "CSV（UTF-8 か CP932）は 1 行に 1 停留所: 停留所名、整理券番号、続いて最大 %1 列のデータ。\n"
                   "ない列や空の列は 0 です。行は最大 %2 行。CP932 の 1 文字にならない名前のバイトは\n"
                   "⟨HH⟩（16 進）と書きます。\n"
                   "check: 終了コードは 0 問題なし、1 警告あり、2 エラーあり。--json は指摘ごとに 1 行の\n"
                   "JSON を書き、--notes はスクロールする停留所名も知らせます。\n")
                  .arg(hy3::kDataColumns)
                  .arg(convert::kMaxRows);
}

void usage(FILE* to) { print(to, usageText()); }

int runPack(QStringList args) {
    std::optional<encoding::Encoding> forced;
    QString error;
    if (!encoding::takeOption(&args, &forced, &error)) {
        print(stderr, QStringLiteral("hy3: %1\n").arg(error));
        usage(stderr);
        return 2;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--")) args.removeFirst();
    if (args.size() != 2) {
        usage(stderr);
        return 2;
    }
    return convert::pack(args[0], args[1], forced);
}

int runCheck(const QStringList& args) {
    const std::optional<output::CheckArguments> parsed =
        output::checkArguments(args, {QStringLiteral("--json"), QStringLiteral("--notes")}, usageText());
    if (!parsed) return 2;
    const bool json = parsed->has("--json");
    check::Options options;
    options.notes = parsed->has("--notes");
    const QStringList& files = parsed->files;
    const glyphs::Faces faces;
    for (const QString& face : faces.notInstalled())
        print(stderr, text("hy3: the face %1 is not installed: its glyphs are not checked\n",
                           "hy3: 書体 %1 がインストールされていないため、その字形は調べません\n")
                          .arg(face));
    options.glyphs = [&faces](char32_t c) { return faces.missing(c); };

    int status = 0;
    for (const QString& file : files) {
        const QList<check::Finding> findings = check::checkFile(file, options);
        QString out;
        for (const check::Finding& f : findings) out += (json ? check::formatJson(f) : check::formatText(f)) + u'\n';
        print(stdout, out);
        status = std::max(status, check::exitStatus(findings));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 1 && args[0] == "--version") {
        print(stdout, k72::versionText(QStringLiteral("hy3 (K72)")));
        return 0;
    }
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        usage(stdout);
        return 0;
    }
    if (!args.isEmpty() && args[0] == "pack") return runPack(args.mid(1));
    if (args.size() == 2 && args[0] == "dump") return convert::dump(args[1]);
    if (!args.isEmpty() && args[0] == "check") return runCheck(args.mid(1));
    if (!args.isEmpty() && args[0] == "tp") return tape::run(args.mid(1));
    if (!args.isEmpty() && args[0] == "plugin") return plugin::run(args.mid(1));
    if (!args.isEmpty() && args[0] == "gtfs") return gtfs::run(args.mid(1));
    if (!args.isEmpty() && args[0] == "chart") return chart::run(args.mid(1));
    usage(stderr);
    return 2;
}
