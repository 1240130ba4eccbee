// The main of the tests of the application object: the real App is the
// application, on the platform the environment names (offscreen under ctest).
#include "app/App.h"
#include "support/WindowsReset.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::resetProgramAndWindowsBeforeEachTest();
    return RUN_ALL_TESTS();
}
