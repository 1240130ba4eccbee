#include "platform/EndSignals.h"
#include "support/QtTestSupport.h"

#include <QList>

#include <gtest/gtest.h>

#include <csignal>

// A signal that ends the program from outside reaches the program's handler
// on the GUI thread, through the event loop, instead of ending the process;
// each signal that arrives is handed over once.
TEST(EndSignals, EachSignalReachesTheHandlerInTheEventLoop)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "the system has no such signals";
#else
    QList<int> arrived;
    EndSignals::install([&arrived](int signal) { arrived.append(signal); });
    const struct
    {
        int signal;
        const char *name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        arrived.clear();
        ASSERT_EQ(std::raise(c.signal), 0);
        // Nothing runs in the handler itself: the event loop hands it over.
        EXPECT_TRUE(arrived.isEmpty());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !arrived.isEmpty(); }, 5000));
        TestSupport::runEventsFor(20);
        EXPECT_EQ(arrived, QList<int>{c.signal});
        EXPECT_EQ(EndSignals::name(c.signal), QLatin1String(c.name));
    }
    // Two at once: both arrive, in order.
    arrived.clear();
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return arrived.size() == 2; }, 5000));
    EXPECT_EQ(arrived, (QList<int>{SIGTERM, SIGHUP}));
    EndSignals::install({});
#endif
}
