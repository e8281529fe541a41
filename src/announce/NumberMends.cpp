// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/NumberMends.h"

#include <algorithm>

namespace announce {
namespace {

int digitValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) return c.unicode() - 0xFF10;
    return -1;
}
bool isDigit(QChar c) { return digitValue(c) >= 0; }
// The dictionary reads up to sixteen digits as a number (up to 兆); beyond, with units
// nobody says (京, 垓 ...).
constexpr qsizetype kMaxWholeDigits = 16;
bool isColon(QChar c) { return c == u':' || c == u'：'; }
bool isLatin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= 0xFF21 && u <= 0xFF3A) ||
           (u >= 0xFF41 && u <= 0xFF5A);
}

// The value of at most four digits; -1 for more.
int valueOf(QStringView digits) {
    if (digits.size() > 4) return -1;
    int v = 0;
    for (QChar c : digits) v = v * 10 + digitValue(c);
    return v;
}

// "H:MM" at text[at, end) of the run of digits ending at end: the hour and minutes, or false.
bool readTime(QStringView text, qsizetype at, qsizetype end, int* hour, int* minutes, qsizetype* length) {
    if (end - at > 2 || end + 2 >= text.size() || !isColon(text[end])) return false;
    if (!isDigit(text[end + 1]) || !isDigit(text[end + 2])) return false;
    if (end + 3 < text.size() && (isDigit(text[end + 3]) || isColon(text[end + 3]))) return false;
    *hour = valueOf(text.mid(at, end - at));
    *minutes = digitValue(text[end + 1]) * 10 + digitValue(text[end + 2]);
    *length = end + 3 - at;
    return *hour <= 30 && *minutes <= 59;
}

// The number before 区間 or 系統 with its last sound cut short, or empty when it keeps it:
// a last digit of one, six or eight becomes いっ, ろっ or はっ, a ten じゅっ and a hundred
// ひゃっ, as they are said before a k sound. What stands before the changed part is kept in
// digits ("21" "20いっ").
QString shortBeforeK(int v) {
    static const QString ones[] = {{}, u"いっ"_qs, {}, {}, {}, {}, u"ろっ"_qs, {}, u"はっ"_qs, {}};
    if (v <= 0) return {};
    const auto rest = [](int r) { return r > 0 ? QString::number(r) : QString(); };
    if (v % 10) return ones[v % 10].isEmpty() ? QString() : rest(v - v % 10) + ones[v % 10];
    if (v / 10 % 10 == 1) return rest(v - 10) + u"じゅっ"_qs;
    if (v % 100 == 0 && v / 100 % 10 == 1) return rest(v - 100) + u"ひゃっ"_qs;
    return {};
}

}  // namespace

QList<TextChange> numberChanges(QStringView text) {
    QList<TextChange> changes;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isDigit(text[end])) ++end;
        // Part of a longer number ("1.5", "1,000", "12:30:15") is left as it is.
        const bool inNumber = i > 0 && (text[i - 1] == u'.' || text[i - 1] == u'．' || text[i - 1] == u',' ||
                                        text[i - 1] == u'，' || isColon(text[i - 1]));
        const QStringView after = text.mid(end);
        const int v = valueOf(text.mid(i, end - i));
        int hour = 0, minutes = 0;
        qsizetype length = 0;
        if (inNumber) {
            i = end;
            continue;
        }
        if (end - i > kMaxWholeDigits) {
            // Beyond what is read as one number: digit by digit, as the dictionary reads
            // groups joined by hyphens (a telephone number).
            QString r;
            for (qsizetype at = i; at < end; at += 4) {
                if (at > i) r += u'-';
                r += text.mid(at, std::min<qsizetype>(4, end - at));
            }
            changes.append({i, end - i, r});
        } else if (readTime(text, i, end, &hour, &minutes, &length)) {
            QString r = hour == 0 ? u"零時"_qs : QString::number(hour) + u"時"_qs;
            if (minutes > 0) r += QString::number(minutes) + u"分"_qs;
            changes.append({i, length, r});
            end = i + length;
        } else if (v == 0 && after.startsWith(u"時")) {
            changes.append({i, end - i + 1, u"零時"_qs});
            ++end;
        } else if (after.startsWith(u"区間") || after.startsWith(u"系統")) {
            if (const QString r = shortBeforeK(v); !r.isEmpty()) changes.append({i, end - i, r});
        } else if (!after.isEmpty() && (after[0] == u'm' || after[0] == u'ｍ') &&
                   (after.size() == 1 || !isLatin(after[1]))) {
            changes.append({end, 1, u"メートル"_qs});
            ++end;
        }
        i = end;
    }
    return changes;
}

QString applyChanges(QStringView text, const QList<TextChange>& changes) {
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const TextChange& c : changes) {
        out += text.mid(at, c.start - at);
        out += c.replacement;
        at = c.start + c.length;
    }
    out += text.mid(at);
    return out;
}

}  // namespace announce
