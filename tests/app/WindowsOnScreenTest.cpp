// Every window opens wholly inside the screen's available area: where the
// program opens it, and where it was left when it is opened again (a place
// now off the screen), made smaller where it is larger than the area and can
// be. The program starts as run() starts it. Run on screens of 1600 x 1000
// and 1366 x 768, each named by RODEV_TEST_SCREEN: offscreen, and on Xvfb
// under a window manager, which adds frames and places windows itself.
#include "app/About.h"
#include "app/App.h"
#include "banks/CBANK.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "dialogs/Commands.h"
#include "dialogs/Intr.h"
#include "dialogs/MesQ.h"
#include "dialogs/PrefWin.h"
#include "editor/EditX.h"
#include "files/ReplaceMarked.h"
#include "files/gui/PatchView.h"
#include "genetics/gui/Morpher.h"
#include "genetics/gui/SndMut.h"
#include "midi/gui/Debug.h"
#include "midi/gui/MIDI_IO.h"
#include "phantom/gui/PhantomWindows.h"
#include "piano/VPiano.h"
#include "sequencer/SeqEdit.h"
#include "sequencer/SeqFn.h"
#include "snapshots/gui/SNAP.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"
#include "transfer/Glb.h"
#include "transfer/M_REC.h"
#include "transfer/M_TRN.h"
#include "core/ViewRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Access_Module::Window;

QString describe(const QWidget *window, const QRect &area)
{
    if (!window)
        return QStringLiteral("gone");
    const QRect frame = window->frameGeometry();
    return QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// Waits until the window is on the screen and placed: inside the area, and
// still there a moment later (a window manager places and frames windows
// after they are shown).
bool settlesInside(const QPointer<QWidget> &window, const QRect &area)
{
    if (!window || !QTest::qWaitForWindowExposed(window, 5000))
        return false;
    const auto inside = [&] { return window && area.contains(window->frameGeometry()); };
    if (!QTest::qWaitFor(inside, 3000))
        return false;
    QTest::qWait(300);
    return inside();
}

// The editor, opened as the splash and the BANKS button's return open it:
// with its menu bar.
QWidget *showEditor()
{
    Views::notify<EditorWindowOpenerView>([](EditorWindowOpenerView &opener) { opener.showEditorWindow(); });
    return EditX::current();
}

class WindowsOnScreen : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    int startedUp = 0;
    QMetaObject::Connection connection;

    App *app() const { return static_cast<App *>(QCoreApplication::instance()); }

    void SetUp() override
    {
        App::initializeStores();
        world = TestMidi::installFakeMidi();
        connection = QObject::connect(app(), &App::startedUp, [this] { ++startedUp; });
        app()->startUp();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return startedUp == 1; }, 10000));
    }
    void TearDown() override
    {
        QObject::disconnect(connection);
        // Hidden, not closed: closing the editor asks whether to quit.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App::Event_Close();
        TestMidi::uninstallFakeMidi();
    }
};

TEST_F(WindowsOnScreen, EveryWindowOpensInsideTheAvailableArea)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The screen is the one this run is for.
    const QString named = qEnvironmentVariable("RODEV_TEST_SCREEN");
    ASSERT_FALSE(named.isEmpty()) << "RODEV_TEST_SCREEN names the screen's size, as 1366x768";
    ASSERT_EQ(QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height()), named);
    const QRect area = screen->availableGeometry();

    struct Opened
    {
        const char *what;
        std::function<QWidget *()> open; // as the program opens it
        // As the user closes it; the editor is hidden (closing it quits).
        std::function<void(QWidget *)> close = [](QWidget *window) { window->close(); };
    };
    const auto opener = [](Window window, std::function<QWidget *()> current) {
        return [window, current] {
            Access_Module::openWindow(window);
            return current();
        };
    };
    const Opened windows[] = {
        // With the line saying that the synth is not connected (no port is
        // chosen here), and its frame, too tall for a screen 768 high.
        {"editor", [] { return showEditor(); },
         [](QWidget *window) { window->hide(); }},
        {"bank browser", [] { TMAIN::showWindow(); return static_cast<QWidget *>(TMAIN::current()); }},
        {"program bank manager", opener(Window::MBANK, [] { return static_cast<QWidget *>(MBANK::current()); })},
        {"combo bank manager", opener(Window::CBANK, [] { return static_cast<QWidget *>(CBANK::current()); })},
        {"phantom program banks", opener(Window::PhanPrg, [] { return static_cast<QWidget *>(PhanPrg::current()); })},
        {"phantom combo banks", opener(Window::PhanCmb, [] { return static_cast<QWidget *>(PhanCmb::current()); })},
        {"V-Piano", opener(Window::VPiano, [] { return static_cast<QWidget *>(VPiano::current()); })},
        {"MIDI Setup", opener(Window::MIDI_IO, [] { return static_cast<QWidget *>(MIDI_IO::current()); })},
        {"Program Genetics", opener(Window::SndMut, [] { return static_cast<QWidget *>(SndMut::current()); })},
        {"Morpher", opener(Window::Morpher, [] { return static_cast<QWidget *>(Morpher::current()); })},
        {"program snapshots", opener(Window::SNAP_P, [] { return static_cast<QWidget *>(SNAP_P::current()); })},
        {"combo snapshots", opener(Window::SNAP_C, [] { return static_cast<QWidget *>(SNAP_C::current()); })},
        {"Global Settings", opener(Window::Glb, [] { return static_cast<QWidget *>(Glb::current()); })},
        {"Receive", opener(Window::M_REC, [] { return static_cast<QWidget *>(M_REC::current()); })},
        {"Transmit", opener(Window::M_TRN, [] { return static_cast<QWidget *>(M_TRN::current()); })},
        {"Write Program", opener(Window::writesnd, [] { return static_cast<QWidget *>(writesnd::current()); })},
        {"Write Combo", opener(Window::writeCmb, [] { return static_cast<QWidget *>(writeCmb::current()); })},
        {"Preferences", [] { return static_cast<QWidget *>(PrefWin::accessor()); }},
        {"Patch View", [] { PatchView::showWindow(); return static_cast<QWidget *>(PatchView::current()); }},
        {"MIDI monitor", [] {
             Debug *monitor = Debug::accessor();
             monitor->show();
             return static_cast<QWidget *>(monitor);
         }},
        {"Sequencer Functions", [] {
             SeqFn::accessor()->ShowMe(EditX::current(), 0);
             return static_cast<QWidget *>(SeqFn::current());
         }},
        {"Sequencer Edit", [] {
             SeqEdit::accessor()->ShowMe(0, 0);
             return static_cast<QWidget *>(SeqEdit::current());
         }},
        {"About", [] {
             About *about = About::accessor();
             about->show();
             return static_cast<QWidget *>(about);
         }},
        {"question box", [] {
             MesQ *box = MesQ::current() ? MesQ::current() : MesQ::accessor();
             box->setText(ReplaceMarked::factoryPresetsQuestion());
             box->show();
             return static_cast<QWidget *>(box);
         },
         [](QWidget *box) { static_cast<MesQ *>(box)->cmdOK_Action(0); }},
    };
    const auto closed = [](const Opened &w, QPointer<QWidget> &window) {
        if (window)
            w.close(window);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const Opened &w : windows) {
        SCOPED_TRACE(w.what);
        QPointer<QWidget> window = w.open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(settlesInside(window, area)) << describe(window, area).toStdString();

        // Closed where it was left partly below and right of the screen
        // (moved there by the user, or last shown on a larger screen), then
        // opened again: a window kept while closed comes back there.
        if (window)
            window->move(area.right() - 80, area.bottom() - 60);
        closed(w, window);
        window = w.open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(settlesInside(window, area)) << describe(window, area).toStdString() << " opened again";
        closed(w, window);
    }

    // Made shorter than its panels, the editor keeps them their whole width
    // (the screens here are wide enough for that).
    const QPointer<QWidget> editor = showEditor();
    ASSERT_TRUE(settlesInside(editor, area));
    EXPECT_GE(EditX::current()->client->visibleRegion().boundingRect().width(), EditX::ClientWidth);
}

} // namespace
