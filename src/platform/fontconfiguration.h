// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font configuration, loaded before the first font is looked up.
//
// The program names every face it draws with ("ＭＳ ゴシック" and the others
// are substituted by name, the seven-segment faces are its own files), so of
// the system's fontconfig rules it needs those that say how a face is drawn
// (antialiasing, hinting, synthetic bold, which fonts exist) and not the long
// tables that map family names and generic names ("sans-serif") to families.
// Leaving those out makes fontconfig's start-up and every font lookup several
// times cheaper; the faces are drawn exactly as with the whole configuration.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <future>

struct _FcConfig;

namespace platform {

// Of the file names in fontconfig's conf.d folder, those loaded, in loading
// order: the font folders, the rendering defaults and options, the user's and
// the local configuration, font selection, scan tweaks and font synthesis
// (the numbers 00-29, 50-59 and 70-99 by fontconfig's numbering); family
// substitution, generic identification and generic aliases (30-49, 60-69) are
// left out. Names that fontconfig itself would not load are dropped too.
QStringList renderingConfigFiles(const QStringList& names);

// The configuration document: the system's font and cache folders, an include
// of each file (absolute paths), and a rule that leaves out Type 1 faces.
QByteArray fontConfigDocument(const QStringList& includes);

// A configuration with its fonts built: the system's conf.d rules as chosen
// above, or, when $FONTCONFIG_FILE or $FONTCONFIG_PATH names a configuration,
// that one whole. Null when it could not be loaded. The caller owns it.
_FcConfig* buildFontConfiguration();

// Builds the configuration and makes it fontconfig's current one. Call it
// before the application object exists. False when it could not be built;
// fontconfig then starts in its own way at the first font.
bool loadFontConfiguration();

// The same on a thread of its own, so that reading the rules overlaps the
// set-up of the display connection; wait for the result before the first
// font is looked up.
std::future<bool> loadFontConfigurationInBackground();

}  // namespace platform
