// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/AppState.h"

namespace k72 {

// Holds the one state object, built on the first call and handed out by reference, and reduces a
// typed route to plain decimal digits.
AppState& appState() {
    static AppState state;
    return state;
}

QString numericRouteText(const QString& routeNo) {
    qsizetype pos = 0;
    while (pos < routeNo.size() && routeNo[pos].isSpace()) ++pos;
    qsizetype end = pos;
    while (end < routeNo.size() && routeNo[end] >= u'0' && routeNo[end] <= u'9') ++end;
    while (pos < end && routeNo[pos] == u'0') ++pos;
    // "0012a" leaves "12"; for "000" or "a" the two positions meet, which gives "0".
    return pos == end ? QStringLiteral("0") : routeNo.mid(pos, end - pos);
}

}  // namespace k72
