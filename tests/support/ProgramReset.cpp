/*
 * Puts the modules' state back through their own initialisers, and registers a gtest listener that
 * does so before each test.
 */
#include "support/ProgramReset.h"

#include "app/ShellState.h"
#include "core/SequencerSteps.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "files/FilesModule.h"
#include "genetics/MorphSteps.h"
#include "midi/PortLayer.h"
#include "phantom/PhantomBanks.h"
#include "snapshots/QSnapShots.h"
#include "transfer/GlobalParameters.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener
{
public:
    explicit ResetBeforeEachTest(void (*reset)())
        : m_reset(reset)
    {
    }

private:
    // Called before the test's fixture is made.
    void OnTestStart(const ::testing::TestInfo &) override { m_reset(); }

    void (*m_reset)();
};

} // namespace

void resetProgram()
{
    Views::forgetAll();
    MIDI_OSX_Module::releaseBackend();
    MIDI_OSX_Module::setBackendFactory({});
    // Each window number gets an empty opener, so none set by an earlier test is called.
    for (int w = 0; w < Access_Module::WindowCount; ++w)
        Access_Module::setWindowOpener(static_cast<Access_Module::Window>(w), {});
    Files_Module::initialize();
    // The start-up's own first step, then the modules it leaves at the
    // values they start with.
    Shell::initializeStores();
    Seq_Module::initialize();
    QSnapShots::initialize();
    MorpherModule::initialize();
    PGlobals_Module::initialize();
    Phantom_Module_Prg::store().initialize();
    Phantom_Module_Cmb::store().initialize();
}

// gtest's listener list takes ownership of the listener and deletes it at the end. Each call
// appends one more, so after two calls both resets run before a test, in the order of the calls.
void resetBeforeEachTest(void (*reset)())
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest(reset));
}

} // namespace TestSupport
