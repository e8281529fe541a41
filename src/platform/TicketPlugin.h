// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ticket plug-ins (".4SP"): a JSON text that describes a ticket declaratively
// (its size and capabilities, remarks, company names and the items drawn).
// The reader validates strictly and never runs anything from the file; a
// file that breaks any rule is no plug-in at all. Qt Core only: the drawing
// is TicketDrawing's.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/PlgInfo.h"

namespace QRB4Res {

// Bounds of what a plug-in may hold.
inline constexpr qint64 kPluginMaxBytes = 256 * 1024;
inline constexpr int kPluginMaxItems = 256;
inline constexpr int kPluginMaxSide = 1024;        // ticket width and height
inline constexpr int kPluginMaxCoordinate = 4096;  // item positions, either sign
inline constexpr int kPluginMaxCompanies = 64;
inline constexpr int kPluginMaxRemarks = 4096;  // characters
inline constexpr int kPluginMaxTemplate = 256;  // characters of a text or barcode template
// The most characters a template expands to, whatever the stop name: more
// than any drawing of a ticket uses. A template of kPluginMaxTemplate stop
// names of the longest a fare file holds would otherwise build megabytes.
inline constexpr qsizetype kTemplateMaxExpansion = 16384;

// What a ticket shows at one stop.
struct TicketFields {
    QString stopName;
    QString date;
    QString time;
    QString company;  // empty when no company is chosen
    int32_t routeNo = 0;
    int16_t ticketNo = 0;
    int16_t rowNo = 0;
};

// A text with placeholders, parsed once: "{ticket:3}" is the ticket number
// with at least three digits, "{{" and "}}" are literal braces.
class TicketTemplate {
public:
    enum class Field { Literal, StopName, Date, Time, Route, RouteCode, Ticket, Row, Company };
    struct Piece {
        Field field = Field::Literal;
        QString literal;
        int width = 0;  // zero padding of a number, 0 for none
    };

    // Parses text; nullopt when a placeholder is unknown, unclosed or a brace is stray.
    static std::optional<TicketTemplate> parse(const QString& text);
    // The text for one stop, cut to its first maxLength characters, at most
    // kTemplateMaxExpansion (the rest is not built at all). routeMode is the
    // plug-in's BarcodeRouteMode.
    QString expand(const TicketFields& fields, int32_t routeMode, qsizetype maxLength = kTemplateMaxExpansion) const;
    const QList<Piece>& pieces() const { return pieces_; }

private:
    QList<Piece> pieces_;
};

enum class TicketItemKind { Text, Line, Box, Barcode };
enum class TicketFace { Gothic, Mincho, PGothic };
enum class TicketAlign { Left, Center, Right };
enum class TicketSymbology { Code128, Code39, Nw7, Itf, Ean13, Qr };

struct TicketItem {
    TicketItemKind kind = TicketItemKind::Text;
    QRect rect;           // text, box and barcode
    QPoint from, to;      // line
    TicketTemplate text;  // text: what is written; barcode: what is coded
    TicketFace face = TicketFace::Gothic;
    double points = 9;
    bool bold = false;
    TicketAlign align = TicketAlign::Left;
    int lineWidth = 1;   // line and box outline; 0 draws no outline
    bool fill = false;   // box
    uint32_t color = 0;  // 0xRRGGBB
    TicketSymbology symbology = TicketSymbology::Code128;
};

struct TicketPlugin {
    PlgInfo info;
    QString remarks;
    QStringList companies;
    uint32_t background = 0xFFFFFF;
    QList<TicketItem> items;
};

// Reads and validates the plug-in at path. nullopt for anything that is not a
// valid plug-in: a missing or special file, one larger than kPluginMaxBytes,
// a text that is not JSON in UTF-8, or any rule of the format broken; error
// (when given) then says why, for route makers checking their files.
std::optional<TicketPlugin> readTicketPlugin(const QString& path, QString* error = nullptr);
// The same on the file's bytes.
std::optional<TicketPlugin> parseTicketPlugin(const QByteArray& bytes, QString* error = nullptr);

// Whether a barcode can identify this stop on this route: the route within
// 1..RouteMax and the row within StopRangeLow..StopRangeHigh.
bool barcodeCovers(const PlgInfo& info, const TicketFields& fields);

}  // namespace QRB4Res
