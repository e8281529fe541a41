// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DisplayReport.h"

#include <QStringList>

namespace k72 {

// Collects only non-empty parts, so a blank cell leaves no stray separator. The ticket's cell is
// read first and skipped in the loop so that it is not heard twice: ticket 2 gives cells 2, 1, 3.
QString displayReport(const QString& stopName, int ticketNo, const std::function<QString(int)>& cellText) {
    QStringList parts;
    if (!stopName.isEmpty()) parts << stopName;
    const auto cell = [&](int i, const QString& prefix) {
        const QString text = cellText(i);
        if (!text.isEmpty()) parts << QStringLiteral("%1%2番 %3").arg(prefix).arg(i).arg(text);
    };
    const bool ticketCell = ticketNo >= 1 && ticketNo <= 50;
    if (ticketCell) cell(ticketNo, QStringLiteral("整理券 "));
    for (int i = 1; i <= kReportedFirstCells; ++i)
        if (!ticketCell || i != ticketNo) cell(i, QString());
    return parts.join(QStringLiteral("、"));
}

}  // namespace k72
