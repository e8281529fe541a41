// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagelanguage.h"

#include <QByteArray>
#include <QList>

namespace platform {
namespace {

// Chooses the message language from environment variables alone: japaneseMessages finds the locale
// first, then lets a LANGUAGE list override it.
bool isJapanese(const QByteArray& name) { return name == "ja" || name.startsWith("ja_") || name.startsWith("ja."); }

}  // namespace

bool japaneseMessages() {
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(name);
        if (!locale.isEmpty()) break;
    }
    if (locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX") return false;
    const QByteArray languages = qgetenv("LANGUAGE");
    // Only the first non-empty entry decides: "en:ja" gives false even when the locale is
    // ja_JP.UTF-8.
    for (const QByteArray& l : languages.split(':'))
        if (!l.isEmpty()) return isJapanese(l);
    return isJapanese(locale);
}

}  // namespace platform
