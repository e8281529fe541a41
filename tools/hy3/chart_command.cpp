// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

#include "arguments.h"
#include "chart.h"
#include "chartdraw.h"
#include "convert.h"
#include "outfiles.h"
#include "output.h"
#include "platform/safeopen.h"
#include "route.h"

namespace hy3::chart {
namespace {

using output::text;

// A chart needs fonts and a painter, not a screen: the offscreen platform, whatever
// display the environment names.
// Qt's own notes about the session (no runtime folder, ...) are no concern of the chart,
// which reports its failures itself.
std::unique_ptr<QGuiApplication> guiApplication() {
    // Null tells the caller that it owns nothing: an application that is already running stays in
    // use and is not ended here.
    if (QGuiApplication::instance()) return nullptr;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static.
    // They are not const because Qt takes out the arguments it recognises.
    static int argc = 3;
    static char arg0[] = "hy3", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int badArguments(const QString& why) { return arguments::usageError(why, output::usage(usageLines())); }

}  // namespace

QStringList usageLines() {
    return {text("hy3 chart [--out FILE.svg|FILE.png] [--] FILE.hy3",
                 "hy3 chart [--out ファイル.svg|ファイル.png] [--] ファイル.hy3")};
}

int run(const QStringList& args) {
    const arguments::Arguments a(args, {arguments::valued("out")});
    // Help and usage errors are answered before the files are looked at, so "-h" works without a
    // file.
    if (const auto answer = a.answered(output::usage(usageLines()))) return *answer;
    if (a.files().size() > 1) return badArguments(text("one fare file at a time", "運賃データは一度に一つです"));
    if (a.files().isEmpty()) return badArguments({});
    const QString in = a.files()[0];
    QString out = a.value("out");
    // "a.b.hy3" becomes "a.b.svg" in the same folder: only the last suffix is replaced.
    if (out.isEmpty()) {
        const QFileInfo info(in);
        out = info.dir().filePath(info.completeBaseName() + QStringLiteral(".svg"));
    }
    // The suffix alone chooses the format. It is compared in lower case, so "X.PNG" passes, and a
    // bad one is refused before the fare file is opened.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
        return badArguments(
            text("--out %1: the chart is written as .svg or .png", "--out %1: 運賃表は .svg か .png で書きます")
                .arg(output::fileName(out)));

    QFile file;
    QString error;
    if (!platform::openRegularFile(in, &file, &error)) return output::fail(convert::cannotRead(in, error));
    const route::Read read = route::read(file);
    if (read.problem != route::Read::Problem::None)
        return output::fail(QStringLiteral("%1: %2").arg(output::fileName(in), route::describe(read)));

    const Chart c = build(read.records, QFileInfo(in).completeBaseName());
    // This must stay alive until the bytes are made: layout and drawing both need fonts, which
    // need the application.
    const auto app = guiApplication();
    const QByteArray bytes = suffix == QLatin1String("svg") ? toSvg(c) : toPng(c);
    // Both drawing functions report failure as empty bytes. Stopping here means no output file is
    // written for a failed drawing.
    if (bytes.isEmpty())
        return output::fail(text("cannot draw the chart of %1", "%1 の運賃表を描けません").arg(output::fileName(in)));
    if (!output::writeFiles({{out, bytes}}, &error)) return output::fail(error);
    return 0;
}

}  // namespace hy3::chart
