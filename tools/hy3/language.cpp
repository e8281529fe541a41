#include "language.h"

#include <QByteArray>
#include <QList>

namespace output {
namespace {

bool isJapanese(const QByteArray& name) { return name == "ja" || name.startsWith("ja_") || name.startsWith("ja."); }

}  // namespace

bool japanese() {
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(name);
        if (!locale.isEmpty()) break;
    }
    if (locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX") return false;
    const QByteArray languages = qgetenv("LANGUAGE");
    for (const QByteArray& l : languages.split(':'))
        if (!l.isEmpty()) return isJapanese(l);
    return isJapanese(locale);
}

}  // namespace output
