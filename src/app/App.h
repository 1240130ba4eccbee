#pragma once

// The application object: it owns the life of the program. Its open event
// brings every program-wide store into a known state, restores settings,
// preferences and banks from the preferences folder, and opens MIDI; its
// close event closes MIDI and saves the banks and the settings; its quit
// command asks first; and it takes every error that no handler takes, so
// that an error ends the handler it arose in and the program runs on.
//
// Start-up (run): the file types are registered by main, the application
// object made; then the shared dialogs are installed and the splash window is
// opened; the event loop paints it, and then the open event runs. The
// splash's timer opens the bank browser and the editor window once the open
// event is done.
//
// The open event's steps and the shut-down's are static, so that they can be
// run on their own.

#include <QApplication>
#include <QImage>
#include <QString>

#include <array>
#include <chrono>
#include <exception>

namespace Declarations {
// The knob frames 0-57 that the editor's knobs are drawn from (51 x 48 each);
// 58-100 stay empty.
extern std::array<QImage, 101> KNOBimg;
} // namespace Declarations

// The application's menu bar of program and multi mode (MenuEditP),
// registered by the menu bars: made on first use and installed.
struct AppMenuBarInstaller
{
    virtual ~AppMenuBarInstaller() = default;
    virtual void installMenuEditP() = 0;
};

// The editor's control table (Par_Module.InitializeParameters): the parameter
// controls of the four parts, built once as the last step of the open event.
struct ParameterControlsBuilder
{
    virtual ~ParameterControlsBuilder() = default;
    virtual void InitializeParameters() = 0;
};

// The editor's own table (Par_Module::InitializeParameters), which the
// start-up registers unless another builder is registered already.
struct EditorControlTable final : ParameterControlsBuilder
{
    void InitializeParameters() override;
};

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The whole run: start-up, the event loop, and at its end shut-down.
    // Returns the exit code; 1 when another copy runs on the same
    // preferences folder.
    int run();
    // Start-up: shared dialogs and the splash; the open event follows in the
    // event loop once the splash has been painted (or SplashPaintWaitMs
    // after it was opened, when it is not), and startedUp() then tells.
    // run() calls it; a timing harness calls it alone.
    void startUp();
    static constexpr int SplashPaintWaitMs = 1000;
    // How long after the open event the MIDI service's own opening begins,
    // where it opens off the GUI thread: the splash shows for 1.8 s, time
    // enough for it to open; whatever the splash's timer opens at once
    // (where its ticks are shortened) comes first.
    static constexpr std::chrono::milliseconds MidiOpeningDelay{250};

    // One copy of the program runs per preferences folder. Takes the lock
    // file there for the rest of the run; false when another copy holds it,
    // after saying so: this copy must then quit without writing anything.
    // run() takes it before start-up and gives it back at the end.
    static bool lockPreferencesFolder();
    static void unlockPreferencesFolder();

    // Every error that escapes an event handler or timer ends here.
    bool notify(QObject *receiver, QEvent *event) override;

    // Every store and state variable at its value before start-up, through
    // the owning modules' own initialisers (the process start-up).
    static void initializeStores();
    // What quitting asks about and writes before anything closes, registered
    // by the application object when it is made.
    static void installQuitRoad();

    // The open event: every step in its order (see App.cpp).
    static void Event_Open();
    // The second half of start-up: keyboard defaults, folders, settings,
    // preferences and the banks of the autosave file.
    static void StartMeUp();
    // The knob frames into KNOBimg.
    static void LoadKnob();
    // The folders of the executable and of the preferences.
    static void GetSystemFolders();
    // The default category names into CatLabel 0-26 and 28-31.
    static void InitCat();

    // The close event: MIDI settings written and ports closed, then
    // Rodev4.dat, then the settings file. Runs once per start-up; the writes
    // that writeBeforeQuit made already are not made again.
    static void Event_Close();
    // The quit road's writes, made after the user confirmed the exit and
    // before anything closes: the MIDI settings, Rodev4.dat and the settings
    // file, each reported when it fails. After a failure asks whether to quit
    // anyway: false (the user cancelled) leaves the program running whole,
    // its ports open, and a later quit writes again.
    static bool writeBeforeQuit();
    // The program ended from outside: SIGTERM, SIGHUP and SIGINT (see
    // EndSignals) reach endedFromOutside, which does what a quit does without
    // asking anything: it keeps every list that a quit would ask about as a
    // recovery copy (Recovery.h), writes the MIDI settings, Rodev4.dat with
    // its marks and the settings, and ends the event loop; the close event
    // then closes the ports. Later signals change nothing. run() catches the
    // signals; `how` names the signal for the log.
    static void catchEndSignals();
    static void endedFromOutside(const QString &how);
    // The desktop session ends (the session manager's commit request): the
    // same writes without asking, but the program runs on, since the session
    // may go on; a later quit asks and writes again.
    static void endOfSession();
    // The File menu's quit item: asks "Are you sure you want to exit?" and
    // quits unless the answer is No. Returns true (handled) either way.
    static bool _FileQuit_Action();
    // Takes every error: logs what it said (`what`, null when it said
    // nothing) and where it arose (`where`, empty when unknown) under
    // rodev.app, shows no message, and returns true for every error.
    static bool Event_UnhandledException(const char *what, const QString &where = QString());
    // Runs a step so that an error in it ends there (in the handler above).
    template <typename Step>
    static void guarded(Step &&step)
    {
        try {
            step();
        } catch (const std::exception &error) {
            Event_UnhandledException(error.what(), QStringLiteral("a step of start-up or shut-down"));
        } catch (...) {
            Event_UnhandledException(nullptr, QStringLiteral("a step of start-up or shut-down"));
        }
    }

    // The autosave file found damaged at start and set aside under this name
    // (empty when none was): the banks it held are not written over it.
    static QString damagedAutosaveKeptAs();
    // True when a damaged autosave file could not be set aside: the close
    // event then leaves it as it is and does not write the banks over it.
    static bool autosaveHeldBack();
    // How many errors the last-resort handler took (for tests).
    static int unhandledErrorCount();

Q_SIGNALS:
    // Start-up has finished: the open event has run.
    void startedUp();

private:
    void finishStartUp();
};
