// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader says after a route setting or a step: the stop name as the
// display reads it, then the fares a passenger looks at: the cell of the ticket number
// taken at this stop first, then the first cells.
#include <QString>
#include <functional>

namespace k72 {

// The number of first cells the report reads besides the ticket's own.
inline constexpr int kReportedFirstCells = 3;

// stopName: the display's stop name as read ("次は 駅前"), empty when none shows.
// ticketNo: the ticket number of the row presented (0 or less: none).
// cellText(i): what fare cell i reads (1..50): "210円", "乗車なし", or empty when blank.
// Blank cells are left out; the parts are joined with "、".
QString displayReport(const QString& stopName, int ticketNo, const std::function<QString(int)>& cellText);

}  // namespace k72
