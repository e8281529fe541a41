// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TicketPlugin.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/safeopen.h"

namespace QRB4Res {

namespace {

// Turns the JSON text of a ticket plug-in into a checked TicketPlugin and builds an item's text or
// barcode data for one stop. readTicketPlugin opens the file and hands its bytes to
// parseTicketPlugin, which runs a Checker over the parsed document; the first failure ends the
// check, and its message goes to the caller in place of a plug-in. Texts with placeholders are
// split into pieces by TicketTemplate::parse during that check, so a bad one refuses the plug-in
// at load. At drawing time TicketTemplate::expand joins the pieces with the stop's values, and
// barcodeCovers tells whether barcodes apply to that stop.
constexpr int kFormatVersion = 1;
// Widest zero padding a placeholder may ask for; parse also wants the width written as one digit,
// so raising this alone would not admit 10.
constexpr int kMaxPadding = 9;

// Ties the name written between braces to its field. numeric tells whether a padding width may
// follow the name: "{route:3}" is accepted, "{stop:3}" refuses the template.
struct FieldName {
    const char* name;
    TicketTemplate::Field field;
    bool numeric;
};
// A new placeholder needs an entry here for parse to know it and a case in expand's switch to give
// it a value.
constexpr FieldName kFieldNames[] = {
    {"stop", TicketTemplate::Field::StopName, false},
    {"date", TicketTemplate::Field::Date, false},
    {"time", TicketTemplate::Field::Time, false},
    {"route", TicketTemplate::Field::Route, true},
    {"routecode", TicketTemplate::Field::RouteCode, true},
    {"ticket", TicketTemplate::Field::Ticket, true},
    {"row", TicketTemplate::Field::Row, true},
    {"company", TicketTemplate::Field::Company, false},
};

// The minus sign is not counted in width: -5 at width 3 gives "-005". A number longer than width
// keeps its digits, so 1234 at width 3 stays "1234", and width 0 means no padding.
QString padded(qint64 value, int width) {
    QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, u'0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// Validation of one JSON document. Each check records the first failure and
// returns false, so the caller can stop at once.
class Checker {
public:
    // Empty until a check fails; parseTicketPlugin reads it only after plugin() has returned
    // false.
    QString error;

    // Returning false lets a check fail with one "return fail(...)". A later message never
    // replaces the first, which names the place where the trouble was found.
    bool fail(const QString& what) {
        if (error.isEmpty()) error = what;
        return false;
    }

    // Refuses a misspelt optional key, which would otherwise pass as absent and silently leave its
    // default in force.
    bool onlyKeys(const QJsonObject& o, const QString& where, std::initializer_list<const char*> keys) {
        QSet<QString> allowed;
        for (const char* k : keys) allowed.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key())) return fail(where + QStringLiteral(": unknown key \"") + it.key() + '"');
        return true;
    }

    // JSON has one number type, so 5.0 passes as 5 while 5.5 is refused. The range is tested on
    // the double, before the cast, because casting a double outside int's range is undefined. out
    // is written only on success.
    bool integer(const QJsonValue& v, const QString& where, int low, int high, int* out) {
        if (!v.isDouble()) return fail(where + QStringLiteral(": a whole number is required"));
        const double d = v.toDouble();
        if (d != std::floor(d) || d < low || d > high)
            return fail(where + QStringLiteral(": must be a whole number from %1 to %2").arg(low).arg(high));
        *out = int(d);
        return true;
    }

    // A missing key succeeds and leaves out alone, so the caller must set the default beforehand.
    // A JSON null is not a missing key: it is refused as not being a number.
    bool optionalInteger(const QJsonObject& o, const char* key, const QString& where, int low, int high, int* out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        return integer(v, where + '.' + QLatin1String(key), low, high, out);
    }

    // maxLength counts UTF-16 units, so a character outside the basic plane takes two. A missing
    // key arrives here as an undefined value and fails, which makes texts read through this method
    // required. out already holds the text when the length is refused.
    bool text(const QJsonValue& v, const QString& where, int maxLength, QString* out) {
        if (!v.isString()) return fail(where + QStringLiteral(": a text is required"));
        *out = v.toString();
        if (out->size() > maxLength) return fail(where + QStringLiteral(": longer than %1 characters").arg(maxLength));
        return true;
    }

    bool flag(const QJsonObject& o, const char* key, const QString& where, bool* out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isBool()) return fail(where + '.' + QLatin1String(key) + QStringLiteral(": true or false is required"));
        *out = v.toBool();
        return true;
    }

    // Gives 0x00RRGGBB, the layout that the drawing's rgb() takes apart. out is left alone on
    // failure, so a default colour survives until the whole text has been checked.
    bool color(const QJsonValue& v, const QString& where, uint32_t* out) {
        QString s;
        if (!text(v, where, 7, &s)) return false;
        // Exactly six hex digits: no sign, no "0x", no spaces, which a number parser would allow.
        uint value = 0;
        bool ok = s.size() == 7 && s[0] == u'#';
        for (qsizetype i = 1; ok && i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
            ok = digit >= 0;
            // Each digit moves the earlier ones up four bits: "#FF8000" grows through 0xF, 0xFF
            // and 0xFF8 to 0xFF8000. The mask keeps the shift in range for a digit of -1; that
            // value is dropped because ok is false by then.
            value = value << 4 | uint(digit & 0xF);
        }
        if (!ok) return fail(where + QStringLiteral(": a colour is \"#RRGGBB\""));
        *out = value;
        return true;
    }

    // out must have room for count values. They are written one by one, so a failure at the third
    // leaves the first two already stored.
    bool numbers(const QJsonValue& v, const QString& where, int count, int low, int high, int* out) {
        if (!v.isArray() || v.toArray().size() != count)
            return fail(where + QStringLiteral(": a list of %1 whole numbers is required").arg(count));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < count; ++i)
            if (!integer(a[i], where, low, high, &out[i])) return false;
        return true;
    }

    // Gives the position of the name in names, which item() casts straight to an enum: "center" in
    // the align list gives 1. The order of the names must therefore match the order of the
    // enumerators. A missing key keeps the caller's value.
    bool choice(const QJsonObject& o, const char* key, const QString& where, std::initializer_list<const char*> names,
                int* out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        const QString name = v.toString();
        int i = 0;
        for (const char* n : names) {
            if (v.isString() && name == QLatin1String(n)) {
                *out = i;
                return true;
            }
            ++i;
        }
        return fail(where + '.' + QLatin1String(key) + QStringLiteral(": not one of the allowed names"));
    }

    // The key is required, since text() refuses an undefined value. The length limit applies to
    // the template as written, placeholders included; the length after filling in is bounded
    // separately in expand.
    bool templ(const QJsonObject& o, const char* key, const QString& where, TicketTemplate* out) {
        QString s;
        if (!text(o.value(QLatin1String(key)), where + '.' + QLatin1String(key), kPluginMaxTemplate, &s)) return false;
        std::optional<TicketTemplate> t = TicketTemplate::parse(s);
        if (!t) return fail(where + '.' + QLatin1String(key) + QStringLiteral(": bad placeholder in \"") + s + '"');
        *out = *t;
        return true;
    }

    bool info(const QJsonValue& v, PlgInfo* out);
    bool item(const QJsonValue& v, const QString& where, TicketItem* out);
    bool remarks(const QJsonValue& v, QString* out);
    bool companies(const QJsonValue& v, QStringList* out);
    bool plugin(const QJsonObject& root, TicketPlugin* out);
};

// Fills the record from the keys present and sets the other listed fields to 0. Reserved is not
// among the allowed keys, so a plug-in that names it is refused.
bool Checker::info(const QJsonValue& v, PlgInfo* out) {
    const QString where = QStringLiteral("info");
    if (!v.isObject()) return fail(where + QStringLiteral(": an object is required"));
    const QJsonObject o = v.toObject();
    if (!onlyKeys(o, where,
                  {"PrevWidth", "PrevHeight", "CanDate", "CanTime", "CanRouteNo", "CanStopName", "CanBarcode",
                   "BarcodeCount", "RouteMax", "BarcodeRouteMode", "StopRangeLow", "StopRangeHigh", "CorpCount"}))
        return false;
    // An absent key skips its range check and would leave the size at 0, below the minimum of 1,
    // so these two must be present.
    if (!o.contains(QStringLiteral("PrevWidth")) || !o.contains(QStringLiteral("PrevHeight")))
        return fail(where + QStringLiteral(": PrevWidth and PrevHeight are required"));
    // Holding a pointer to the member lets one loop check and store the fields, with key, target
    // and range side by side in the table.
    struct Range {
        const char* key;
        int32_t PlgInfo::*field;
        int low, high;
    };
    static const Range kRanges[] = {
        {"PrevWidth", &PlgInfo::PrevWidth, 1, kPluginMaxSide},
        {"PrevHeight", &PlgInfo::PrevHeight, 1, kPluginMaxSide},
        {"CanDate", &PlgInfo::CanDate, 0, 1},
        {"CanTime", &PlgInfo::CanTime, 0, 1},
        {"CanRouteNo", &PlgInfo::CanRouteNo, 0, 1},
        {"CanStopName", &PlgInfo::CanStopName, 0, 1},
        {"CanBarcode", &PlgInfo::CanBarcode, 0, 1},
        {"BarcodeCount", &PlgInfo::BarcodeCount, 0, kPluginMaxItems},
        {"RouteMax", &PlgInfo::RouteMax, 0, 99999},
        {"BarcodeRouteMode", &PlgInfo::BarcodeRouteMode, 0, 1},
        {"StopRangeLow", &PlgInfo::StopRangeLow, 0, 9999},
        {"StopRangeHigh", &PlgInfo::StopRangeHigh, 0, 9999},
        {"CorpCount", &PlgInfo::CorpCount, 0, kPluginMaxCompanies},
    };
    for (const Range& r : kRanges) {
        int value = 0;
        if (!optionalInteger(o, r.key, where, r.low, r.high, &value)) return false;
        out->*r.field = value;
    }
    // Tested after the loop because absent keys count as 0: StopRangeLow 1 without StopRangeHigh
    // gives 1 above 0 and is refused.
    if (out->StopRangeLow > out->StopRangeHigh)
        return fail(where + QStringLiteral(": StopRangeLow above StopRangeHigh"));
    return true;
}

// Reads one entry of the items list according to its type. The allowed keys are checked per type,
// so "fill" on a text or "color" on a barcode is refused. Optional keys left out keep the values
// out came with, which is why the caller passes a fresh TicketItem.
bool Checker::item(const QJsonValue& v, const QString& where, TicketItem* out) {
    if (!v.isObject()) return fail(where + QStringLiteral(": an object is required"));
    const QJsonObject o = v.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    constexpr int c = kPluginMaxCoordinate;
    int r[4] = {};
    // The four numbers are x, y, width and height. They share the coordinate range, which admits
    // negative values, so width and height need their own lower bound. A box may reach beyond the
    // ticket; the drawing cuts it to the ticket's area.
    auto rect = [&] {
        if (!numbers(o.value(QStringLiteral("rect")), where + QStringLiteral(".rect"), 4, -c, c, r)) return false;
        if (r[2] < 1 || r[3] < 1) return fail(where + QStringLiteral(".rect: width and height must be at least 1"));
        out->rect = QRect(r[0], r[1], r[2], r[3]);
        return true;
    };
    auto colour = [&] {
        const QJsonValue cv = o.value(QStringLiteral("color"));
        return cv.isUndefined() || color(cv, where + QStringLiteral(".color"), &out->color);
    };
    if (type == QLatin1String("text")) {
        out->kind = TicketItemKind::Text;
        if (!onlyKeys(o, where, {"type", "rect", "text", "font", "size", "bold", "align", "color"})) return false;
        int face = 0, align = 0;
        if (!rect() || !templ(o, "text", where, &out->text) || !colour() ||
            !choice(o, "font", where, {"gothic", "mincho", "pgothic"}, &face) ||
            !choice(o, "align", where, {"left", "center", "right"}, &align) || !flag(o, "bold", where, &out->bold))
            return false;
        out->face = TicketFace(face);
        out->align = TicketAlign(align);
        const QJsonValue size = o.value(QStringLiteral("size"));
        if (!size.isUndefined()) {
            // Points may be fractional, such as 10.5, so integer() is not used here. A value that
            // is no number becomes -1 and falls below the range.
            const double pt = size.toDouble(-1);
            if (!size.isDouble() || pt < 1 || pt > 200)
                return fail(where + QStringLiteral(".size: points from 1 to 200"));
            out->points = pt;
        }
        return true;
    }
    if (type == QLatin1String("line")) {
        out->kind = TicketItemKind::Line;
        if (!onlyKeys(o, where, {"type", "from", "to", "width", "color"})) return false;
        int a[2] = {}, b[2] = {};
        if (!numbers(o.value(QStringLiteral("from")), where + QStringLiteral(".from"), 2, -c, c, a) ||
            !numbers(o.value(QStringLiteral("to")), where + QStringLiteral(".to"), 2, -c, c, b) ||
            !optionalInteger(o, "width", where, 1, 64, &out->lineWidth) || !colour())
            return false;
        out->from = QPoint(a[0], a[1]);
        out->to = QPoint(b[0], b[1]);
        return true;
    }
    if (type == QLatin1String("box")) {
        out->kind = TicketItemKind::Box;
        if (!onlyKeys(o, where, {"type", "rect", "width", "fill", "color"})) return false;
        // Width 0 is allowed here, unlike for a line: drawBox then draws no outline, leaving just
        // the filling if fill is set.
        return rect() && optionalInteger(o, "width", where, 0, 64, &out->lineWidth) &&
               flag(o, "fill", where, &out->fill) && colour();
    }
    if (type == QLatin1String("barcode")) {
        out->kind = TicketItemKind::Barcode;
        if (!onlyKeys(o, where, {"type", "rect", "symbology", "data"})) return false;
        // choice() lets a missing key pass, and the 0 set below would then silently select the
        // first symbology of the list.
        if (!o.contains(QStringLiteral("symbology"))) return fail(where + QStringLiteral(": symbology is required"));
        int symbology = 0;
        if (!rect() || !templ(o, "data", where, &out->text) ||
            !choice(o, "symbology", where, {"code128", "code39", "nw7", "itf", "ean13", "qr"}, &symbology))
            return false;
        out->symbology = TicketSymbology(symbology);
        return true;
    }
    return fail(where + QStringLiteral(".type: one of text, line, box, barcode"));
}

// Takes one text or a list with one text per line: ["a", "b"] becomes "a\nb". The limit applies to
// the joined text, so the line breaks count too.
bool Checker::remarks(const QJsonValue& v, QString* out) {
    const QString where = QStringLiteral("remarks");
    if (v.isUndefined()) return true;
    QStringList lines;
    if (v.isString()) {
        lines << v.toString();
    } else if (v.isArray()) {
        for (const QJsonValue& line : v.toArray()) {
            if (!line.isString()) return fail(where + QStringLiteral(": texts are required"));
            lines << line.toString();
        }
    } else {
        return fail(where + QStringLiteral(": a text or a list of texts is required"));
    }
    *out = lines.join(u'\n');
    if (out->size() > kPluginMaxRemarks)
        return fail(where + QStringLiteral(": longer than %1 characters").arg(kPluginMaxRemarks));
    return true;
}

// Keeps the names in file order and does not remove duplicates, since a company is chosen by its
// index in this list. A missing key leaves the list empty, which plugin() accepts only with
// CorpCount 0.
bool Checker::companies(const QJsonValue& v, QStringList* out) {
    const QString where = QStringLiteral("companies");
    if (v.isUndefined()) return true;
    if (!v.isArray() || v.toArray().size() > kPluginMaxCompanies)
        return fail(where + QStringLiteral(": a list of at most %1 names is required").arg(kPluginMaxCompanies));
    for (const QJsonValue& name : v.toArray()) {
        QString s;
        if (!text(name, where, 64, &s)) return false;
        if (s.isEmpty()) return fail(where + QStringLiteral(": a name may not be empty"));
        out->append(s);
    }
    return true;
}

// Checks the whole document, then compares the parts with each other. out may be partly filled
// when this fails; parseTicketPlugin discards it in that case.
bool Checker::plugin(const QJsonObject& root, TicketPlugin* out) {
    if (!onlyKeys(root, QStringLiteral("plug-in"),
                  {"K72TicketPlugin", "info", "remarks", "companies", "background", "items"}))
        return false;
    // A missing version is undefined and a version written as the text "1" is a string; neither
    // equals the number, so both are refused.
    if (root.value(QStringLiteral("K72TicketPlugin")) != QJsonValue(kFormatVersion))
        return fail(QStringLiteral("K72TicketPlugin: format version %1 is required").arg(kFormatVersion));
    if (!info(root.value(QStringLiteral("info")), &out->info) ||
        !remarks(root.value(QStringLiteral("remarks")), &out->remarks) ||
        !companies(root.value(QStringLiteral("companies")), &out->companies))
        return false;
    const QJsonValue bg = root.value(QStringLiteral("background"));
    if (!bg.isUndefined() && !color(bg, QStringLiteral("background"), &out->background)) return false;
    // The list is required but may be empty, which makes a ticket of background alone.
    const QJsonValue items = root.value(QStringLiteral("items"));
    if (!items.isArray() || items.toArray().size() > kPluginMaxItems)
        return fail(QStringLiteral("items: a list of at most %1 items is required").arg(kPluginMaxItems));
    int barcodes = 0;
    const QJsonArray list = items.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Made anew for each entry, so that an optional value of one item does not carry over to
        // the next.
        TicketItem item;
        if (!this->item(list[i], QStringLiteral("items[%1]").arg(i), &item)) return false;
        if (item.kind == TicketItemKind::Barcode) ++barcodes;
        // The order of the file is kept because it is the drawing order: a later item covers an
        // earlier one where they overlap.
        out->items.append(item);
    }
    // The capability report must describe what the ticket really holds.
    const PlgInfo& in = out->info;
    // An absent CorpCount counts as 0, so a plug-in with three company names must state 3.
    if (in.CorpCount != out->companies.size())
        return fail(QStringLiteral("info.CorpCount: must equal the number of companies"));
    // Two barcode items need CanBarcode 1 and BarcodeCount 2. Claiming barcodes while holding none
    // is refused even when the count is 0 as well.
    if (in.CanBarcode == 1 && (barcodes == 0 || in.BarcodeCount != barcodes))
        return fail(QStringLiteral("info.BarcodeCount: must equal the number of barcode items"));
    if (in.CanBarcode != 1 && (barcodes != 0 || in.BarcodeCount != 0))
        return fail(QStringLiteral("info.CanBarcode: barcode items need CanBarcode 1"));
    return true;
}

}  // namespace

// Splits the text into literal runs and placeholders in their order: "No. {route:3}" becomes the
// literal "No. " and Route with width 3. Doubled braces stand for one brace; a lone "}", an
// unclosed "{" or an unknown name gives nullopt. An empty text is a valid template without pieces.
std::optional<TicketTemplate> TicketTemplate::parse(const QString& text) {
    TicketTemplate t;
    QString literal;
    // Does nothing on an empty run, so neighbouring placeholders such as "{date}{time}" get no
    // empty piece between them.
    auto flush = [&] {
        if (literal.isEmpty()) return;
        t.pieces_.append(Piece{Field::Literal, literal, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'}') {
            if (i + 1 >= text.size() || text[i + 1] != u'}') return std::nullopt;
            literal += u'}';
            ++i;
            continue;
        }
        if (ch != u'{') {
            literal += ch;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close < 0) return std::nullopt;
        const QString placeholder = text.mid(i + 1, close - i - 1);
        const QString name = placeholder.section(u':', 0, 0);
        const FieldName* found = nullptr;
        for (const FieldName& f : kFieldNames)
            if (name == QLatin1String(f.name)) found = &f;
        if (!found) return std::nullopt;
        Piece piece{found->field, QString(), 0};
        if (placeholder.contains(u':')) {
            bool ok = false;
            const QString w = placeholder.section(u':', 1);
            piece.width = w.toInt(&ok);
            // The size test refuses forms that toInt would accept, such as "+3" or "03". An empty
            // width, as in "{route:}", fails here too.
            if (!found->numeric || !ok || w.size() != 1 || piece.width < 1 || piece.width > kMaxPadding)
                return std::nullopt;
        }
        // The text collected before the placeholder must go in first, or the pieces would change
        // places.
        flush();
        t.pieces_.append(piece);
        // Goes on after the closing brace, since the loop adds one. In "{row}}}" the first "}"
        // ends the placeholder and the other two give a literal "}".
        i = close;
    }
    flush();
    return t;
}

// Stops as soon as maxLength is reached, so a very long stop name is not copied whole. The drawing
// asks for one character more than it can use and sees from the size of the result that the text
// was cut. A limit of 0 or less gives an empty text.
QString TicketTemplate::expand(const TicketFields& f, int32_t routeMode, qsizetype maxLength) const {
    QString out;
    maxLength = std::min(maxLength, kTemplateMaxExpansion);
    if (maxLength <= 0) return out;
    // Appends what still fits and returns false once the text is full. With maxLength 5, "No. "
    // leaves room for one character, so route 12 adds just "1".
    auto add = [&](QStringView value) {
        out += value.left(maxLength - out.size());
        return out.size() < maxLength;
    };
    for (const Piece& p : pieces_) {
        bool more = true;
        switch (p.field) {
            case Field::Literal:
                more = add(p.literal);
                break;
            case Field::StopName:
                more = add(f.stopName);
                break;
            case Field::Date:
                more = add(f.date);
                break;
            case Field::Time:
                more = add(f.time);
                break;
            case Field::Company:
                more = add(f.company);
                break;
            case Field::Route:
                more = add(padded(f.routeNo, p.width));
                break;
            // Serial numbering codes the route as it is; the other mode appends the
            // direction flag, 0 for the outward run (the fare data know no direction).
            case Field::RouteCode:
                // Route 12 at width 4 gives "0012" in mode 1 and "0120" otherwise. Widening comes
                // before the multiplication, so that a large route number cannot overflow.
                more = add(padded(routeMode == 1 ? qint64(f.routeNo) : qint64(f.routeNo) * 10, p.width));
                break;
            case Field::Ticket:
                more = add(padded(f.ticketNo, p.width));
                break;
            case Field::Row:
                more = add(padded(f.rowNo, p.width));
                break;
        }
        // Stands outside the switch, where a break ends the loop over the pieces and not just a
        // case.
        if (!more) break;
    }
    return out;
}

// error may be null and is written only on refusal, so a caller must look at the result and not at
// the text of error.
std::optional<TicketPlugin> parseTicketPlugin(const QByteArray& bytes, QString* error) {
    auto refuse = [error](const QString& why) -> std::optional<TicketPlugin> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Comes before parsing, so an oversized input costs no parsing time or memory.
    if (bytes.size() > kPluginMaxBytes) return refuse(QStringLiteral("file larger than %1 bytes").arg(kPluginMaxBytes));
    QByteArray text = bytes;
    // Changes only the local copy. Byte offsets in a parse error are then counted from after the
    // mark.
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);  // editors' UTF-8 mark
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject()) return refuse(QStringLiteral("the plug-in must be a JSON object"));
    Checker checker;
    TicketPlugin plugin;
    if (!checker.plugin(doc.object(), &plugin)) return refuse(checker.error);
    return plugin;
}

std::optional<TicketPlugin> readTicketPlugin(const QString& path, QString* error) {
    // Only regular files, checked on the file opened without blocking: a pipe or a device
    // could block or never end, also one swapped in after a look at the path.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // Gives a missing file a plain message of its own; whether the path may be read is decided
        // on the opened file below.
        if (error) *error = QStringLiteral("no such file");
        return std::nullopt;
    }
    QFile file;
    QString why;
    if (!platform::openRegularFile(path, &file, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    // One byte above the limit is enough for parseTicketPlugin to see that the file is too large,
    // without reading the rest. A file of exactly kPluginMaxBytes passes.
    return parseTicketPlugin(file.read(kPluginMaxBytes + 1), error);
}

// Both ends count as inside: with RouteMax 50 and stops 1 to 80, route 50 at row 80 is covered,
// route 51 or row 81 is not. RouteMax 0, which an absent key gives, covers no route. The drawing
// asks once per ticket and leaves out its barcode items when this is false.
bool barcodeCovers(const PlgInfo& info, const TicketFields& f) {
    return f.routeNo >= 1 && f.routeNo <= info.RouteMax && f.rowNo >= info.StopRangeLow &&
           f.rowNo <= info.StopRangeHigh;
}

}  // namespace QRB4Res
