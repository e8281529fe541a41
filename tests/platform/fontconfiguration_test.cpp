// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontconfiguration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <future>
#include <memory>
#include <ostream>

namespace {

using platform::buildFontConfiguration;
using platform::fontConfigDocument;
using platform::renderingConfigFiles;

// Compares the program's reduced fontconfig configuration with the system's whole one. Both are
// held in owning Config pointers; drawn() asks a configuration for one face and records how it
// would be rendered, and listed() collects the families it offers by format. Equal records mean
// that the reduced configuration changes nothing visible. The remaining tests cover the choice of
// files, the generated document, the background load and a configuration named through the
// environment, so the results depend on the fonts and settings of the machine.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// The system's whole configuration, as fontconfig's own start-up loads it.
Config systemConfig() {
    Config c(FcConfigCreate());
    // A null file name makes fontconfig look for its default configuration. The fonts have to be
    // built as a separate step, because parsing only collects rules and directories.
    if (!FcConfigParseAndLoad(c.get(), nullptr, FcTrue) || !FcConfigBuildFonts(c.get())) return nullptr;
    return c;
}

// What a face is drawn with when the program asks for it by family, size and weight.
struct Drawn {
    std::string file;
    // The start values -1 and 2 are no regular setting, so a property missing from one match does
    // not compare equal to one that is set to 0 or false in the other.
    int hintStyle = -1, lcdFilter = -1, rgba = -1;
    FcBool antialias = 2, hinting = 2, embolden = 2, autohint = 2;
    bool operator==(const Drawn&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints the fields when a comparison
    // fails, instead of raw bytes.
    friend void PrintTo(const Drawn& d, std::ostream* os) {
        *os << d.file << " hintstyle " << d.hintStyle << " lcdfilter " << d.lcdFilter << " rgba " << d.rgba
            << " antialias " << d.antialias << " hinting " << d.hinting << " embolden " << d.embolden << " autohint "
            << d.autohint;
    }
};

Drawn drawn(FcConfig* config, const char* family, double pixelSize, int weight) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddDouble(p, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(p, FC_WEIGHT, weight);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first, so that the defaults fill only what the rules left open.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(config, p, &result);
    Drawn d;
    if (m) {
        FcChar8* file = nullptr;
        // The string belongs to the matched pattern, so it is copied into the record before that
        // pattern is destroyed.
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) d.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(m, FC_HINT_STYLE, 0, &d.hintStyle);
        FcPatternGetInteger(m, FC_LCD_FILTER, 0, &d.lcdFilter);
        FcPatternGetInteger(m, FC_RGBA, 0, &d.rgba);
        FcPatternGetBool(m, FC_ANTIALIAS, 0, &d.antialias);
        FcPatternGetBool(m, FC_HINTING, 0, &d.hinting);
        FcPatternGetBool(m, FC_EMBOLDEN, 0, &d.embolden);
        FcPatternGetBool(m, FC_AUTOHINT, 0, &d.autohint);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    return d;
}

TEST(FontConfiguration, KeepsTheRenderingRulesAndDropsTheFamilyTables) {
    // The names are out of order on purpose, as the result must be sorted. Dropped are the
    // numbered files in the thirties, forties and sixties, and names that lack two leading digits
    // or do not end in .conf: 1-short.conf, x0-letters.conf, README and the .dpkg-old copy.
    // 50-user.conf and 51-local.conf stay.
    const QStringList names = {
        QStringLiteral("90-synthetic.conf"),      QStringLiteral("10-hinting-slight.conf"),
        QStringLiteral("30-metric-aliases.conf"), QStringLiteral("45-latin.conf"),
        QStringLiteral("49-sansserif.conf"),      QStringLiteral("50-user.conf"),
        QStringLiteral("51-local.conf"),          QStringLiteral("60-latin.conf"),
        QStringLiteral("65-nonlatin.conf"),       QStringLiteral("69-unifont.conf"),
        QStringLiteral("70-no-bitmaps.conf"),     QStringLiteral("20-unhint-small-vera.conf"),
        QStringLiteral("29-local.conf"),          QStringLiteral("README"),
        QStringLiteral("1-short.conf"),           QStringLiteral("10-hinting.conf.dpkg-old"),
        QStringLiteral("x0-letters.conf"),        QStringLiteral("05-reset-dirs.conf"),
    };
    const QStringList expected = {
        QStringLiteral("05-reset-dirs.conf"),
        QStringLiteral("10-hinting-slight.conf"),
        QStringLiteral("20-unhint-small-vera.conf"),
        QStringLiteral("29-local.conf"),
        QStringLiteral("50-user.conf"),
        QStringLiteral("51-local.conf"),
        QStringLiteral("70-no-bitmaps.conf"),
        QStringLiteral("90-synthetic.conf"),
    };
    EXPECT_EQ(renderingConfigFiles(names), expected);
}

TEST(FontConfiguration, DocumentIncludesEachFileWithItsPathEscaped) {
    // The second path holds characters that are markup in XML; unescaped, they would break the
    // whole document and not just its own entry.
    const QByteArray doc = fontConfigDocument(
        {QStringLiteral("/etc/fonts/conf.d/10-a.conf"), QStringLiteral("/odd/<dir>&more/90-b.conf")});
    EXPECT_TRUE(doc.contains("<include ignore_missing=\"yes\">/etc/fonts/conf.d/10-a.conf</include>"));
    EXPECT_TRUE(doc.contains("/odd/&lt;dir&gt;&amp;more/90-b.conf"));
    EXPECT_TRUE(doc.contains("<cachedir>/var/cache/fontconfig</cachedir>"));
    // The document is one that fontconfig takes.
    Config c(FcConfigCreate());
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(c.get(), reinterpret_cast<const FcChar8*>(doc.constData()), FcTrue));
}

// The program's faces come out of the reduced configuration exactly as out of
// the system's whole one: the same file, hinting, antialiasing and synthetic bold.
TEST(FontConfiguration, FacesAreDrawnAsWithTheWholeConfiguration) {
    Config own(buildFontConfiguration());
    Config whole = systemConfig();
    ASSERT_TRUE(own);
    ASSERT_TRUE(whole);
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "DejaVu Sans"}) {
        for (double px : {11.0, 12.0, 21.0}) {
            for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
                SCOPED_TRACE(testing::Message() << family << " " << px << " px, weight " << weight);
                const Drawn mine = drawn(own.get(), family, px, weight);
                // Two failed matches would give equal records, so the file name must be present
                // for the comparison to mean anything.
                EXPECT_FALSE(mine.file.empty());
                EXPECT_EQ(mine, drawn(whole.get(), family, px, weight));
            }
        }
    }
}

// The faces of each format fontconfig lists, by family.
struct Listed {
    QSet<QString> type1, other;
};

Listed listed(FcConfig* config) {
    // An empty pattern matches every font, and the object set limits what is returned to family
    // and format.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = FcFontList(config, all, os);
    Listed out;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        // If the format is missing the pointer stays null and the family counts among the others.
        FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        (format && qstrcmp(reinterpret_cast<const char*>(format), "Type 1") == 0 ? out.type1 : out.other) << name;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
    return out;
}

// Type 1 faces are left out; a family that has faces of another format keeps them.
TEST(FontConfiguration, LeavesOutType1FacesOnly) {
    Config own(buildFontConfiguration());
    Config whole = systemConfig();
    ASSERT_TRUE(own);
    ASSERT_TRUE(whole);
    const Listed mine = listed(own.get());
    const Listed all = listed(whole.get());
    EXPECT_TRUE(mine.type1.isEmpty()) << mine.type1.values().join(u", ").toStdString();
    // Equality here shows that a family with mixed formats keeps its place when its Type 1 faces
    // go.
    EXPECT_EQ(mine.other, all.other);
    // One known family must be present, or two empty lists would pass as equal.
    EXPECT_TRUE(mine.other.contains(QStringLiteral("IPAPGothic")));
}

// Loaded on its own thread, the reduced configuration is fontconfig's current
// one once the load has been waited for.
TEST(FontConfiguration, ABackgroundLoadMakesTheReducedConfigurationCurrent) {
    // With either variable set, the load would take the user's configuration, and there would be
    // no reduced one to compare.
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        GTEST_SKIP() << "a configuration of the user's own is loaded whole";
    std::future<bool> load = platform::loadFontConfigurationInBackground();
    // get() waits for the loading thread, so nothing below asks for the current configuration
    // before it is in place.
    ASSERT_TRUE(load.get());
    Config own(buildFontConfiguration());
    ASSERT_TRUE(own);
    auto files = [](FcConfig* c) {
        QStringList names;
        FcStrList* list = FcConfigGetConfigFiles(c);
        while (FcChar8* f = FcStrListNext(list)) names << QString::fromUtf8(reinterpret_cast<const char*>(f));
        FcStrListDone(list);
        // Sorted, so that the comparison is about which files were read and not about their order.
        names.sort();
        return names;
    };
    // The current configuration is borrowed from fontconfig and is therefore not put into a
    // Config, which would release it.
    const QStringList current = files(FcConfigGetCurrent());
    EXPECT_FALSE(current.isEmpty());
    EXPECT_EQ(current, files(own.get()));
    EXPECT_EQ(drawn(FcConfigGetCurrent(), "IPAGothic", 12, FC_WEIGHT_REGULAR),
              drawn(own.get(), "IPAGothic", 12, FC_WEIGHT_REGULAR));
}

TEST(FontConfiguration, AConfigurationTheUserNamesIsLoadedWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This directory is named in the file but not created; the test needs only its path to come
    // back.
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString file = dir.filePath(QStringLiteral("fonts.conf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                .arg(fonts, cache)
                .toUtf8());
    // Closing flushes the text to disk before fontconfig opens the file by name.
    f.close();
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, and the restore below tells them apart.
    const QByteArray before = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", file.toUtf8());
    Config c(buildFontConfiguration());
    // The environment is restored before the assertion, which leaves the test on failure and would
    // pass the changed variable on to later tests.
    if (before.isNull())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", before);
    ASSERT_TRUE(c);
    FcStrList* dirs = FcConfigGetFontDirs(c.get());
    QStringList listed;
    while (FcChar8* d = FcStrListNext(dirs)) listed << QString::fromUtf8(reinterpret_cast<const char*>(d));
    FcStrListDone(dirs);
    // A single entry shows that no system directory was mixed in.
    EXPECT_EQ(listed, QStringList{fonts});
}

}  // namespace
