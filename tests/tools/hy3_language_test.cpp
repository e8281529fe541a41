// SPDX-License-Identifier: GPL-3.0-or-later
// The language of hy3's messages, from the environment alone.
#include <gtest/gtest.h>

#include "language.h"

TEST(Hy3Language, JapaneseWhenTheEnvironmentAsksForIt) {
    const struct {
        const char *lcAll, *lcMessages, *lang, *language;
        bool japanese;
    } cases[] = {
        {"", "", "ja_JP.UTF-8", "", true},
        {"", "", "ja_JP.eucJP", "", true},
        {"", "", "ja", "", true},
        {"", "", "en_US.UTF-8", "", false},
        {"", "", "", "", false},
        {"C.UTF-8", "", "ja_JP.UTF-8", "", false},  // LC_ALL wins over LANG
        {"", "ja_JP.UTF-8", "en_GB.UTF-8", "", true},
        {"", "", "en_US.UTF-8", "ja:en", true},  // a LANGUAGE list comes first
        {"", "", "ja_JP.UTF-8", "en:ja", false},
        {"C", "", "", "ja", false},     // but not under the C locale
        {"", "", "jam_JM", "", false},  // Jamaican Patois is not Japanese
    };
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        qputenv("LANGUAGE", c.language);
        EXPECT_EQ(hy3::output::japanese(), c.japanese)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang << "|" << c.language;
        EXPECT_EQ(hy3::output::text("stop", "停留所"), c.japanese ? QStringLiteral("停留所") : QStringLiteral("stop"));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) qunsetenv(name);
}
