// The main of test programs that need an application object: timers and
// queued deliveries run in its event loop, and the preferences folder is
// named after the application as in the real program.
#include "support/ProgramReset.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rodev"));
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::resetBeforeEachTest();
    return RUN_ALL_TESTS();
}
