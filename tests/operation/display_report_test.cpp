// SPDX-License-Identifier: GPL-3.0-or-later
// The report a screen reader speaks after a route setting or a step.
#include <gtest/gtest.h>

#include <QStringList>

#include "operation/DisplayReport.h"

namespace {

TEST(DisplayReport, ReadsTheTicketsCellThenTheFirstCellsLeavingBlanksOut) {
    const auto cells = [](QStringList texts) {
        return [texts](int i) { return i <= texts.size() ? texts[i - 1] : QString(); };
    };
    const struct {
        const char* stop;
        int ticket;
        QStringList cells;
        const char* expected;
    } cases[] = {
        {"次は 駅前", 1, {"150円"}, "次は 駅前、整理券 1番 150円"},
        {"次は 中央", 5, {"250円", "", "190円", "170円", "150円"}, "次は 中央、整理券 5番 150円、1番 250円、3番 190円"},
        {"次は 中央",
         2,
         {"250円", "乗車なし", "190円", "170円"},
         "次は 中央、整理券 2番 乗車なし、1番 250円、3番 190円"},
        {"", 0, {"150円"}, "1番 150円"},     // no stop name, no ticket number: the first cells alone
        {"次は 終点", 60, {}, "次は 終点"},  // a ticket number beyond the cells
    };
    for (const auto& c : cases)
        EXPECT_EQ(k72::displayReport(QString::fromUtf8(c.stop), c.ticket, cells(c.cells)),
                  QString::fromUtf8(c.expected))
            << c.expected;
}

}  // namespace
