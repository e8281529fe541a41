// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

bool keptNumber(int n) { return n < 30 || (n >= 50 && n < 60) || n >= 70; }

// The conf.d folder beside the system's main configuration file. The
// configuration given is only read for its root folder: asking with none
// would load fontconfig's own configuration first.
QString systemConfDir(FcConfig* config) {
    FcChar8* main = FcConfigGetFilename(config, nullptr);
    if (!main) return {};
    const QString dir = QFileInfo(QString::fromUtf8(reinterpret_cast<const char*>(main))).absolutePath();
    FcStrFree(main);
    return dir + QStringLiteral("/conf.d");
}

// Without a cache folder fontconfig would read every font file at each start.
bool hasCacheDir(FcConfig* config) {
    FcStrList* caches = FcConfigGetCacheDirs(config);
    const bool any = caches && FcStrListNext(caches);
    FcStrListDone(caches);
    return any;
}

}  // namespace

QStringList renderingConfigFiles(const QStringList& names) {
    // Fontconfig loads the files named [0-9][0-9]*.conf, in the order of their names.
    QStringList kept;
    for (const QString& name : names) {
        if (name.size() < 2 || !name[0].isDigit() || !name[1].isDigit() || !name.endsWith(QLatin1String(".conf")))
            continue;
        if (keptNumber(name[0].digitValue() * 10 + name[1].digitValue())) kept << name;
    }
    kept.sort();
    return kept;
}

QByteArray fontConfigDocument(const QStringList& includes) {
    QString doc = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "<dir>/usr/share/fonts</dir>\n<dir>/usr/local/share/fonts</dir>\n"
        "<dir prefix=\"xdg\">fonts</dir>\n<dir>~/.fonts</dir>\n"
        "<cachedir>/var/cache/fontconfig</cachedir>\n<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
        "<cachedir>~/.fontconfig</cachedir>\n");
    for (const QString& path : includes)
        doc += QStringLiteral("<include ignore_missing=\"yes\">%1</include>\n").arg(path.toHtmlEscaped());
    // Type 1 faces are left out. The ones Debian installs (the URW base fonts)
    // come in OpenType as well, and GTK's text engine no longer draws that
    // format; every font lookup and the font list grow with the number of
    // faces fontconfig knows.
    doc += QStringLiteral(
        "<selectfont><rejectfont><pattern><patelt name=\"fontformat\"><string>Type 1</string></patelt>"
        "</pattern></rejectfont></selectfont>\n");
    doc += QStringLiteral("</fontconfig>\n");
    return doc.toUtf8();
}

FcConfig* buildFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    bool ok = false;
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH")) {
        ok = FcConfigParseAndLoad(config, nullptr, FcTrue);
    } else {
        const QString confDir = systemConfDir(config);
        QStringList includes;
        const QStringList names = QDir(confDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : renderingConfigFiles(names)) includes << confDir + QLatin1Char('/') + name;
        const QByteArray doc = fontConfigDocument(includes);
        ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(doc.constData()), FcTrue);
    }
    if (!ok || !hasCacheDir(config) || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

bool loadFontConfiguration() {
    FcConfig* config = buildFontConfiguration();
    if (!config) return false;
    const bool ok = FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
    return ok;
}

std::future<bool> loadFontConfigurationInBackground() { return std::async(std::launch::async, loadFontConfiguration); }

}  // namespace platform
