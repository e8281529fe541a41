// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtplatform.h"

#include <cstring>

namespace platform {

// The platform list is decided from the environment and the arguments, and the constructor below
// splices it into a copied argument array, or keeps the caller's array when the list is empty.
QByteArray chosenQtPlatform(const QByteArray& asked, const QByteArray& display, bool platformArgument) {
    if (platformArgument || !asked.trimmed().isEmpty() || display.isEmpty()) return {};
    // Wayland when the X server named cannot be reached after all.
    return QByteArrayLiteral("xcb;wayland");
}

QtPlatformArguments::QtPlatformArguments(int count, char** values) : argc(count), argv(values) {
    bool named = false;
    for (int i = 1; i < count; ++i)
        named = named || std::strcmp(values[i], "-platform") == 0 || std::strcmp(values[i], "--platform") == 0;
    platform_ = chosenQtPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), named);
    if (platform_.isEmpty() || count < 1) return;
    pointers_.assign(values, values + count);
    static char option[] = "-platform";
    // Goes right after the program name: {"k", "-x"} becomes {"k", "-platform", "xcb;wayland",
    // "-x", null} with argc 4. The array points into platform_, which must not change afterwards.
    pointers_.insert(pointers_.begin() + 1, {option, platform_.data()});
    pointers_.push_back(nullptr);
    argc = count + 2;
    argv = pointers_.data();
}

bool compositorPlacesWindows(const QString& platformName) { return platformName.startsWith(u"wayland"); }

}  // namespace platform
