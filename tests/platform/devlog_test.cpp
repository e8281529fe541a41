// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "platform/devlog.h"

// The developer log stays silent until a logging rule asks for it, and one rule
// can turn on all of its categories or just one.
TEST(DeveloperLog, OffByDefaultOnByRule) {
    const QLoggingCategory* all[] = {&platform::logSound(), &platform::logSpeech(), &platform::logPlugin(),
                                     &platform::logSettings(), &platform::logFiles()};
    for (const QLoggingCategory* c : all) {
        EXPECT_TRUE(QByteArray(c->categoryName()).startsWith("k72.")) << c->categoryName();
        EXPECT_FALSE(c->isDebugEnabled()) << c->categoryName();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("k72.plugin.debug=true"));
    EXPECT_TRUE(platform::logPlugin().isDebugEnabled());
    EXPECT_FALSE(platform::logSound().isDebugEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("k72.*.debug=true"));
    for (const QLoggingCategory* c : all) EXPECT_TRUE(c->isDebugEnabled()) << c->categoryName();
    QLoggingCategory::setFilterRules(QString());
    for (const QLoggingCategory* c : all) EXPECT_FALSE(c->isDebugEnabled()) << c->categoryName();
}
