// The main of test programs without an application object: every test
// starts from the program's stores as a new process has them.
#include "support/ProgramReset.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::resetBeforeEachTest();
    return RUN_ALL_TESTS();
}
