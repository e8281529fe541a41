#include "plugin.h"

#include "check.h"
#include "output.h"
#include "platform/TicketPlugin.h"

namespace plugin {

using output::text;

QStringList usageLines() {
    return {text("hy3 plugin check [--json] [--] FILE.4SP...", "hy3 plugin check [--json] [--] ファイル.4SP...")};
}

int run(const QStringList& args) {
    if (args.value(0) != QLatin1String("check")) {
        output::print(stderr, output::usage(usageLines()));
        return 2;
    }
    bool json = false;
    QStringList files;
    bool optionsEnd = false;  // after "--" every argument is a file
    for (const QString& a : args.mid(1)) {
        if (optionsEnd || !a.startsWith(QLatin1String("--"))) {
            files << a;
        } else if (a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else {
            output::print(stderr, text("hy3: unknown option %1\n", "hy3: %1 というオプションはありません\n").arg(a));
            output::print(stderr, output::usage(usageLines()));
            return 2;
        }
    }
    if (files.isEmpty()) {
        output::print(stderr, output::usage(usageLines()));
        return 2;
    }
    int status = 0;
    QString out;
    for (const QString& file : files) {
        QString reason;
        if (QRB4Res::readTicketPlugin(file, &reason)) continue;
        // The reader's reason names the key and the byte offset; it is in English, as
        // the format's keys are.
        const check::Finding f{file, 0, 0, check::Severity::Error, QStringLiteral("not-a-plugin"),
                               text("K72 does not take this plug-in: %1", "K72 はこのプラグインを受け付けません: %1")
                                   .arg(output::escapeControls(reason))};
        out += (json ? check::formatJson(f) : check::formatText(f)) + u'\n';
        status = 2;
    }
    output::print(stdout, out);
    return status;
}

}  // namespace plugin
