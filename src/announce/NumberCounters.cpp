// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/NumberCounters.h"

#include <utility>
#include <vector>

namespace announce {
namespace {

using Change = std::pair<QString, QString>;  // ending of the number's reading -> its new ending and the counter
using Exact = std::pair<qint64, QString>;    // number -> the whole reading with its counter

struct Counter {
    QString written;
    QString reading;              // joined to the number's reading
    std::vector<Change> changes;  // the first ending that fits is replaced, then the reading joined
    std::vector<Exact> exact = {};
    qint64 minNumber = 0;
    qint64 maxNumber = -1;  // -1: any number
};

// Before a counter that starts with k: 1, 6, 8, 10 and 100 are cut short (いっかい, ろっかい).
const std::vector<Change> kK = {{u"いち"_qs, u"いっ"_qs},
                                {u"ろく"_qs, u"ろっ"_qs},
                                {u"はち"_qs, u"はっ"_qs},
                                {u"じゅう"_qs, u"じゅっ"_qs},
                                {u"ひゃく"_qs, u"ひゃっ"_qs}};
// Before a counter that starts with s, sh or ch: 1, 8 and 10 (いっさつ, はっちょうめ).
const std::vector<Change> kS = {{u"いち"_qs, u"いっ"_qs}, {u"はち"_qs, u"はっ"_qs}, {u"じゅう"_qs, u"じゅっ"_qs}};
// Hours: 4, 7 and 9 take their other readings (よじ, しちじ, くじ).
const std::vector<Change> kHour = {{u"よん"_qs, u"よ"_qs}, {u"なな"_qs, u"しち"_qs}, {u"きゅう"_qs, u"く"_qs}};
const std::vector<Exact> kMonthDays = {{2, u"ふつか"_qs},  {3, u"みっか"_qs}, {4, u"よっか"_qs}, {5, u"いつか"_qs},
                                       {6, u"むいか"_qs},  {7, u"なのか"_qs}, {8, u"ようか"_qs}, {9, u"ここのか"_qs},
                                       {10, u"とおか"_qs}, {20, u"はつか"_qs}};
// Days of the month end in 日 read にち, apart from those above and 14 and 24 (よっか).
const std::vector<Change> kDayEndings = {
    {u"よん"_qs, u"よっか"_qs}, {u"なな"_qs, u"しちにち"_qs}, {u"きゅう"_qs, u"くにち"_qs}};

std::vector<Exact> withTail(std::vector<Exact> exact, const QString& tail) {
    for (Exact& e : exact) e.second += tail;
    return exact;
}

std::vector<Change> joined(std::vector<Change> changes, const QString& counter) {
    for (Change& c : changes) c.second += counter;
    return changes;
}

// Longer counters before those they begin with (時間 before 時, 日間 before 日).
const std::vector<Counter>& counters() {
    static const std::vector<Counter> table = [] {
        std::vector<Counter> t = {
            {u"時間"_qs, u"じかん"_qs, joined(kHour, u"じかん"_qs), {{0, u"れいじかん"_qs}}},
            {u"時"_qs, u"じ"_qs, joined(kHour, u"じ"_qs), {{0, u"れいじ"_qs}}, 0, 24},
            {u"分"_qs,
             u"ふん"_qs,
             {{u"いち"_qs, u"いっぷん"_qs},
              {u"さん"_qs, u"さんぷん"_qs},
              {u"よん"_qs, u"よんぷん"_qs},
              {u"ろく"_qs, u"ろっぷん"_qs},
              {u"はち"_qs, u"はっぷん"_qs},
              {u"じゅう"_qs, u"じゅっぷん"_qs},
              {u"ひゃく"_qs, u"ひゃっぷん"_qs}}},
            {u"日間"_qs, u"にちかん"_qs, joined(kDayEndings, u"かん"_qs), withTail(kMonthDays, u"かん"_qs), 1},
            {u"日"_qs, u"にち"_qs, kDayEndings, kMonthDays, 1},
            {u"月"_qs,
             u"がつ"_qs,
             {{u"よん"_qs, u"しがつ"_qs}, {u"なな"_qs, u"しちがつ"_qs}, {u"きゅう"_qs, u"くがつ"_qs}},
             {},
             1,
             12},
            {u"ヶ月"_qs, u"かげつ"_qs, joined(kK, u"かげつ"_qs)},
            {u"ヵ月"_qs, u"かげつ"_qs, joined(kK, u"かげつ"_qs)},
            {u"か月"_qs, u"かげつ"_qs, joined(kK, u"かげつ"_qs)},
            {u"カ月"_qs, u"かげつ"_qs, joined(kK, u"かげつ"_qs)},
            {u"人"_qs, u"にん"_qs, {{u"よん"_qs, u"よにん"_qs}}, {{1, u"ひとり"_qs}, {2, u"ふたり"_qs}}},
            {u"円"_qs, u"えん"_qs, {{u"よん"_qs, u"よえん"_qs}}},
            {u"年"_qs, u"ねん"_qs, {{u"よん"_qs, u"よねん"_qs}}},
            {u"丁目"_qs, u"ちょうめ"_qs, joined(kS, u"ちょうめ"_qs)},
            {u"系統"_qs, u"けいとう"_qs, joined(kK, u"けいとう"_qs)},
            {u"回"_qs, u"かい"_qs, joined(kK, u"かい"_qs)},
            {u"階"_qs, u"かい"_qs,
             [] {
                 std::vector<Change> c = joined(kK, u"かい"_qs);
                 c.push_back({u"さん"_qs, u"さんがい"_qs});
                 return c;
             }()},
            {u"個"_qs, u"こ"_qs, joined(kK, u"こ"_qs)},
            {u"本"_qs,
             u"ほん"_qs,
             {{u"いち"_qs, u"いっぽん"_qs},
              {u"さん"_qs, u"さんぼん"_qs},
              {u"ろく"_qs, u"ろっぽん"_qs},
              {u"はち"_qs, u"はっぽん"_qs},
              {u"じゅう"_qs, u"じゅっぽん"_qs},
              {u"ひゃく"_qs, u"ひゃっぽん"_qs}}},
            {u"冊"_qs, u"さつ"_qs, joined(kS, u"さつ"_qs)},
            {u"週間"_qs, u"しゅうかん"_qs, joined(kS, u"しゅうかん"_qs)},
            {u"歳"_qs, u"さい"_qs, joined(kS, u"さい"_qs), {{20, u"はたち"_qs}}},
            {u"つ"_qs,
             u"つ"_qs,
             {},
             {{1, u"ひとつ"_qs},
              {2, u"ふたつ"_qs},
              {3, u"みっつ"_qs},
              {4, u"よっつ"_qs},
              {5, u"いつつ"_qs},
              {6, u"むっつ"_qs},
              {7, u"ななつ"_qs},
              {8, u"やっつ"_qs},
              {9, u"ここのつ"_qs}},
             1,
             9},
        };
        return t;
    }();
    return table;
}

}  // namespace

CountedReading readWithCounter(const QString& numberReading, qint64 number, QStringView after, bool afterMonth) {
    for (const Counter& c : counters()) {
        const QString& written = c.written;
        if (!after.startsWith(written)) continue;
        // A number the counter does not take (the 30th hour) leaves it to the dictionary.
        if (number < c.minNumber || (c.maxNumber >= 0 && number > c.maxNumber)) return {numberReading, 0};
        const qsizetype consumed = written.size();
        if (number == 1 && afterMonth && written == u"日") return {u"ついたち"_qs, consumed};
        for (const auto& [n, whole] : c.exact) {
            if (n == number) return {whole, consumed};
        }
        for (const auto& [ending, joinedReading] : c.changes) {
            if (numberReading.endsWith(ending)) return {numberReading.chopped(ending.size()) + joinedReading, consumed};
        }
        return {numberReading + c.reading, consumed};
    }
    return {numberReading, 0};
}

}  // namespace announce
