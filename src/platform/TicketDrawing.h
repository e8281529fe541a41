// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing a ticket plug-in's ticket with QPainter; barcodes come from libzint.
#include <QImage>
#include <QString>

#include "platform/TicketPlugin.h"

class QPaintDevice;

namespace QRB4Res {

// What one ticket may draw, whatever the plug-in and the stop name: the
// format's limits bound the file, these bound the time and memory of a draw,
// which runs on the GUI thread at every data step. An item that would go past
// them is left out; the items before it stand.
inline constexpr qint64 kTicketMaxPixels = 8 * 1024 * 1024;  // items' area on the ticket, summed
inline constexpr int kTicketMaxCharacters = 16384;           // characters of text laid out, summed
inline constexpr int kTicketMaxBarcodeData = 8192;           // characters coded into barcodes, summed
// A text is narrowed to fit its box down to this share of its width; a text
// still wider, or longer than kTicketMaxTextLength, is cut off with "…".
inline constexpr double kTicketMinSqueeze = 0.25;
inline constexpr int kTicketMaxTextLength = 1024;
// A draw expands a template to one character past what it may use, to tell a
// text that was cut: the expansion's own bound must leave room for that.
static_assert(kTicketMaxTextLength < kTemplateMaxExpansion && kTicketMaxBarcodeData < kTemplateMaxExpansion);

// What one draw did.
struct TicketWork {
    qint64 pixels = 0;    // the items' area on the ticket
    int characters = 0;   // characters of text laid out
    int barcodeData = 0;  // characters coded
    int encodes = 0;      // barcodes coded: once per symbology and data
    int leftOut = 0;      // items left out at the limits above
};

// Fills the ticket's area (PrevWidth x PrevHeight from the top-left corner)
// with its background and draws its items for one stop, each clipped to the
// ticket. A barcode whose data its symbology cannot code, or that cannot
// identify this route and stop, is left out.
TicketWork drawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPaintDevice* device);

// The barcode of data in symbology, one pixel per module, quiet zones
// included, black on white; a linear code is one row high. A null image when
// the data cannot be coded.
QImage encodeBarcode(TicketSymbology symbology, const QString& data);

// The barcode with modules of the given width in pixels, a linear code height
// pixels high; a 2-D code is square-moduled and ignores height.
QImage renderBarcode(TicketSymbology symbology, const QString& data, int moduleWidth, int height);

}  // namespace QRB4Res
