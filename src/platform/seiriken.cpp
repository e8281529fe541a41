// SPDX-License-Identifier: GPL-3.0-or-later
// Ticket plug-in access: remarks, company names and the drawn ticket, each
// from the plug-in file read at the call.
#include <QComboBox>
#include <QPlainTextEdit>

#include "platform/QRB4ResWidgets.h"
#include "platform/TicketDrawing.h"
#include "platform/TicketPlugin.h"
#include "platform/cp932.h"

namespace QRB4Res {

namespace {
std::optional<TicketPlugin> load(const QString& pluginPath) { return readTicketPlugin(pluginPath); }
}  // namespace

void QR4_SetPlgComment(const QString& pluginPath, QPlainTextEdit* box) {
    const std::optional<TicketPlugin> plugin = load(pluginPath);
    if (plugin && box) box->setPlainText(plugin->remarks);
}

void QR4_SetCorpAddList(const QString& pluginPath, QComboBox* list) {
    const std::optional<TicketPlugin> plugin = load(pluginPath);
    if (!plugin || !list) return;
    // A list takes its first entry when names enter it empty; the choice is
    // the operator's, so the chosen entry stays what it was (none, -1).
    const int chosen = list->currentIndex();
    list->addItems(plugin->companies);
    list->setCurrentIndex(chosen);
}

int32_t QR4_DrawSeiriken(const QString& pluginPath, QPaintDevice* device, const QByteArray& stopName,
                         const QByteArray& dateText, const QByteArray& timeText, int32_t routeNo, int16_t ticketNo,
                         int16_t rowNo, int16_t companyIndex) {
    const std::optional<TicketPlugin> plugin = load(pluginPath);
    if (!plugin || !device) return 0;
    TicketFields fields;
    fields.stopName = platform::fromCp932(stopName);
    fields.date = platform::fromCp932(dateText);
    fields.time = platform::fromCp932(timeText);
    if (companyIndex >= 0 && companyIndex < plugin->companies.size()) fields.company = plugin->companies[companyIndex];
    fields.routeNo = routeNo;
    fields.ticketNo = ticketNo;
    fields.rowNo = rowNo;
    drawTicket(*plugin, fields, device);
    return 1;
}

}  // namespace QRB4Res
