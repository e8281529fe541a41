// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers read together with the counter word after them: the sound changes
// ("1分" いっぷん, "3本" さんぼん), the native readings ("1人" ひとり,
// "20日" はつか, "3つ" みっつ) and the readings of hours and months ("4時"
// よじ, "9月" くがつ) that a dictionary cannot give once the number before
// the counter has been turned into kana.
#include <QString>
#include <QStringView>

namespace announce {

struct CountedReading {
    QString reading;         // the number and its counter, in hiragana
    qsizetype consumed = 0;  // characters of the counter taken from the text after the number
};

// numberReading: the reading of the whole number `number`, as readNumber gives it;
// after: the text that follows the digits; afterMonth: the digits follow "月", so
// that "1日" is the first of the month (ついたち) rather than one day (いちにち).
// consumed is 0 and the reading the number's own when no counter follows that
// this table knows; such a counter is left in the text for the dictionary.
CountedReading readWithCounter(const QString& numberReading, qint64 number, QStringView after, bool afterMonth);

}  // namespace announce
