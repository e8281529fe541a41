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
    const std::optional<output::CheckArguments> parsed =
        output::checkArguments(args.mid(1), {QStringLiteral("--json")}, output::usage(usageLines()));
    if (!parsed) return 2;
    const bool json = parsed->has("--json");
    const QStringList& files = parsed->files;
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
