// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 plugin check: K72's verdict on a ticket plug-in, with the reader's own reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/TicketPlugin.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;

// A sample that cannot be opened comes back as an empty array. The test asserts on that before it
// derives the broken variants from these bytes.
QByteArray sample() {
    QFile f(QStringLiteral(K72_SOURCE_DIR "/samples/plugins/full.4SP"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Hy3PluginCheck, GivesTheReadersVerdictAndReason) {
    const QByteArray good = sample();
    ASSERT_FALSE(good.isEmpty());
    QByteArray unknownKey = good, badWidth = good;
    // The extra member goes right after the first brace and ends in a comma, so the text stays
    // well-formed JSON and only the key is new. The width edit puts 9999 in front of the digits
    // already there, so a width of 120 would become 9999120.
    unknownKey.insert(unknownKey.indexOf('{') + 1, "\"Colour\": 1, ");
    badWidth.replace("\"PrevWidth\": ", "\"PrevWidth\": 9999");
    testsupport::TempDir dir;
    const QString fifo = dir.path() + "/pipe.4SP";
    // Nothing ever opens the writing end, so a plain blocking open of this path would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString files[] = {dir.write("good.4SP", good),      dir.write("key.4SP", unknownKey),
                             dir.write("width.4SP", badWidth), dir.write("text.4SP", "{\"K72TicketPlugin\": 1,"),
                             dir.path() + "/missing.4SP",      fifo};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString reason;
        // The expected verdict and reason come from K72's reader on the same file, so the tool is
        // held to the reader's wording without a copy of it here.
        const bool k72Takes = QRB4Res::readTicketPlugin(file, &reason).has_value();
        const toolrun::ToolRun r = hy3({"plugin", "check", file});
        EXPECT_EQ(r.exitCode, k72Takes ? 0 : 2);
        if (k72Takes) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            continue;
        }
        ASSERT_FALSE(reason.isEmpty());
        EXPECT_EQ(r.out, (file + ": error: K72 does not take this plug-in: " + reason + "\n").toUtf8());
        const toolrun::ToolRun json = hy3({"plugin", "check", "--json", file});
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        EXPECT_EQ(o.value("code").toString(), "not-a-plugin");
        EXPECT_TRUE(o.value("message").toString().endsWith(reason));
    }
    // The loop only compares the tool with the reader and would also pass if both took every file.
    // This pins a real refusal.
    EXPECT_FALSE(QRB4Res::readTicketPlugin(files[1]).has_value()) << "the broken plug-ins are broken";
    // The good file adds no output and each broken one adds a line, hence two line ends.
    const toolrun::ToolRun both = hy3({"plugin", "check", files[0], files[1], files[2]});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.out.count('\n'), 2);
    EXPECT_EQ(hy3({"plugin", "check"}).exitCode, 2);
    EXPECT_EQ(hy3({"plugin", "verify", files[0]}).exitCode, 2);
}

}  // namespace
