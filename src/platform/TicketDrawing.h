#pragma once
// Drawing a ticket plug-in's ticket with QPainter; barcodes come from libzint.
#include <QImage>
#include <QString>

#include "platform/TicketPlugin.h"

class QPaintDevice;

namespace QRB4Res {

// Fills the ticket's area (PrevWidth x PrevHeight from the top-left corner)
// with its background and draws its items for one stop. A barcode whose data
// its symbology cannot code, or that cannot identify this route and stop, is
// left out.
void drawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPaintDevice* device);

// The barcode of data in symbology with modules of the given width in pixels
// and a quiet zone on each side, black on white; a 2-D code is square-moduled
// and ignores height. A null image when the data cannot be coded.
QImage renderBarcode(TicketSymbology symbology, const QString& data, int moduleWidth, int height);

}  // namespace QRB4Res
