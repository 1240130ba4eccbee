// The application's start-up as run() does it, with the real application
// object, a fake MIDI service and a temporary preferences folder: the splash
// is on the screen before the open event does its work.
#include "app/App.h"
#include "app/Recovery.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "midi/MidiViews.h"
#include "platform/PlainMessages.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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

// The boxes of a start show what files and services outside the program say
// as it is: a note, a file name or a port name holding markup is never
// rendered as markup, and a very long text is cut to what a box lays out.
TEST_F(StartUp, ItsBoxesShowOutsideTextAsItIs)
{
    QTemporaryDir dataHome;
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const QString prefs = configHome.path() + QStringLiteral("/Rodev/");
    ASSERT_TRUE(QDir().mkpath(prefs));
    ASSERT_TRUE(QDir().mkpath(Recovery::folder()));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(prefs + QStringLiteral("unkept-20261215-194000-000.txt"),
                      "Rodev changes not kept 1\n2026-12-15T19:40:00\n1\n<b>the banks</b>\n<h1>Full</h1>\n"));
    ASSERT_TRUE(write(Recovery::folder() + QStringLiteral("recovered.ini"),
                      "program library\n0\nprogram library.t4l\n/tmp/<b>Mine.t4l\n"));
    ASSERT_TRUE(write(Recovery::folder() + QStringLiteral("program library.t4l"), QByteArray(1, '\0')));

    // Each box is read as it shows, then Escape closes it (the offer: Later).
    struct Shown
    {
        QString title;
        Qt::TextFormat format;
        QString text;
    };
    QList<Shown> shown;
    QList<QPointer<QMessageBox>> seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || seen.contains(box))
            return;
        seen << box;
        shown.append({box->windowTitle(), box->textFormat(), box->text()});
        QTest::keyClick(box, Qt::Key_Escape);
    });
    reader.start(20);

    app()->startUp();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return startedUp == 1; }, 10000));
    // A message of the MIDI service naming a port, and a second copy's box
    // naming the preferences folder.
    const QString longPort = QStringLiteral("<b>Port</b> ") + QString(1000 * 1000, QLatin1Char('p'));
    Views::notify<MidiUserNotice>([&](MidiUserNotice &notice) { notice.showMessage(longPort); });
    const QByteArray previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    const QString markedHome = configHome.path() + QStringLiteral("/<b>home");
    ASSERT_TRUE(QDir().mkpath(markedHome + QStringLiteral("/Rodev")));
    qputenv("XDG_CONFIG_HOME", markedHome.toUtf8());
    {
        QLockFile firstCopy(markedHome + QStringLiteral("/Rodev/Rodev.lock"));
        ASSERT_TRUE(firstCopy.tryLock(0));
        EXPECT_FALSE(App::lockPreferencesFolder());
    }
    qputenv("XDG_CONFIG_HOME", previousConfigHome);
    Declarations::findAppPrefPath();
    qputenv("XDG_DATA_HOME", previousDataHome);

    struct Expected
    {
        const char *what;
        QString title;
        QString holds;
    };
    const Expected expected[] = {
        {"the note", QStringLiteral("Rodev"), QStringLiteral("could not be kept: <b>the banks</b>.\n\n<h1>Full</h1>")},
        {"the recovery offer", QStringLiteral("Recovered Changes"), QStringLiteral("the program library \"<b>Mine.t4l\"")},
        {"the MIDI service's message", QString(), QStringLiteral("<b>Port</b> ppp")},
        {"a second copy", QStringLiteral("Rodev"), QDir::toNativeSeparators(markedHome)},
    };
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(shown[i].title, expected[i].title);
        EXPECT_EQ(shown[i].format, Qt::PlainText);
        // What is read: a word too long for a line is marked where it may break.
        const QString read = QString(shown[i].text).remove(QChar(0x200B));
        EXPECT_TRUE(read.contains(expected[i].holds)) << read.left(300).toStdString();
        EXPECT_LE(read.size(), PlainMessages::MostCharacters + 3);
    }
}
