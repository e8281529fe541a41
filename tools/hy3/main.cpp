// hy3: converts fare data between route makers' CSV and the binary .hy3 form, and checks
// route files before they go onto a bus.
//   hy3 pack IN.csv OUT.hy3   one row per stop: stop name, ticket number, up to 150 data
//                             columns (missing ones are 0, an empty field is 0)
//   hy3 dump IN.hy3           the same CSV on standard output
//   hy3 check [--json] [--notes] FILE...
//                             one line per finding; exit 0 clean, 1 warnings, 2 errors
#include <QStringList>

#include "check.h"
#include "convert.h"
#include "glyphs.h"
#include "operation/CommandLine.h"
#include "output.h"

namespace {

using output::print;

void usage(FILE* to) {
    print(to, QStringLiteral("usage: hy3 pack IN.csv OUT.hy3\n"
                             "       hy3 dump IN.hy3\n"
                             "       hy3 check [--json] [--notes] [--] FILE.hy3...\n"
                             "CSV (UTF-8), one row per stop: stop name, ticket number, then up to %1 data\n"
                             "columns; missing or empty columns are 0. At most %2 rows. A name byte that is\n"
                             "no CP932 character of its own is written as ⟨HH⟩ (hex).\n"
                             "check: exit status 0 clean, 1 warnings, 2 errors; --json writes one JSON\n"
                             "object per finding; --notes also reports stop names that scroll.\n")
                  .arg(hy3::kDataColumns)
                  .arg(convert::kMaxRows));
}

int runCheck(const QStringList& args) {
    bool json = false;
    check::Options options;
    QStringList files;
    bool optionsEnd = false;  // after "--" every argument is a file
    for (const QString& a : args) {
        if (optionsEnd || !a.startsWith(QLatin1String("--"))) {
            files << a;
        } else if (a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a == QLatin1String("--notes")) {
            options.notes = true;
        } else {
            print(stderr, QStringLiteral("hy3: unknown option %1\n").arg(a));
            usage(stderr);
            return 2;
        }
    }
    if (files.isEmpty()) {
        usage(stderr);
        return 2;
    }
    const glyphs::Faces faces;
    for (const QString& face : faces.notInstalled())
        print(stderr, QStringLiteral("hy3: the face %1 is not installed: its glyphs are not checked\n").arg(face));
    options.glyphs = [&faces](char32_t c) { return faces.missing(c); };

    int status = 0;
    for (const QString& file : files) {
        const QList<check::Finding> findings = check::checkFile(file, options);
        QString text;
        for (const check::Finding& f : findings) text += (json ? check::formatJson(f) : check::formatText(f)) + u'\n';
        print(stdout, text);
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
    if (args.size() == 3 && args[0] == "pack") return convert::pack(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump") return convert::dump(args[1]);
    if (!args.isEmpty() && args[0] == "check") return runCheck(args.mid(1));
    usage(stderr);
    return 2;
}
