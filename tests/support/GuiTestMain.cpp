// The main of the tests of windows and controls: a QApplication on the
// platform the environment names (offscreen under ctest).
#include "support/WindowsReset.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Listing the tests at build time happens without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::resetProgramAndWindowsBeforeEachTest();
    return RUN_ALL_TESTS();
}
