#include "names.h"

#include <QList>

#include "platform/cp932.h"

namespace names {
namespace {

constexpr char16_t kOpen = u'\u27E8';
constexpr char16_t kClose = u'\u27E9';

// The character of these bytes when it encodes back to exactly them.
bool exactChar(const QByteArray& bytes, QString* text) {
    *text = platform::fromCp932(bytes);
    if (text->size() != 1 || text->front() == QChar::ReplacementCharacter) return false;
    bool ok = false;
    return platform::toCp932(*text, &ok) == bytes && ok;
}

int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

}  // namespace

QString toText(const QByteArray& cp932, int* escaped) {
    if (escaped) *escaped = 0;
    // Nearly every name decodes and encodes back whole.
    const QString whole = platform::fromCp932(cp932);
    bool ok = false;
    if (!whole.contains(QChar::ReplacementCharacter) && platform::toCp932(whole, &ok) == cp932 && ok) return whole;

    QString text;
    qsizetype pos = 0;
    while (pos < cp932.size()) {
        const bool lead = platform::isCp932LeadByte(static_cast<unsigned char>(cp932[pos]));
        QString one;
        if (lead && pos + 1 < cp932.size() && exactChar(cp932.sliced(pos, 2), &one)) {
            text += one;
            pos += 2;
        } else if (!lead && exactChar(cp932.sliced(pos, 1), &one)) {
            text += one;
            pos += 1;
        } else {
            // Only this byte: the next one is tried as the start of a character of its own.
            text += kOpen + QString::number(static_cast<unsigned char>(cp932[pos]), 16).toUpper().rightJustified(2, u'0') +
                    kClose;
            if (escaped) ++*escaped;
            pos += 1;
        }
    }
    return text;
}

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
        const int hi = open + 3 < text.size() ? hexDigit(text[open + 1]) : -1;
        const int lo = hi >= 0 ? hexDigit(text[open + 2]) : -1;
        if (lo < 0 || text[open + 3] != kClose) {
            *bad = QString(QChar(kOpen));
            return false;
        }
        cp932->append(char(hi * 16 + lo));
        pos = open + 4;
    }
    return true;
}

}  // namespace names
