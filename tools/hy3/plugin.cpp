// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin.h"

#include "arguments.h"
#include "check.h"
#include "output.h"
#include "platform/TicketPlugin.h"

namespace hy3::plugin {

using output::text;

// Checks ticket plug-ins by handing each file to readTicketPlugin and turning a refusal into an
// error finding, formatted as text or JSON. The arguments are parsed in two stages, first for the
// command word and then for what follows it. The findings gather in one string, which is printed
// after the last file.
QStringList usageLines() {
    return {text("hy3 plugin check [--json] [--] FILE.4SP...", "hy3 plugin check [--json] [--] ファイル.4SP...")};
}

int run(const QStringList& args) {
    const QString usage = output::usage(usageLines());
    const arguments::Arguments command(args, {}, arguments::Arguments::kCommandWord);
    if (const auto answer = command.answered(usage)) return *answer;
    // With no command word, value(0) gives an empty string, so a missing command and an unknown
    // one end in the same usage error.
    if (command.files().value(0) != QLatin1String("check")) return arguments::usageError({}, usage);
    const arguments::Arguments a(command.files().mid(1), {arguments::flag("json")});
    if (const auto answer = a.answered(usage)) return *answer;
    if (a.files().isEmpty()) return arguments::usageError({}, usage);
    const bool json = a.isSet("json");
    const QStringList& files = a.files();
    int status = 0;
    QString out;
    for (const QString& file : files) {
        QString reason;
        if (QRB4Res::readTicketPlugin(file, &reason)) continue;
        // The reader's reason names the key and the byte offset; it is in English, as
        // the format's keys are.
        const check::Finding f{file,
                               0,
                               0,
                               check::Severity::Error,
                               QStringLiteral("not-a-plugin"),
                               text("K72 does not take this plug-in: %1", "K72 はこのプラグインを受け付けません: %1")
                                   .arg(output::escapeControls(reason))};
        out += (json ? check::formatJson(f) : check::formatText(f)) + u'\n';
        // The loop goes on after a refusal so that every file is judged; a later accepted file
        // prints nothing and leaves the 2 in place.
        status = 2;
    }
    output::print(stdout, out);
    return status;
}

}  // namespace hy3::plugin
