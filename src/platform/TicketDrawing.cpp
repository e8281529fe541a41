// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TicketDrawing.h"

#include <zint.h>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/devlog.h"
#include "platform/fonts.h"

namespace QRB4Res {

namespace {

int zintSymbology(TicketSymbology s) {
    switch (s) {
        case TicketSymbology::Code128:
            return BARCODE_CODE128;
        case TicketSymbology::Code39:
            return BARCODE_CODE39;
        case TicketSymbology::Nw7:
            return BARCODE_CODABAR;
        case TicketSymbology::Itf:
            return BARCODE_C25INTER;
        case TicketSymbology::Ean13:
            return BARCODE_EANX;
        case TicketSymbology::Qr:
            return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

bool isTwoDimensional(TicketSymbology s) { return s == TicketSymbology::Qr; }

// Red is in the high byte here, 0xRRGGBB: 0xFF8000 gives 255, 128, 0. The top eight bits are
// ignored.
QColor rgb(uint32_t c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

const QString& familyOf(TicketFace face) {
    switch (face) {
        case TicketFace::Mincho:
            return platform::kMsMincho;
        case TicketFace::PGothic:
            return platform::kMsPGothic;
        case TicketFace::Gothic:
            break;
    }
    return platform::kMsGothic;
}

qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The part of line within area (Liang-Barsky); false when none of it is.
bool clipLine(QLineF& line, const QRectF& area) {
    const double p[4] = {-line.dx(), line.dx(), -line.dy(), line.dy()};
    const double q[4] = {line.x1() - area.left(), area.right() - line.x1(), line.y1() - area.top(),
                         area.bottom() - line.y1()};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    line = QLineF(line.pointAt(t0), line.pointAt(t1));
    return true;
}

// One draw: the painter clipped to the ticket, what has been done so far, and
// the barcodes coded, each once per symbology and data.
class TicketPainter {
public:
    TicketPainter(const TicketPlugin& plugin, const TicketFields& fields, QPaintDevice* device)
        : plugin_(plugin), fields_(fields), p_(device), ticket_(0, 0, plugin.info.PrevWidth, plugin.info.PrevHeight) {}

    TicketWork draw() {
        p_.fillRect(ticket_, rgb(plugin_.background));
        p_.setClipRect(ticket_);
        p_.setRenderHint(QPainter::Antialiasing, false);
        const bool barcodes = barcodeCovers(plugin_.info, fields_);
        for (index_ = 0; index_ < plugin_.items.size(); ++index_) {
            const TicketItem& item = plugin_.items[index_];
            switch (item.kind) {
                case TicketItemKind::Text:
                    drawText(item);
                    break;
                case TicketItemKind::Line:
                    drawLine(item);
                    break;
                case TicketItemKind::Box:
                    drawBox(item);
                    break;
                case TicketItemKind::Barcode:
                    if (barcodes) drawBarcode(item);
                    break;
            }
        }
        return work_;
    }

private:
    QString expand(const TicketItem& item, qsizetype maxLength) const {
        return item.text.expand(fields_, plugin_.info.BarcodeRouteMode, maxLength);
    }

    bool leaveOut(const char* limit) {
        ++work_.leftOut;
        qCDebug(platform::logPlugin) << "ticket item" << index_ << "left out: the ticket's" << limit << "are spent";
        return false;
    }

    // Counts pixels of the ticket for the current item; false, and the item
    // left out, when they would pass the limit.
    bool takePixels(qint64 pixels) {
        if (work_.pixels + pixels > kTicketMaxPixels) return leaveOut("pixels");
        work_.pixels += pixels;
        return true;
    }

    // A text aligned in its box and centred vertically; a text wider than its
    // box is narrowed to fit, as ticket printers condense long stop names, down
    // to kTicketMinSqueeze, and cut off with "…" beyond that. Of a long stop
    // name only what the box can show is built and laid out.
    void drawText(const TicketItem& item) {
        const QRect r = item.rect;
        const QRect shown = r & ticket_;
        if (shown.isEmpty()) return;
        // The text's width at the narrowest, and the characters that could fit
        // into it at one pixel each, at most kTicketMaxTextLength.
        const int widest = int(std::ceil(r.width() / kTicketMinSqueeze));
        const int limit = std::min(widest, kTicketMaxTextLength);
        QString text = expand(item, qsizetype(limit) + 1);
        if (text.isEmpty()) return;
        const bool cut = text.size() > limit;
        if (cut) text.truncate(limit);
        if (text.size() > kTicketMaxCharacters - work_.characters) {
            leaveOut("characters");
            return;
        }
        if (!takePixels(area(shown))) return;
        const QFont font = platform::designFont(familyOf(item.face), item.points, item.bold);
        const QFontMetrics fm(font);
        // Measured a piece at a time until it is wider than the box can show.
        constexpr qsizetype kPiece = 256;
        qsizetype measured = 0;
        int width = 0;
        while (measured < text.size() && width <= widest) {
            const qsizetype n = std::min(kPiece, text.size() - measured);
            width += fm.horizontalAdvance(text.mid(measured, n));
            measured += n;
        }
        work_.characters += int(measured);
        text.truncate(measured);
        if (text.back().isHighSurrogate()) text.chop(1);
        if (width > widest)
            text = fm.elidedText(text, Qt::ElideRight, widest);
        else if (cut)
            text = text.chopped(text.size() > 1 && text[text.size() - 2].isHighSurrogate() ? 2 : 1) + u'…';
        width = fm.horizontalAdvance(text);
        const double squeeze = width > r.width() ? double(r.width()) / width : 1.0;
        const double shownWidth = width * squeeze;
        double x = r.left();
        if (item.align == TicketAlign::Center) x += (r.width() - shownWidth) / 2;
        if (item.align == TicketAlign::Right) x += r.width() - shownWidth;
        const double baseline = r.top() + (r.height() - fm.height()) / 2.0 + fm.ascent();
        p_.save();
        p_.setFont(font);
        p_.setPen(rgb(item.color));
        p_.setClipRect(shown);
        p_.translate(x, baseline);
        p_.scale(squeeze, 1.0);
        p_.drawText(QPointF(0, 0), text);
        p_.restore();
    }

    // A line counts the part of it on the ticket, with room for its width at
    // each end; the painter's clip keeps the drawing to that part.
    void drawLine(const TicketItem& item) {
        const int w = item.lineWidth;
        QLineF onTicket(item.from, item.to);
        if (!clipLine(onTicket, QRectF(ticket_).adjusted(-w, -w, w, w))) return;
        if (!takePixels(qint64(std::ceil((onTicket.length() + w) * w)))) return;
        p_.setPen(QPen(rgb(item.color), w, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(item.from, item.to);
    }

    // Filled, and an outline of lineWidth pixels inside the box.
    void drawBox(const TicketItem& item) {
        const QRect r = item.rect;
        if (!r.intersects(ticket_)) return;
        const int lw = qMin(item.lineWidth, qMin(r.width(), r.height()));
        const QRect strips[4] = {
            QRect(r.left(), r.top(), r.width(), lw), QRect(r.left(), r.bottom() - lw + 1, r.width(), lw),
            QRect(r.left(), r.top(), lw, r.height()), QRect(r.right() - lw + 1, r.top(), lw, r.height())};
        qint64 pixels = item.fill ? area(r & ticket_) : 0;
        if (lw > 0)
            for (const QRect& strip : strips) pixels += area(strip & ticket_);
        if (!takePixels(pixels)) return;
        const QColor c = rgb(item.color);
        if (item.fill) p_.fillRect(r & ticket_, c);
        if (lw > 0)
            for (const QRect& strip : strips) p_.fillRect(strip & ticket_, c);
    }

    // Centred in its box with the widest module that fits, at least one pixel;
    // the modules are scaled as they are drawn, so only the ticket's part of
    // the barcode is ever written.
    void drawBarcode(const TicketItem& item) {
        const QRect r = item.rect;
        const QRect shown = r & ticket_;
        if (shown.isEmpty()) return;
        const int room = kTicketMaxBarcodeData - work_.barcodeData;
        const QString data = expand(item, room + 1);
        if (data.isEmpty()) return;
        const auto key = qMakePair(int(item.symbology), data);
        auto coded = codes_.constFind(key);
        if (coded == codes_.cend()) {
            if (data.size() > room) {
                leaveOut("barcode data");
                return;
            }
            if (!takePixels(area(shown))) return;
            work_.barcodeData += int(data.size());
            ++work_.encodes;
            coded = codes_.insert(key, encodeBarcode(item.symbology, data));
        } else if (!takePixels(area(shown))) {
            return;
        }
        const QImage& unit = *coded;
        if (unit.isNull()) return;
        const bool square = isTwoDimensional(item.symbology);
        const int module = qMax(1, (square ? qMin(r.width(), r.height()) : r.width()) / unit.width());
        const QSize size(unit.width() * module, square ? unit.height() * module : r.height());
        const QPoint at(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2);
        p_.save();
        p_.setClipRect(shown);
        p_.drawImage(QRect(at, size), unit);
        p_.restore();
    }

    const TicketPlugin& plugin_;
    const TicketFields& fields_;
    QPainter p_;
    const QRect ticket_;
    qsizetype index_ = 0;
    TicketWork work_;
    QHash<QPair<int, QString>, QImage> codes_;
};

}  // namespace

QImage encodeBarcode(TicketSymbology symbology, const QString& data) {
    const QByteArray bytes = data.toUtf8();
    if (bytes.isEmpty()) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return {};
    symbol->symbology = zintSymbology(symbology);
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f;  // one pixel per module
    symbol->input_mode = UNICODE_MODE;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap)
        return {};
    const int w = symbol->bitmap_width;
    // A linear code repeats one row of modules over its height.
    const int first = isTwoDimensional(symbology) ? 0 : symbol->bitmap_height / 2;
    const int h = isTwoDimensional(symbology) ? symbol->bitmap_height : 1;
    QImage raw(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const unsigned char* px = symbol->bitmap + size_t(first + y) * w * 3;
        auto* line = reinterpret_cast<QRgb*>(raw.scanLine(y));
        for (int x = 0; x < w; ++x, px += 3) line[x] = qRgb(px[0], px[1], px[2]);
    }
    return raw;
}

QImage renderBarcode(TicketSymbology symbology, const QString& data, int moduleWidth, int height) {
    const QImage unit = encodeBarcode(symbology, data);
    if (unit.isNull() || moduleWidth < 1) return {};
    const int h = isTwoDimensional(symbology) ? unit.height() * moduleWidth : qMax(1, height);
    return unit.scaled(unit.width() * moduleWidth, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TicketWork drawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPaintDevice* device) {
    if (!device) return {};
    return TicketPainter(plugin, fields, device).draw();
}

}  // namespace QRB4Res
