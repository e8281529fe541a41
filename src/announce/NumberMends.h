// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers handed to an engine whose dictionary reads digits with their
// counters (Open JTalk: "20日" はつか, "300本" さんびゃっぽん, "3丁目"
// さんちょうめ). Digits are left as written, since katakana put in their place
// is split again into other words; only the few forms the dictionary misreads
// are rewritten, into text it reads right:
// - "0時" (ぜろじ) becomes "零時" (れいじ);
// - a time "H:MM" becomes "H時M分" ("5:05" ごじごふん, "6:00" ろくじ, "0:30"
//   れいじさんじゅっぷん);
// - before 区間 and 系統 a number ending in 1, 6, 8, 10 or 100 takes its
//   short form ("1区間" いっくかん, "10系統" じゅっけいとう);
// - the metre sign "m" after a number, which the dictionary drops, becomes
//   "メートル";
// - a run of more than sixteen digits is read digit by digit (handed on in
//   groups of four joined by hyphens, as a telephone number is read).
#include <QList>
#include <QString>
#include <QStringView>

namespace announce {

// One span of the text and what is handed to the engine in its place.
struct TextChange {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
    bool operator==(const TextChange&) const = default;
};

// The changes the number rule makes to text, in order and without overlap.
QList<TextChange> numberChanges(QStringView text);

// text with its changes made.
QString applyChanges(QStringView text, const QList<TextChange>& changes);

// text with the number rule's changes made.
inline QString mendNumbers(QStringView text) { return applyChanges(text, numberChanges(text)); }

}  // namespace announce
