#include "platform/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <cmath>

namespace platform {

void installFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    // fontconfig has no alias for these names; without a substitution Qt would
    // fall back to DejaVu for Latin letters and digits.
    QFont::insertSubstitution(kMsGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kMsMincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kMsPGothic, QStringLiteral("IPAPGothic"));
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
            QFontDatabase::addApplicationFont(dir.filePath(name));
    }
}

int ptToPx(double pt) { return int(std::lround(pt * 96.0 / 72.0)); }

QFont designFont(const QString& family, double pt, bool bold) {
    QFont f(family);
    f.setPixelSize(ptToPx(pt));
    f.setBold(bold);
    return f;
}

QFont captionFont(const QString& family, double pt, bool bold) {
    QFont f = designFont(family, pt, bold);
    // The program's own captions are all in the IPA faces, so they need no
    // fallback fonts; looking those up is a large part of the first paint.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

}  // namespace platform
