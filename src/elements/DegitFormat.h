// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value of a seven-segment digit element and the steps that turn it into
// the shown text (zero substitution, zero fill, shift, cut). Pure functions,
// no drawing.
#include <QString>
#include <cstdint>
#include <variant>

namespace degit {

class DegitValue {
public:
    enum class Kind { Integer, Real, Text };

    DegitValue() : v_(int16_t(0)) {}
    DegitValue(int16_t i) : v_(i) {}  // NOLINT: implicit by design
    // Whole numbers that fit 16 bits stay integers; larger ones become reals,
    // which show the same digits.
    DegitValue(int i);                                       // NOLINT
    DegitValue(double r) : v_(r) {}                          // NOLINT
    DegitValue(const QString& t) : v_(t) {}                  // NOLINT
    DegitValue(const char* t) : v_(QString::fromUtf8(t)) {}  // NOLINT

    static DegitValue integer(int16_t i) { return DegitValue(i); }
    static DegitValue real(double r) { return DegitValue(r); }
    static DegitValue text(const QString& t) { return DegitValue(t); }

    Kind kind() const { return Kind(v_.index()); }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return !isText(); }

    // The held value; the accessor of another kind gives 0 or the empty text.
    int16_t toInteger() const { return isInteger() ? std::get<int16_t>(v_) : int16_t(0); }
    double toReal() const { return isReal() ? std::get<double>(v_) : 0.0; }
    QString toText() const { return isText() ? std::get<QString>(v_) : QString(); }

    // The plain text form: 150 gives "150", a real 9 gives "9", a text itself.
    QString displayText() const;

    // Same kind and same value (a real 0 and an integer 0 differ here).
    bool operator==(const DegitValue& o) const { return v_ == o.v_; }

private:
    std::variant<int16_t, double, QString> v_;
};

// The formatting properties of an element, as stored.
struct DegitFormat {
    int16_t keta = 4;
    int16_t shift = 0;
    int16_t fillZero = 0;
    int16_t zeroMode = 0;
};

// Step 1: zero substitution by ZeroMode. Numbers compare by value; a text
// counts only as the empty text (when it has no characters), never as 0 or -1.
DegitValue substituteZero(const DegitValue& value, int16_t zeroMode);

// Step 2: zero fill to at least fillZero digits (0 or less: no fill). Applies
// to numbers and to texts that read as decimal numbers; a fraction is rounded
// to the nearest whole number, halves away from zero.
QString fillZeros(const DegitValue& value, int16_t fillZero);

// Whether a text reads as a decimal number: optional spaces around, an
// optional sign, digits with an optional fraction.
bool readsAsNumber(const QString& text);

// All steps: substitution, fill, shift spaces appended, rightmost keta
// characters (none when keta is 0 or less).
QString shownText(const DegitValue& value, const DegitFormat& format);

}  // namespace degit
