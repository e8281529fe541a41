// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typefaces by the names the designs use. "ＭＳ ゴシック", "ＭＳ 明朝" and
// "ＭＳ Ｐゴシック" are served by the IPA fonts; the seven-segment faces
// "R_DegitA", "R_DegitB" and "R_DegitC" are our own files among the resources.
#include <QFont>
#include <QString>

namespace platform {

inline const QString kMsGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMsMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kMsPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Decides which face serves each design name (the design's own font where it
// is installed, else its IPA stand-in), registers the substitutions and loads
// the application's own font files. Safe to call more than once.
void installFonts();

// The family that serves a design name (the name itself for any other
// family). A font that asks for it shares its glyphs with the design fonts.
QString servingFamily(const QString& family);

// Pixels for a size in points on a 96 dpi screen, whatever the real screen.
int ptToPx(double pt);

// A font of the given design name at a point size, sized in pixels at 96 dpi,
// fully hinted. Its family is the face that serves the name.
QFont designFont(const QString& family, double pt, bool bold = false);

// The same for the program's fixed captions: no fallback fonts are looked up,
// so a character the face lacks would not show, and the text is not shaped
// (no kerning or ligatures). Not for texts from files.
QFont captionFont(const QString& family, double pt, bool bold = false);

}  // namespace platform
