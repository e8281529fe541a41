// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/KeypadEntry.h"

namespace k72 {

// A digit goes to whichever read-out the entry's target selects, and the two selector keys switch
// that target and empty their read-out, so typing then starts afresh.
bool applyKeypadKey(KeypadEntry& entry, int key) {
    if (key >= 0 && key <= 9) {
        const bool toRoute = entry.target == -1;
        QString& text = toRoute ? entry.route : entry.section;
        if (text.size() >= (toRoute ? kRouteDigits : kSectionDigits)) return false;
        text += QChar(u'0' + key);
        return true;
    }
    if (key == kKeyRoute) {
        entry.target = -1;
        entry.route.clear();
        return true;
    }
    if (key == kKeySection) {
        entry.target = 0;
        entry.section.clear();
        return true;
    }
    // Negative keys and keys above 11 end here.
    return false;
}

}  // namespace k72
