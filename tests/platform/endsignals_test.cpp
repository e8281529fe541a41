// SPDX-License-Identifier: GPL-3.0-or-later
// The end signals once the program has begun to end: caught and dropped, also
// after the watcher is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <csignal>

#include "platform/endsignals.h"

namespace {

TEST(EndSignals, AfterTheEndBeganFurtherSignalsAreDroppedAlsoOnceTheWatcherIsGone) {
    struct sigaction earlier {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &earlier), 0);
    {
        platform::EndSignals watcher({SIGHUP});
        ASSERT_TRUE(watcher.active());
        int received = 0;
        QObject::connect(&watcher, &platform::EndSignals::received, [&](int) { ++received; });
        ::raise(SIGHUP);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received == 1; }));
        watcher.ignoreFurther();
        ::raise(SIGHUP);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(received, 1);
    }
    // With the earlier (default) handling back this would end the test program.
    ::raise(SIGHUP);
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    EXPECT_NE(now.sa_handler, SIG_IGN);  // a program started from here gets the default
    ::sigaction(SIGHUP, &earlier, nullptr);
}

}  // namespace
