// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket plug-in reader on any bytes, and every plug-in it accepts drawn as the panel
// draws it: on a ticket of the plug-in's own size, for a stop of an ordinary name or of the
// longest the fare file allows. The reader's bounds must keep the drawing in bounds, in
// memory and in time (each input within the target's second).
#include <QImage>
#include <algorithm>

#include "fuzzsupport.h"
#include "platform/TicketDrawing.h"
#include "platform/TicketPlugin.h"
#include "platform/fonts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init(true);
    platform::installFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<QRB4Res::TicketPlugin> plugin = QRB4Res::parseTicketPlugin(bytes, &error);
    if (!plugin) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(plugin->items.size() <= QRB4Res::kPluginMaxItems);
    FUZZ_CHECK(plugin->companies.size() <= QRB4Res::kPluginMaxCompanies);
    FUZZ_CHECK(plugin->info.PrevWidth <= QRB4Res::kPluginMaxSide && plugin->info.PrevHeight <= QRB4Res::kPluginMaxSide);

    QRB4Res::TicketFields fields;
    // The longest name a fare file holds: 65535 bytes, double-byte characters in code page 932.
    static const QString longest(0xFFFF / 2, u'停');
    fields.stopName = bytes.size() % 2 ? longest : QStringLiteral("県立総合運動公園入口");
    fields.date = QStringLiteral("2026/12/20");
    fields.time = QStringLiteral("07:46");
    fields.company = plugin->companies.value(0);
    fields.routeNo = 123;
    fields.ticketNo = 12;
    fields.rowNo = 3;
    for (const QRB4Res::TicketItem& item : plugin->items) {
        const QString text = item.text.expand(fields, plugin->info.BarcodeRouteMode);
        FUZZ_CHECK(text.size() < 1 << 20);
    }
    QImage image(std::max(1, int(plugin->info.PrevWidth)), std::max(1, int(plugin->info.PrevHeight)),
                 QImage::Format_RGB32);
    const QRB4Res::TicketWork work = QRB4Res::drawTicket(*plugin, fields, &image);
    FUZZ_CHECK(work.pixels <= QRB4Res::kTicketMaxPixels && work.characters <= QRB4Res::kTicketMaxCharacters &&
               work.barcodeData <= QRB4Res::kTicketMaxBarcodeData);
    return 0;
}
