// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/DegitFormat.h"

#include <cmath>
#include <limits>

namespace degit {

// Holds a value as a 16-bit integer, a real or a text, and formats it for a digit element.
// shownText passes the value through substituteZero and then fillZeros, and shifts and cuts the
// resulting text. The order matters: a zero that has been replaced by the empty text no longer
// reads as a number, so the fill leaves it blank. Texts are parsed and rounded digit by digit in
// parseDecimal, which readsAsNumber shares, so their length is not limited by a numeric type.
DegitValue::DegitValue(int i) {
    if (i >= std::numeric_limits<int16_t>::min() && i <= std::numeric_limits<int16_t>::max())
        v_ = int16_t(i);
    else
        v_ = double(i);
}

// Reals show up to 15 significant digits, so 40000.0 gives "40000"; from 1e15 on the exponent form
// appears.
QString DegitValue::displayText() const {
    switch (kind()) {
        case Kind::Integer:
            return QString::number(std::get<int16_t>(v_));
        case Kind::Real: {
            const double r = std::get<double>(v_);
            if (r == 0.0) return QStringLiteral("0");  // also -0
            return QString::number(r, 'g', 15);
        }
        case Kind::Text:
            break;
    }
    return std::get<QString>(v_);
}

namespace {

// Reals must match exactly: -1.0 equals -1, but 0.4 does not count as 0.
bool equalsNumber(const DegitValue& v, int n) {
    if (v.isInteger()) return v.toInteger() == n;
    if (v.isReal()) return v.toReal() == double(n);
    return false;
}

bool isEmptyText(const DegitValue& v) { return v.isText() && v.toText().isEmpty(); }

// Adds one to a run of decimal digits.
QString incremented(QString digits) {
    // The carry runs leftwards: "199" becomes "200", while "99" runs out of digits and gets a
    // leading 1, "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

struct Decimal {
    bool negative = false;
    QString digits;  // whole part, no leading zeros, at least "0"
};

// A text that reads as a number, rounded to a whole number, halves away from zero.
bool parseDecimal(const QString& text, Decimal& out) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    QString whole;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') whole += t[i++];
    QString fraction;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') fraction += t[i++];
    }
    // Accepts "5." and ".5", but not a lone sign or point, nor anything with characters left over.
    if (i != t.size() || (whole.isEmpty() && fraction.isEmpty())) return false;
    qsizetype lead = 0;
    while (lead < whole.size() - 1 && whole[lead] == u'0') ++lead;
    whole = whole.isEmpty() ? QStringLiteral("0") : whole.mid(lead);
    // The first fraction digit alone decides: "9.5" gives "10" and "9.49" gives "9". The sign is
    // kept apart, so "-2.5" gives "-3".
    if (!fraction.isEmpty() && fraction[0] >= u'5') whole = incremented(whole);
    // A negative that rounds to zero loses its sign: "-0.4" becomes "0".
    out.negative = negative && whole != QStringLiteral("0");
    out.digits = whole;
    return true;
}

}  // namespace

bool readsAsNumber(const QString& text) {
    Decimal d;
    return parseDecimal(text, d);
}

DegitValue substituteZero(const DegitValue& value, int16_t zeroMode) {
    const bool zero = equalsNumber(value, 0);
    const bool empty = isEmptyText(value);
    const bool minusOne = equalsNumber(value, -1);
    switch (zeroMode) {
        case 0:
            return zero || empty ? DegitValue(QString()) : value;
        case 1:
            return zero || empty ? DegitValue(int16_t(0)) : value;
        case 2:
            // In this mode the empty text passes through unchanged.
            if (minusOne) return DegitValue(int16_t(0));
            return zero ? DegitValue(QString()) : value;
        case 3:
            return minusOne || zero || empty ? DegitValue(int16_t(0)) : value;
        default:
            return value;
    }
}

QString fillZeros(const DegitValue& value, int16_t fillZero) {
    const QString plain = value.displayText();
    if (fillZero <= 0) return plain;
    Decimal d;
    // Reals are rounded as numbers because their display text may be in exponent form, which
    // parseDecimal rejects.
    if (value.isReal()) {
        const double r = value.toReal();
        if (!std::isfinite(r)) return plain;
        const double whole = std::round(r);
        d.negative = whole < 0;
        d.digits = QString::number(std::fabs(whole), 'f', 0);
    } else if (!parseDecimal(plain, d)) {
        return plain;  // the empty text, " ", letters
    }
    // The sign comes on top of the fill width: -5 filled to 3 gives "-005". Longer digit runs are
    // not shortened.
    QString out = d.digits.rightJustified(fillZero, u'0');
    return d.negative ? QStringLiteral("-") + out : out;
}

QString shownText(const DegitValue& value, const DegitFormat& format) {
    QString text = fillZeros(substituteZero(value, format.zeroMode), format.fillZero);
    // The spaces count towards keta: 190 with shift 1 gives "190 " at keta 4, but "90 " at keta 3.
    if (format.shift > 0) text += QString(format.shift, u' ');
    if (format.keta <= 0) return QString();
    return text.size() > format.keta ? text.right(format.keta) : text;
}

}  // namespace degit
