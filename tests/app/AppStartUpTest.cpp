// The application's start-up as run() does it, with the real application
// object, a fake MIDI service and a temporary preferences folder: the splash
// is on the screen before the open event does its work.
#include "app/App.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for the editor's control table, the open event's last step, and
// notes what the screen showed when it ran.
struct OpenEventProbe : ParameterControlsBuilder
{
    int runs = 0;
    bool splashShown = false;
    bool splashPainted = false;
    void InitializeParameters() override
    {
        ++runs;
        const Intr *splash = Intr::current();
        splashShown = splash && splash->isVisible();
        splashPainted = splash && splash->painted();
    }
};

} // namespace

class StartUp : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    OpenEventProbe probe;
    Views::Registration<ParameterControlsBuilder> probeRegistration{&probe};
    int startedUp = 0;
    QMetaObject::Connection connection;

    App *app() const { return static_cast<App *>(QCoreApplication::instance()); }

    void SetUp() override
    {
        App::initializeStores();
        world = TestMidi::installFakeMidi();
        connection = QObject::connect(app(), &App::startedUp, [this] { ++startedUp; });
    }
    void TearDown() override
    {
        QObject::disconnect(connection);
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App::Event_Close();
        TestMidi::uninstallFakeMidi();
    }
};

TEST_F(StartUp, TheSplashIsPaintedBeforeTheOpenEventOpensMidi)
{
    app()->startUp();
    // Nothing of the open event has run yet: the splash waits for its paint.
    EXPECT_EQ(probe.runs, 0);
    EXPECT_FALSE(world->open);
    ASSERT_NE(Intr::current(), nullptr);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return startedUp == 1; }, 5000));
    EXPECT_EQ(probe.runs, 1);
    EXPECT_TRUE(probe.splashShown);
    EXPECT_TRUE(probe.splashPainted);
    EXPECT_TRUE(world->open);
    // Once only, however the splash is painted again.
    Intr::current()->repaint();
    TestSupport::runEventsFor(App::SplashPaintWaitMs + 100);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(startedUp, 1);
}

TEST_F(StartUp, ASplashThatIsNeverPaintedHoldsTheOpenEventUpNoLongerThanItsWait)
{
    // A window system that never lets the splash paint.
    struct NoSplashPaint : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            return event->type() == QEvent::Paint && qobject_cast<Intr *>(watched);
        }
    } noSplashPaint;
    qApp->installEventFilter(&noSplashPaint);
    QElapsedTimer clock;
    clock.start();
    app()->startUp();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return startedUp == 1; }, 5000));
    qApp->removeEventFilter(&noSplashPaint);
    EXPECT_GE(clock.elapsed(), App::SplashPaintWaitMs - 50);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_FALSE(probe.splashPainted);
    EXPECT_TRUE(world->open);
}
