/*
 * Brings a test program with windows back to its starting state between tests. The hook handed
 * over at the end runs the window reset, then the general one, then rewires quitting if an App
 * exists.
 */
#include "support/WindowsReset.h"

#include "app/App.h"
#include "banks/CBANK.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "dialogs/Intr.h"
#include "editor/EditX.h"
#include "genetics/gui/Morpher.h"
#include "genetics/gui/SndMut.h"
#include "phantom/gui/PhantomWindows.h"
#include "platform/MenuTables.h"
#include "platform/PopupMenus.h"
#include "platform/SingleWindow.h"
#include "sequencer/SeqEdit.h"
#include "snapshots/gui/SNAP.h"
#include "support/ProgramReset.h"

#include <QCoreApplication>
#include <QEvent>

namespace TestSupport {

namespace {

void resetWindows()
{
    // What the last test closed goes first, then every window made once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SingleWindows::destroyAll();
    // Delivers deletions that the destruction itself may have posted, without waiting for an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cleared only after the deletions, so windows being destroyed still see the flags as the test
    // left them.
    MBANK::setQuitting(false);
    CBANK::setQuitting(false);
    TMAIN::setQuitting(false);
    SnapshotWindow::setQuitting(false);
    Morpher::setQuitting(false);
    SndMut::setQuitting(false);
    PhantomWindows::setQuitting(false);
    Intr::setStartUpRunning(false);
    PopupMenus::setChooser({});
    Menus::setApplicationHandlers({});
    Menus::setApplicationShortcuts({});
    SeqEdit::makeKeyboard = {};
    EditX::makeSequencerPage = {};
    App::initializeStores();
}

} // namespace

// The cast gives null both without an application object and with a plain QCoreApplication, so
// either skips the quit wiring.
void resetProgramAndWindows()
{
    resetWindows();
    resetProgram();
    // The application object's own wiring, when the test runs with one.
    if (qobject_cast<App *>(QCoreApplication::instance()))
        App::installQuitRoad();
}

void resetProgramAndWindowsBeforeEachTest()
{
    resetBeforeEachTest(resetProgramAndWindows);
}

} // namespace TestSupport
