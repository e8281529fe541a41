// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fare operation's application state: one instance for the whole program.
// The route setting and the data step write it; the other parts read it.
#include <QString>
#include <QtGlobal>

namespace k72 {

struct AppState {
    QString RouteNo;        // route number exactly as entered, leading zeros kept
    qint16 SectionNo = 0;   // first stop row of the run and first fare cell filled (1..300 once set)
    qint16 CurrentRow = 0;  // zero-based row now shown; the presented row is CurrentRow + 1
    qint16 RowCount = 0;    // record count of the fare file last read

    // Back to the values at program start.
    void reset() { *this = AppState{}; }
};

AppState& appState();

// The route text read as a decimal number and written without leading zeros:
// "00012" -> "12", "" -> "0". Only the leading run of digits counts ("12a" -> "12",
// "a" -> "0"); the result stays text, so no length of digits can overflow.
QString numericRouteText(const QString& routeNo);

}  // namespace k72
