// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <array>
#include <cmath>

namespace platform {
namespace {

struct Substitute {
    const QString* design;
    QString family;  // what a font of the design name asks for
};

// The design names and the faces that serve them where the design's own font
// is not installed.
std::array<Substitute, 3>& substitutes() {
    static std::array<Substitute, 3> table{{{&kMsGothic, QStringLiteral("IPAGothic")},
                                            {&kMsMincho, QStringLiteral("IPAMincho")},
                                            {&kMsPGothic, QStringLiteral("IPAPGothic")}}};
    return table;
}

}  // namespace

void installFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    // fontconfig has no alias for these names; without a substitution Qt would
    // fall back to DejaVu for Latin letters and digits.
    for (Substitute& s : substitutes()) {
        if (QFontDatabase::hasFamily(*s.design))
            s.family = *s.design;  // the design's own font is installed
        else
            QFont::insertSubstitution(*s.design, s.family);
    }
    // The seven-segment faces among the resources.
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
            QFontDatabase::addApplicationFont(dir.filePath(name));
    }
}

// A name Qt does not know costs a search of the whole font list for
// fall-backs at every size before the substitution is tried, so the
// substitute is asked for directly.
QString servingFamily(const QString& family) {
    for (const Substitute& s : substitutes())
        if (family == *s.design) return s.family;
    return family;
}

int ptToPx(double pt) { return int(std::lround(pt * 96.0 / 72.0)); }

QFont designFont(const QString& family, double pt, bool bold) {
    QFont f(servingFamily(family));
    f.setPixelSize(ptToPx(pt));
    f.setBold(bold);
    // Outlines fitted to the pixel grid in both directions, as the designs
    // were drawn on screen; the lighter vertical-only hinting of many desktops
    // also runs the auto-hinter over every face at every size.
    f.setHintingPreference(QFont::PreferFullHinting);
    // Set, not inherited: under a parent in a caption face the text would
    // otherwise lose its fall-back fonts.
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont captionFont(const QString& family, double pt, bool bold) {
    QFont f = designFont(family, pt, bold);
    // The program's own captions are all in the IPA faces, so they need no
    // fallback fonts; looking those up is a large part of the first paint.
    // Nor do they need text shaping, which has nothing to change in those
    // faces for Japanese and Latin text.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    return f;
}

}  // namespace platform
