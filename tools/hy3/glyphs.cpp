// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

#include <fontconfig/fontconfig.h>

namespace hy3::glyphs {
namespace {

// The character map of the installed face of exactly this family, or null.
FcCharSet* charsetOf(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // FcFontMatch() requires both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    // fontconfig always matches something: take it only when it is the family asked for.
    bool same = false;
    FcChar8* name = nullptr;
    // A face can carry several family names; one equal name is enough.
    for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        same = QString::fromUtf8(reinterpret_cast<const char*>(name)) == QLatin1String(family);
    FcCharSet* charset = nullptr;
    FcCharSet* found = nullptr;
    // found belongs to match, so a reference is taken before match goes; the caller must destroy
    // it.
    if (same && FcPatternGetCharSet(match, FC_CHARSET, 0, &found) == FcResultMatch) charset = FcCharSetCopy(found);
    FcPatternDestroy(match);
    return charset;
}

}  // namespace

Faces::Faces() {
    for (const char* family : {"IPAGothic", "IPAMincho"}) {
        if (FcCharSet* charset = charsetOf(family))
            faces_.append({QString::fromLatin1(family), charset});
        else
            notInstalled_ << QString::fromLatin1(family);
    }
}

Faces::~Faces() {
    for (const Face& f : faces_) FcCharSetDestroy(f.charset);
}

// With no face installed the list is empty for every character.
QStringList Faces::missing(char32_t c) const {
    QStringList lacking;
    for (const Face& f : faces_)
        if (!FcCharSetHasChar(f.charset, c)) lacking << f.name;
    return lacking;
}

}  // namespace hy3::glyphs
