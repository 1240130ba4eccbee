#include "App.h"
#include "Access_Module.h"
#include "MenuBars.h"
#include "Recovery.h"
#include "RecoveryOfferBox.h"

#include "ShellState.h"
#include "EditorMenuBars.h"

#include "banks/ModeSwitch.h"
#include "banks/CBANK.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"

#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "core/ZAD_Format.h"
#include "dialogs/ExitQuestion.h"
#include "dialogs/Intr.h"
#include "dialogs/MesQ.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/renwin.h"
#include "editor/EditX.h"
#include "editor/Par_Module.h"
#include "editor/ToolBarMenus.h"
#include "files/DataContainer.h"
#include "files/FileDialogs.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/PreferenceFile.h"
#include "files/SequenceTemplateFile.h"
#include "files/SettingsFile.h"
#include "files/WholeFiles.h"
#include "files/gui/QtFileDialogs.h"
#include "genetics/gui/Morpher.h"
#include "genetics/gui/SndMut.h"
#include "phantom/gui/PhantomWindows.h"
#include "snapshots/SnapshotFiles.h"
#include "snapshots/gui/SNAP.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/ParameterDrain.h"
#include "midi/gui/Debug.h"
#include "midi/gui/MIDI_IO.h"
#include "midi/MidiSetupViews.h"
#include "transfer/GlobalParameters.h"
#include "transfer/Glb.h"
#include "transfer/M_REC.h"
#include "transfer/M_TRN.h"
#include "midi/MidiViews.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "midi/KeyPianoState.h"
#include "piano/VPiano.h"
#include "piano/VirtualPiano.h"
#include "sequencer/SeqAE.h"
#include "sequencer/SeqEdit.h"
#include "platform/EndSignals.h"
#include "platform/Logging.h"
#include "platform/PlainMessages.h"
#include "platform/SingleWindow.h"
#include "platform/SkinPictures.h"
#include "platform/WindowPlacement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace Declarations {
std::array<QImage, 101> KNOBimg;
} // namespace Declarations

namespace {

// What this run has done that the close event relies on. The close event
// writes only what start-up read, so that an open event ended early by an
// error never writes empty stores over the user's files.
struct RunState
{
    bool openEventDue = false; // start-up has begun and its open event has not run
    bool closePending = false; // the open event ran and the close event has not
    bool settingsRead = false;
    bool banksLoaded = false;
    bool midiOpened = false;
    bool autosaveHeldBack = false;
    bool writtenBeforeQuit = false; // the quit road made the close event's writes
    bool endedFromOutside = false;  // a signal ended the run: nothing is asked any more
    QString damagedAutosaveKeptAs;
    int unhandledErrors = 0;
};

RunState &state()
{
    static RunState s;
    return s;
}

// The splash's timer shows the editor window; its first use makes it, with
// its menu bars and its toolbar's ties to the bank browser.
struct EditorWindowOpener : EditorWindowOpenerView
{
    void showEditorWindow() override
    {
        const bool opening = !EditX::current();
        EditX *editor = EditX::accessor();
        if (opening) {
            EditorMenuBars::attach(editor);
            ToolBarClass::Host host;
            host.showBankBrowser = [] { TMAIN::showWindow(); };
            host.popUpMenu = ToolBarMenus::MBar_Click;
            editor->ToolBarC->setHost(std::move(host));
        }
        EditX::showWindow();
    }
    QWidget *editorWindow() override { return EditX::current(); }
};

// Plain messages of the MIDI layer; logged while nothing can be asked.
struct AppMidiNotice : MidiUserNotice
{
    void showMessage(const QString &text) override
    {
        if (FileDialogCalls::nothingAsked()) {
            qCWarning(lcApp).noquote() << text;
            return;
        }
        // A message that comes while the splash shows (the MIDI service's,
        // which start-up does not wait for) holds the splash's windows back
        // until it is answered, as start-up's own messages do.
        const bool holdSplash = Intr::current() && !Intr::isStartUpRunning();
        if (holdSplash)
            Intr::setStartUpRunning(true);
        PlainMessages::show(QMessageBox::Information, nullptr, QString(), text);
        if (holdSplash)
            Intr::setStartUpRunning(false);
    }
};

QString platformLineEnd()
{
    return QString::fromLatin1(WholeFiles::lineEnd());
}

// A name beside the autosave file that no file has yet:
// "Rodev4.dat.damaged-<date>-<time>.tt4", with a number added when needed.
// It ends as a "Rodev Data" file does, so that the open dialog of "Load All
// Rodev Data" lists it.
QString asideName(const QString &path)
{
    const QString base =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension = QStringLiteral(".tt4");
    QString name = base + extension;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + extension;
    return name;
}

// The autosave file could not be read whole: the banks it lacks came from the
// factory banks. The file is renamed so that the close event does not write
// over it, and the user is told where it is.
void keepDamagedAutosaveAside(const QString &path, const QStringList &fromFactory)
{
    const QString banks = fromFactory.join(QStringLiteral(", "));
    const QString aside = asideName(path);
    QString text = QStringLiteral("The banks saved when the editor last closed could not all be read from \"%1\". "
                                  "These banks hold the factory sounds instead: %2.\n\n")
                       .arg(QDir::toNativeSeparators(path), banks);
    if (QFile::rename(path, aside)) {
        state().damagedAutosaveKeptAs = aside;
        text += QStringLiteral("The damaged file was kept as \"%1\", so nothing in it is lost: \"Load All Rodev "
                               "Data\" loads the banks it still holds. "
                               "The banks will be saved to a new file when the editor closes.")
                    .arg(QDir::toNativeSeparators(aside));
    } else {
        state().autosaveHeldBack = true;
        text += QStringLiteral("The damaged file could not be set aside. So that nothing in it is lost, the editor "
                               "will not save its banks over it when it closes; use \"Save All Rodev Data\" to keep "
                               "changes to the banks.");
    }
    FileDialogCalls::showMessage(text);
}

// The writes of the shut-down, in their order, each made even when an earlier
// one failed and each reporting its own failure. Gives what could not be
// written ("the banks" ...), empty when all was.
QStringList writeAtShutDown(const RunState &run, bool midiSettings)
{
    QStringList failed;
    auto write = [&failed](const char *what, auto &&step) {
        bool written = false;
        App::guarded([&] { written = step(); });
        if (!written)
            failed << QLatin1String(what);
    };
    if (midiSettings)
        write("the MIDI settings", [] { return MIDI_Module::ReadWriteMIDI(QStringLiteral("W")); });
    if (run.banksLoaded && !run.autosaveHeldBack)
        write("the banks", [] { return ZAD_FileL_Module::PreSave_App(); });
    if (run.settingsRead) {
        write("the settings", [] {
            QString error;
            if (ZZZZZ::ReadWriteIni(QStringLiteral("W"), &error))
                return true;
            FileDialogCalls::showMessage(
                WholeFiles::writeFailureText(ZZZZZ::preferencesFolder() + ZZZZZ::SettingsFileName, error));
            return false;
        });
    }
    return failed;
}

// "The banks and the settings could not be saved ... Quit anyway?", and
// what the user may do about it: make room when each write failed on a full
// disk, otherwise put right what the messages before it named.
QString quitAnywayQuestion(const QStringList &failed, const QStringList &causes)
{
    QString what = failed.first();
    for (qsizetype i = 1; i < failed.size(); ++i)
        what += (i + 1 == failed.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + failed.at(i);
    what[0] = what[0].toUpper();
    const bool fullDisk = !causes.isEmpty() && causes.count(WholeFiles::noSpaceText()) == causes.size();
    QString text = QStringLiteral("%1 could not be saved: if you quit now, the changes to them are lost. Quit "
                                  "anyway?\n\nCancel keeps the editor running, so that you can %2")
                       .arg(what, fullDisk ? QStringLiteral("make room in the preferences folder")
                                           : QStringLiteral("put right what kept them from being saved"));
    if (failed.contains(QStringLiteral("the banks")))
        text += QStringLiteral(" or save the banks elsewhere with \"Save All Rodev Data\"");
    return text + QStringLiteral(", then quit again.");
}

// Quitting asks about the libraries and the snapshot lists that hold changes
// no file holds; Cancel or a failed save keeps the program running.
struct UnsavedListsOnQuit : QuitGuardView
{
    bool readyToQuit() override { return Libraries::offerSavesAtQuit() && SnapshotFiles::offerSavesAtQuit(); }
};

struct QuitRoadWrites : ShutDownWritesView
{
    bool writeBeforeQuit() override { return App::writeBeforeQuit(); }
};

// True when none of the 24 category names that the settings file keeps
// holds a text.
bool noCategoryNameStored()
{
    constexpr size_t storedNames = 24;
    const auto &names = PRG_Lib_Module::CatLabel;
    return std::all_of(names.begin(), names.begin() + storedNames, [](const QString &name) { return name.isEmpty(); });
}

} // namespace

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Rodev"));
    // Only Quit and closing the editor window end the program, both after
    // asking: closing the last other window never does.
    setQuitOnLastWindowClosed(false);
    // The close event runs on every road out of the event loop: the quit
    // command, the last window closed, or a quit the MIDI layer asks for.
    connect(this, &QCoreApplication::aboutToQuit, this, [] { Event_Close(); });
    // The desktop session ends: nothing can be asked, and the session may
    // end the program without a word afterwards.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager &) { endOfSession(); });
    installQuitRoad();
}

void App::installQuitRoad()
{
    // Quit and closing the editor window: the unsaved lists are asked about,
    // then the writes are made while everything still works.
    static UnsavedListsOnQuit unsavedLists;
    static QuitRoadWrites quitWrites;
    static Views::Registration<QuitGuardView> listsRegistration;
    listsRegistration.reset(&unsavedLists);
    static Views::Registration<ShutDownWritesView> writesRegistration;
    writesRegistration.reset(&quitWrites);
}

App::~App() = default;

int App::run()
{
    if (!lockPreferencesFolder())
        return 1;
    catchEndSignals();
    startUp();
    const int code = exec();
    MIDI_OSX_Module::releaseBackend();
    unlockPreferencesFolder();
    return code;
}

namespace {

std::unique_ptr<QLockFile> &preferencesLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

} // namespace

bool App::lockPreferencesFolder()
{
    std::unique_ptr<QLockFile> &lock = preferencesLock();
    if (lock)
        return true;
    if (!Declarations::findAppPrefPath())
        return true; // no folder to share: the writes report their own failures
    const QString folder = Declarations::app_pref_path;
    auto held = std::make_unique<QLockFile>(folder + QStringLiteral("Rodev.lock"));
    // Held for the whole run, however long: never taken as stale while the
    // copy that holds it runs.
    held->setStaleLockTime(0);
    if (held->tryLock(0)) {
        lock = std::move(held);
        return true;
    }
    if (held->error() != QLockFile::LockFailedError)
        return true; // the folder refuses a lock file: the writes report that themselves
    PlainMessages::show(QMessageBox::Warning, nullptr, QCoreApplication::applicationName(),
                        QStringLiteral("Rodev is already running with the preferences in \"%1\". This copy "
                                       "quits without saving anything, so that the two do not overwrite each "
                                       "other's banks and settings.")
                            .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())));
    return false;
}

void App::unlockPreferencesFolder()
{
    preferencesLock().reset();
}

namespace {

// The global parameters received as NRPNs, and the MIDI Setup window's
// channel pop-up, reach the global-parameter store through these.
struct GlobalsFromNrpn : GlobalParameterHandler
{
    void MAIN_Parameter(int index, int value) override { PGlobals_Module::MAIN_Parameter(index, value); }
};
struct GlobalChannelFromSetup : GlobalChannelHandler
{
    void SetMidiChan(int row) override { PGlobals_Module::SetMidiChan(row); }
};

// The bulk receive and transmit windows, the Global Settings window and the
// global dump reader.
void installTransfers()
{
    static GlobalsFromNrpn globals;
    static GlobalChannelFromSetup channel;
    static Views::Registration<GlobalParameterHandler> globalsRegistration;
    globalsRegistration.reset(&globals);
    static Views::Registration<GlobalChannelHandler> channelRegistration;
    channelRegistration.reset(&channel);
    PGlobals_Module::installDumpReader();
    using Access_Module::Window;
    Access_Module::setWindowOpener(Window::M_REC, [] { M_REC::accessor()->Show(); });
    Access_Module::setWindowOpener(Window::M_TRN, [] { M_TRN::accessor()->Show(); });
    Access_Module::setWindowOpener(Window::Glb, [] { showInFront(*Glb::accessor()); });
}

} // namespace

void App::startUp()
{
    static QtFileDialogs fileDialogs;
    static AppMidiNotice midiNotice;
    static RecoveryOfferBox recoveryOffer;
    static EditorWindowOpener editorOpener;
    static Views::Registration<FileDialogs> fileDialogsRegistration;
    fileDialogsRegistration.reset(&fileDialogs);
    static Views::Registration<MidiUserNotice> midiNoticeRegistration;
    midiNoticeRegistration.reset(&midiNotice);
    static Views::Registration<RecoveryOfferView> recoveryOfferRegistration;
    recoveryOfferRegistration.reset(&recoveryOffer);
    // Every window opens wholly on its screen.
    WindowPlacement::install();
    Libraries::installFileKinds();
    SequenceTemplateFile::installFileKind();
    MesQ::install();
    renwin::install();
    Access_Module::install();
    AppMenuHandlers::install();
    // The MIDI Setup window and the monitor are only faces: the key-state
    // source for the note release and the monitor's log are installed here.
    MIDI_IO::install();
    Debug::install();
    Access_Module::setWindowOpener(Access_Module::Window::MIDI_IO, [] { MIDI_IO::showWindow(); });
    installTransfers();
    // Notes from the computer keyboard and the V-Piano window; the piano
    // keyboard in the step entry window.
    VirtualPiano::install();
    SeqEdit::hostPianoKeyboard();
    Access_Module::setWindowOpener(Access_Module::Window::VPiano, [] { VPiano::showWindow(); });
    // The bank browser: the splash's opener, the record display, the mode
    // switch and the write dialogs' openers.
    TMAIN::install();
    MBANK::install();
    CBANK::install();
    // Program genetics and the morpher: their openers.
    SndMut::install();
    Morpher::install();
    // The phantom bank windows: their openers, bank files and sound places.
    PhantomWindows::install();
    // Snapshots and the Import window: the store, its files, the openers.
    Snapshots::install();
    // The editor window hosts the sequencer page.
    EditX::makeSequencerPage = SeqAE::make;
    static Views::Registration<EditorWindowOpenerView> editorRegistration;
    if (!Views::registered<EditorWindowOpenerView>())
        editorRegistration.reset(&editorOpener);
    EditorMenuBars::install();
    static EditorControlTable controlTable;
    static Views::Registration<ParameterControlsBuilder> controlTableRegistration;
    if (!Views::registered<ParameterControlsBuilder>())
        controlTableRegistration.reset(&controlTable);

    initializeStores();
    // The splash is the default window: it opens before the open event, and
    // its timer opens the other windows only once that event has finished.
    // The open event waits until the splash is on the screen, so that what
    // it does (settings, banks, MIDI ports) never keeps the screen empty;
    // a splash that is never painted holds it up no longer than this.
    Intr::setStartUpRunning(true);
    state().openEventDue = true;
    guarded([] { Intr::accessor(); });
    if (Intr *splash = Intr::current(); splash && !splash->painted())
        connect(splash, &Intr::firstPainted, this, &App::finishStartUp, Qt::QueuedConnection);
    else
        QTimer::singleShot(0, this, &App::finishStartUp);
    QTimer::singleShot(SplashPaintWaitMs, this, &App::finishStartUp);
}

void App::finishStartUp()
{
    if (!state().openEventDue)
        return;
    state().openEventDue = false;
    guarded(Event_Open);
    // The settings are read now: they say whether the desktop's lack of
    // transparency was told before.
    guarded([] {
        if (Intr *splash = Intr::current())
            splash->tellIfOpaque();
    });
    Intr::setStartUpRunning(false);
    Q_EMIT startedUp();
}

void EditorControlTable::InitializeParameters()
{
    Par_Module::InitializeParameters();
}

namespace {

// "event 1 (Timer) for QTimer \"name\"": what was being delivered to whom.
QString eventPlace(const QObject *receiver, const QEvent *event)
{
    QString place = QStringLiteral("event %1").arg(event ? static_cast<int>(event->type()) : -1);
    if (receiver) {
        place += QStringLiteral(" for %1").arg(QString::fromLatin1(receiver->metaObject()->className()));
        if (!receiver->objectName().isEmpty())
            place += QStringLiteral(" \"%1\"").arg(receiver->objectName());
    }
    return place;
}

} // namespace

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        return Event_UnhandledException(error.what(), eventPlace(receiver, event));
    } catch (...) {
        return Event_UnhandledException(nullptr, eventPlace(receiver, event));
    }
}

void App::initializeStores()
{
    Shell::initializeStores();
    Declarations::KNOBimg = {};
}

void App::Event_Open()
{
    RunState &run = state();
    const int errorsSoFar = run.unhandledErrors;
    run = RunState();
    run.closePending = true;
    run.unhandledErrors = errorsSoFar;

    using namespace Declaration_Module;
    // 1. The application's menu bar of program mode.
    Views::notify<AppMenuBarInstaller>([](AppMenuBarInstaller &bars) { bars.installMenuEditP(); });
    // 2-4. Program mode, edit buffers sent as dumps, a new received-NRPN queue.
    Program_Module::Rodev_Mode = Program_Module::ModeProgram;
    Program_Module::E_FIX = false;
    MIDI_Module::PRMC = ColClass();
    // The received-NRPN drain, which lives for the whole run.
    ParameterDrain::install();
    // 5. Mouse-wheel step, which the preferences file may change.
    Pref_Module::Pref_Control[0] = 1;
    // 6-8. The first part is current; new part edit buffers and combo edit buffer.
    Program_Module::CUR_CHANNEL = 0;
    for (ProgramRef &part : T4_PRGE) {
        part = std::make_shared<Rodev_program>();
        part->INITIALIZE();
    }
    T4_CMBE = std::make_shared<Rodev_Combo>();
    T4_CMBE->INITIALIZE();
    // 9-11. Platform flag, no bulk transfer running, the platform's line end.
    Declarations::MACX = true;
    MIDI_Module::Receive_TYPE = -1;
    Declarations::NL = platformLineEnd();
    // 12-13. Knob frames, the catalogue and the incoming NRPN map.
    LoadKnob();
    Declarations::LoadLabels();
    MapModule::MphPam();
    // 14. Settings, preferences and banks.
    StartMeUp();
    // 15. Default category names, only when the settings file held none at
    // all: a name the user stored is never replaced.
    if (noCategoryNameStored())
        InitCat();
    // 16. The sysex header.
    Declarations::buildQHEAD();
    // 17. MIDI: the MIDI settings file, then the ports. Nothing waits for
    // the MIDI service: the saved ports are connected once it reports. Its
    // own part of opening (a JACK server's: some tens of milliseconds, most
    // of it locking the server's shared memory into this process, which
    // holds up whatever else the process maps meanwhile) runs on a thread of
    // its own, and begins a moment after the open event, while the splash
    // shows and the program has nothing else to do.
    MIDI_OSX_Module::openMidiWithoutWaiting(MidiOpeningDelay);
    run.midiOpened = true;
    // 18. The editor's control table.
    Views::notify<ParameterControlsBuilder>([](ParameterControlsBuilder &controls) { controls.InitializeParameters(); });
    // 19. The lists kept when the program was last ended from outside: each
    // is offered to be opened or discarded.
    Recovery::offerCopies();
}

void App::StartMeUp()
{
    Key_Piano_Module::MIDIVolume = 100;
    Key_Piano_Module::octave = 36;
    GetSystemFolders();
    ZZZZZ::ReadWriteIni(QStringLiteral("R"));
    state().settingsRead = true;
    Pref_Module::ReadWritePref(QStringLiteral("R"));
    Declaration_Module::LIVEEDIT = true;

    // The autosave file; a missing or empty one gives the factory banks.
    const QString path = ZAD_FileL_Module::autosavePath();
    QByteArray text;
    const WholeFiles::ReadStatus read = WholeFiles::read(path, text);
    const QStringList fromFactory = ZAD_FileL_Module::PreLoad_App(text, false);
    // The slot marks saved with the autosave, for the banks taken from it;
    // marks that do not belong to it mark every slot of those banks. They
    // are read before anything is shown: a signal that ends the run while a
    // message is open writes the banks with these marks, never without them.
    QString marksText;
    if (read == WholeFiles::ReadStatus::Read)
        ZAD_FileL_Module::PreLoad_Slot_Marks(text, fromFactory, &marksText);
    state().banksLoaded = true;
    const bool fileThere = read != WholeFiles::ReadStatus::Empty;
    if (fileThere && !fromFactory.isEmpty())
        keepDamagedAutosaveAside(path, fromFactory);
    if (!marksText.isEmpty())
        FileDialogCalls::showMessage(marksText);
}

void App::LoadKnob()
{
    const auto &frames = Skin::knobFrames();
    for (size_t i = 0; i < frames.size(); ++i)
        Declarations::KNOBimg[i] = frames[i];
}

void App::GetSystemFolders()
{
    const QString executableFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    Declarations::App_App_Path = executableFolder.isEmpty() ? QString() : QDir(executableFolder).absolutePath() + '/';
    Declarations::findAppPrefPath();
}

void App::InitCat()
{
    static const std::array<const char *, 32> names{
        "- Not Assigned -", "Keys",        "Organs",      "Strings",   "Soft Lead", "Bright Lead", "Res Lead",
        "Sync",             "Soft Bass",   "Bright Bass", "Res Bass",  "Sub Bass",  "Brass",       "Instruments",
        "Evolution",        "Motion",      "Synth",       "Vox",       "Bells",     "Sound FX",    "Sequence",
        "Percussion",       "Noise",       "Sound FX",    "Harmonics", "Ring",      "Noise",       nullptr,
        "Bright Bass",      "Res Bass",    "Sub Bass",    "Sound FX",
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i]) // 27 keeps what it holds
            PRG_Lib_Module::CatLabel[i] = QString::fromLatin1(names[i]);
    }
}

void App::Event_Close()
{
    RunState &run = state();
    if (!run.closePending)
        return;
    run.closePending = false;

    // No note keeps sounding once the ports are closed.
    if (run.midiOpened)
        guarded([] { VirtualPiano::releaseSoundingNotes(); });
    if (run.writtenBeforeQuit) {
        if (run.midiOpened)
            guarded([] { MIDI_OSX_Module::closePorts(); });
        return;
    }
    // A road that asked nothing (the event loop ended without the quit
    // command): the MIDI settings are written as the ports close, then the
    // files; each write runs even when an earlier one failed.
    if (run.midiOpened)
        guarded([] { MIDI_OSX_Module::KillMIDI_OSX(); });
    writeAtShutDown(run, false);
}

bool App::writeBeforeQuit()
{
    RunState &run = state();
    if (!run.closePending)
        return true;
    WholeFiles::takeFailures();
    // Dumps that a MIDI service took and has not sent (a JACK server that
    // hung keeps them) leave no more once its ports close as the program
    // goes: their slots are saved marked.
    const QStringList kept = run.midiOpened ? MIDI_OSX_Module::markWhatStillWaits() : QStringList();
    const QStringList failed = writeAtShutDown(run, run.midiOpened);
    if (!failed.isEmpty() && !FileDialogCalls::askOK(quitAnywayQuestion(failed, WholeFiles::takeFailures())))
        return false;
    run.writtenBeforeQuit = true;
    // Dumps that wait for a MIDI service still opening will not leave
    // either: said before the program goes, in one message with the kept
    // ones, with the slots that stay marked (and were saved so).
    if (run.midiOpened) {
        QStringList unsent{MIDI_OSX_Module::withdrawHeldSends(MIDI_Module::quitBeforeOpenedReason())};
        if (!kept.isEmpty())
            unsent.append(MIDI_Module::heldNotSentText(kept, MIDI_Module::quitBeforeSentReason()));
        unsent.removeAll(QString());
        if (!unsent.isEmpty())
            FileDialogCalls::showMessage(unsent.join(QStringLiteral("\n\n")));
    }
    // This quit asked about every list: what an earlier end of the desktop
    // session kept of them is not offered again.
    Recovery::forgetThisRunsCopies();
    return true;
}

namespace {

// What a quit writes, asking nothing: the recovery copies of the lists that
// a quit would ask about, then the MIDI settings, the banks and the
// settings. Every failure goes to the log, and into a note that the next
// start says.
void writeWithoutAsking(RunState &run)
{
    const bool asking = !FileDialogCalls::nothingAsked();
    FileDialogCalls::setNothingAsked(true);
    FileDialogCalls::takeUnsaid();
    Recovery::Unkept unkept;
    App::guarded([&unkept] { Recovery::writeCopies(&unkept); });
    const QStringList failed = writeAtShutDown(run, run.midiOpened);
    if (!failed.isEmpty()) {
        qCWarning(lcApp).noquote() << "Could not be saved:" << failed.join(QStringLiteral(", "));
        unkept.what += failed;
        for (const QString &text : FileDialogCalls::takeUnsaid()) {
            if (!unkept.why.contains(text))
                unkept.why << text;
        }
    }
    App::guarded([&unkept] { Recovery::keepNote(unkept); });
    FileDialogCalls::takeUnsaid();
    FileDialogCalls::setNothingAsked(!asking);
}

} // namespace

void App::catchEndSignals()
{
    EndSignals::install([](int signal) { endedFromOutside(EndSignals::name(signal)); });
}

void App::endedFromOutside(const QString &how)
{
    RunState &run = state();
    if (run.endedFromOutside)
        return;
    run.endedFromOutside = true;
    qCInfo(lcApp).noquote() << "Ended from outside (" + how + "): writing what a quit writes, asking nothing.";
    // Nothing is asked from now on, not even by what runs while the program
    // closes.
    FileDialogCalls::setNothingAsked(true);
    if (run.closePending && !run.writtenBeforeQuit) {
        writeWithoutAsking(run);
        run.writtenBeforeQuit = true;
    }
    // Every event loop ends, the open dialogs' too; the close event follows.
    QCoreApplication::exit(0);
}

void App::endOfSession()
{
    RunState &run = state();
    if (!run.closePending || run.endedFromOutside)
        return;
    qCInfo(lcApp) << "The desktop session ends: writing what a quit writes, asking nothing.";
    // The program may go on (the logout was cancelled): a later quit asks
    // and writes again.
    writeWithoutAsking(run);
}

bool App::_FileQuit_Action()
{
    if (ExitQuestion::confirmed())
        QCoreApplication::exit(0);
    return true;
}

bool App::Event_UnhandledException(const char *what, const QString &where)
{
    ++state().unhandledErrors;
    qCCritical(lcApp).noquote() << "An error that no handler took ended the action it arose in"
                                << (where.isEmpty() ? QString() : QStringLiteral("(%1)").arg(where)) + QLatin1Char(':')
                                << (what ? QString::fromLocal8Bit(what) : QStringLiteral("an exception of unknown type"));
    return true;
}

QString App::damagedAutosaveKeptAs()
{
    return state().damagedAutosaveKeptAs;
}

bool App::autosaveHeldBack()
{
    return state().autosaveHeldBack;
}

int App::unhandledErrorCount()
{
    return state().unhandledErrors;
}
