// SPDX-License-Identifier: GPL-3.0-or-later
#include "names.h"

#include <array>

#include <QList>

#include "platform/cp932.h"

namespace hy3::names {
namespace {

constexpr char16_t kOpen = u'\u27E8';
constexpr char16_t kClose = u'\u27E9';

constexpr char16_t kNoChar = 0xFFFF;  // a noncharacter: no code page 932 character decodes to it

// For every one-byte and two-byte sequence, the character it decodes to when that
// character encodes back to exactly these bytes; kNoChar otherwise. Built once, so that
// a name of any length, however damaged, costs one look-up per byte.
struct ExactChars {
    std::array<char16_t, 256> single;
    std::array<char16_t, 65536> pair;  // lead byte << 8 | trail byte

    // Lead bytes stay kNoChar in single, and pair is filled for lead bytes only, so a look-up must
    // first ask which kind the byte is.
    ExactChars() {
        single.fill(kNoChar);
        pair.fill(kNoChar);
        for (int a = 0; a < 256; ++a) {
            if (!platform::isCp932LeadByte(static_cast<unsigned char>(a))) {
                single[a] = exact(QByteArray(1, char(a)));
                continue;
            }
            for (int b = 0; b < 256; ++b) pair[a << 8 | b] = exact(QByteArray(1, char(a)) + char(b));
        }
    }

    // Gives kNoChar unless the bytes decode to a single UTF-16 unit that encodes back to them. The
    // comparison stands before ok because the call in it sets ok.
    static char16_t exact(const QByteArray& bytes) {
        const QString text = platform::fromCp932(bytes);
        if (text.size() != 1 || text.front() == QChar::ReplacementCharacter) return kNoChar;
        bool ok = false;
        return platform::toCp932(text, &ok) == bytes && ok ? text.front().unicode() : kNoChar;
    }
};

const ExactChars& exactChars() {
    static const ExactChars table;
    return table;
}

// The value of a hex digit, or -1. Lower case is accepted too, though toText() writes upper case.
int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

}  // namespace

QString toText(const QByteArray& cp932, int* escaped) {
    if (escaped) *escaped = 0;
    const ExactChars& table = exactChars();
    QString text;
    text.reserve(cp932.size());
    qsizetype pos = 0;
    while (pos < cp932.size()) {
        const auto a = static_cast<unsigned char>(cp932[pos]);
        const bool lead = platform::isCp932LeadByte(a);
        const char16_t c = !lead                    ? table.single[a]
                           : pos + 1 < cp932.size() ? table.pair[a << 8 | static_cast<unsigned char>(cp932[pos + 1])]
                                                    : kNoChar;
        if (c != kNoChar) {
            text += QChar(c);
            pos += lead ? 2 : 1;
            continue;
        }
        // Only this byte: the next one is tried as the start of a character of its own.
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        const char16_t escape[] = {kOpen, kHex[a >> 4], kHex[a & 15], kClose};
        text.append(reinterpret_cast<const QChar*>(escape), 4);
        if (escaped) ++*escaped;
        ++pos;
    }
    return text;
}

// On failure *cp932 may already hold part of the name, so it is of use only when the result is
// true.
bool fromText(const QString& text, QByteArray* cp932, QString* bad) {
    cp932->clear();
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype open = text.indexOf(kOpen, pos);
        if (open < 0) open = text.size();
        if (open > pos) {
            bool ok = false;
            const QString run = text.sliced(pos, open - pos);
            cp932->append(platform::toCp932(run, &ok));
            if (!ok) {
                // Goes through the failed run again, one character at a time, to find the first
                // without a form. UCS-4 keeps a surrogate pair together as one character.
                for (const char32_t c : run.toUcs4()) {
                    const QString one = QString::fromUcs4(&c, 1);
                    platform::toCp932(one, &ok);
                    if (!ok) {
                        *bad = one;
                        break;
                    }
                }
                return false;
            }
        }
        if (open >= text.size()) break;
        // The bound covers all four characters of an escape. When it fails, hi and then lo are -1,
        // and the test below stops before it reads text[open + 3].
        const int hi = open + 3 < text.size() ? hexDigit(text[open + 1]) : -1;
        const int lo = hi >= 0 ? hexDigit(text[open + 2]) : -1;
        if (lo < 0 || text[open + 3] != kClose) {
            *bad = QString(QChar(kOpen));
            return false;
        }
        // "⟨8F⟩" gives hi 8 and lo 15, so 8 * 16 + 15 = 143, the byte 0x8F.
        cp932->append(char(hi * 16 + lo));
        pos = open + 4;
    }
    return true;
}

}  // namespace hy3::names
