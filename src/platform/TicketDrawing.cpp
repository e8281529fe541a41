/*
 * Paints a ticket described by a plug-in onto a paint device, with zint producing the barcodes.
 * drawTicket fills the background and then walks the items in order, so a later item covers an
 * earlier one. Texts and barcode data are first expanded from the ticket's fields, then handed to
 * drawText or drawBarcode. Both clip to the item's box and restore the painter, so neither clip
 * nor scaling reaches the next item.
 */
#include "platform/TicketDrawing.h"

#include <QPainter>
#include <memory>
#include <zint.h>

#include "platform/fonts.h"

namespace QRB4Res {

namespace {

int zintSymbology(TicketSymbology s) {
    switch (s) {
    case TicketSymbology::Code128: return BARCODE_CODE128;
    case TicketSymbology::Code39: return BARCODE_CODE39;
    case TicketSymbology::Nw7: return BARCODE_CODABAR;
    case TicketSymbology::Itf: return BARCODE_C25INTER;
    case TicketSymbology::Ean13: return BARCODE_EANX;
    case TicketSymbology::Qr: return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

bool isTwoDimensional(TicketSymbology s) { return s == TicketSymbology::Qr; }

// Red is in the high byte here, 0xRRGGBB: 0xFF8000 gives 255, 128, 0. The top eight bits are
// ignored.
QColor rgb(uint32_t c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

const QString& familyOf(TicketFace face) {
    switch (face) {
    case TicketFace::Mincho: return platform::kMsMincho;
    case TicketFace::PGothic: return platform::kMsPGothic;
    case TicketFace::Gothic: break;
    }
    return platform::kMsGothic;
}

// A text aligned in its box and centred vertically; a text wider than its box
// is narrowed to fit, as ticket printers condense long stop names.
void drawText(QPainter& p, const TicketItem& item, const QString& text) {
    if (text.isEmpty()) return;
    const QFont font = platform::designFont(familyOf(item.face), item.points, item.bold);
    p.setFont(font);
    p.setPen(rgb(item.color));
    const QFontMetrics fm(font);
    const QRect r = item.rect;
    const int width = fm.horizontalAdvance(text);
    // A text 150 wide in a box of 100 gets squeeze 0.67 and is shown 100 wide, so each alignment
    // then starts at the left edge. Shorter texts are not stretched.
    const double squeeze = width > r.width() ? double(r.width()) / width : 1.0;
    const double shown = width * squeeze;
    double x = r.left();
    if (item.align == TicketAlign::Center) x += (r.width() - shown) / 2;
    if (item.align == TicketAlign::Right) x += r.width() - shown;
    // With a box 20 high and a font of height 16 and ascent 13, the baseline lies 2 + 13 = 15
    // below the top.
    const double baseline = r.top() + (r.height() - fm.height()) / 2.0 + fm.ascent();
    p.save();
    p.setClipRect(r);
    // The origin moves to the text's start before scaling, so the squeeze narrows the text without
    // shifting it.
    p.translate(x, baseline);
    p.scale(squeeze, 1.0);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// The widest module that fits the barcode into its box, at least one pixel.
void drawBarcode(QPainter& p, const TicketItem& item, const QString& data) {
    const QRect r = item.rect;
    // Rendered at one pixel per module, the image's width is the number of modules, quiet zones
    // included. Data that cannot be encoded leaves the box without a barcode.
    const QImage unit = renderBarcode(item.symbology, data, 1, 1);
    if (unit.isNull()) return;
    const int side = isTwoDimensional(item.symbology) ? qMin(r.width(), r.height()) : r.width();
    // Whole pixels keep the bars even: 90 modules in a box 200 wide get 2 pixels each, 180 in
    // total, and centring leaves 10 on either side. A QR code has to fit the shorter side.
    const int module = qMax(1, side / unit.width());
    const QImage bars = renderBarcode(item.symbology, data, module, r.height());
    const QPoint at(r.left() + (r.width() - bars.width()) / 2, r.top() + (r.height() - bars.height()) / 2);
    p.save();
    p.setClipRect(r);
    p.drawImage(at, bars);
    p.restore();
}

}  // namespace

QImage renderBarcode(TicketSymbology symbology, const QString& data, int moduleWidth, int height) {
    const QByteArray bytes = data.toUtf8();
    if (bytes.isEmpty() || moduleWidth < 1) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return {};
    symbol->symbology = zintSymbology(symbology);
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f;  // one pixel per module; scaled below without blending
    symbol->input_mode = UNICODE_MODE;
    // zint's warnings lie below ZINT_ERROR and are accepted; from there on no image is returned.
    // The smart pointer frees the symbol on each way out.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap)
        return {};
    const int w = symbol->bitmap_width, h = symbol->bitmap_height;
    QImage raw(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // zint's rows are packed RGB triples without padding, while QImage rows may be padded, so
        // each target row is fetched with scanLine.
        const unsigned char* px = symbol->bitmap + size_t(y) * w * 3;
        auto* line = reinterpret_cast<QRgb*>(raw.scanLine(y));
        for (int x = 0; x < w; ++x, px += 3) line[x] = qRgb(px[0], px[1], px[2]);
    }
    // Both sides grow by the same factor to keep the modules square; height is not used here. Fast
    // transformation repeats pixels and so keeps the edges sharp.
    if (isTwoDimensional(symbology))
        return raw.scaled(w * moduleWidth, h * moduleWidth, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A linear code repeats one row of modules over the whole height.
    return raw.copy(0, h / 2, w, 1).scaled(w * moduleWidth, qMax(1, height), Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
}

void drawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPaintDevice* device) {
    if (!device) return;
    QPainter p(device);
    p.fillRect(QRect(0, 0, plugin.info.PrevWidth, plugin.info.PrevHeight), rgb(plugin.background));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Decided once for the whole ticket: when the fields are not covered, barcode items are left
    // out and the other items are still drawn.
    const bool barcodes = barcodeCovers(plugin.info, fields);
    for (const TicketItem& item : plugin.items) {
        switch (item.kind) {
        case TicketItemKind::Text:
            drawText(p, item, item.text.expand(fields, plugin.info.BarcodeRouteMode));
            break;
        case TicketItemKind::Line:
            p.setPen(QPen(rgb(item.color), item.lineWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(item.from, item.to);
            break;
        case TicketItemKind::Box: {
            const QColor c = rgb(item.color);
            if (item.fill) p.fillRect(item.rect, c);
            if (item.lineWidth > 0) {
                // An outline of lineWidth pixels inside the box.
                const int lw = qMin(item.lineWidth, qMin(item.rect.width(), item.rect.height()));
                const QRect r = item.rect;
                p.fillRect(QRect(r.left(), r.top(), r.width(), lw), c);
                // QRect's bottom() is the last row inside, hence the + 1: top 10, height 20 and lw
                // 2 give bottom 29 and a strip over rows 28 and 29. The right edge works the same
                // way.
                p.fillRect(QRect(r.left(), r.bottom() - lw + 1, r.width(), lw), c);
                p.fillRect(QRect(r.left(), r.top(), lw, r.height()), c);
                p.fillRect(QRect(r.right() - lw + 1, r.top(), lw, r.height()), c);
            }
            break;
        }
        case TicketItemKind::Barcode:
            if (barcodes) drawBarcode(p, item, item.text.expand(fields, plugin.info.BarcodeRouteMode));
            break;
        }
    }
}

}  // namespace QRB4Res
