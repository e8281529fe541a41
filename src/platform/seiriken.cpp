// Ticket drawing through a ticket plug-in.
//
// No plug-in file format is supported yet: every path, whether it names a file
// or not, finds no plug-in, nothing is drawn and the result is 0. The caller
// has already cleared the preview, so the preview stays blank.
#include "platform/QRB4Res.h"

namespace QRB4Res {

int32_t QR4_DrawSeiriken(const QByteArray& /*pluginPath*/, QPaintDevice* /*device*/, const QByteArray& /*stopName*/,
                         const QByteArray& /*dateText*/, const QByteArray& /*timeText*/, int32_t /*routeNo*/,
                         int16_t /*ticketNo*/, int16_t /*rowNo*/, int16_t /*companyIndex*/) {
    return 0;
}

}  // namespace QRB4Res
