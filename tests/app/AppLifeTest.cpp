#include "app/App.h"
#include "files/PreferenceFile.h"
#include "files/SettingsFile.h"
#include "app/ShellState.h"
#include "core/DumpMessages.h"
#include "core/FactoryBanks.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/ExitQuestion.h"
#include "editor/Par_Module.h"
#include "files/DataContainer.h"
#include "files/FileTestHelpers.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/WholeFiles.h"
#include "files/LibraryFiles.h"
#include "midi/KeyPianoState.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/NoteReleaseTimer.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/LogCapture.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

using namespace Declaration_Module;

namespace {

std::vector<QByteArray> allBanks()
{
    std::vector<QByteArray> records;
    for (const auto &bank : EVL_PROG)
        for (const auto &slot : bank)
            records.push_back(slot ? slot->Data : QByteArray());
    for (const auto &slot : TRT_COMB[0])
        records.push_back(slot ? slot->Data : QByteArray());
    return records;
}

std::vector<QByteArray> factoryBanks()
{
    std::vector<QByteArray> records;
    for (int b = 0; b < 4; ++b) {
        const QByteArray section = FactoryBanks::programBankSection(b);
        for (int s = 0; s < 128; ++s)
            records.push_back(section.mid(s * 400, 400));
    }
    const QByteArray combos = FactoryBanks::comboBankSection(0);
    for (int s = 0; s < 128; ++s)
        records.push_back(combos.mid(s * 1024, 1024));
    return records;
}

// Bank 0-3 a program bank, 4 the combo bank.
std::vector<QByteArray> bankOf(const std::vector<QByteArray> &records, int bank)
{
    return {records.begin() + bank * 128, records.begin() + (bank + 1) * 128};
}

QStringList fileLines(const QString &path)
{
    return QString::fromLatin1(FileTest::readAll(path)).split(QLatin1Char('\n'));
}

// The application's start-up and shut-down on a temporary preferences folder,
// with a fake MIDI service and file dialogs that record their messages.
class AppLife : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    FakeFileDialogs dialogs;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;

    void SetUp() override
    {
        App::initializeStores();
        world = TestMidi::installFakeMidi();
    }
    void TearDown() override
    {
        App::Event_Close();
        TestMidi::uninstallFakeMidi();
    }

    QString prefs() const { return configHome.path() + QStringLiteral("/Rodev/"); }
    QString autosave() const { return prefs() + QStringLiteral("Rodev4.dat"); }
    QString settings() const { return prefs() + QStringLiteral("Oskavell.ini"); }

    // A full autosave file of distinct sounds, as an earlier run left it.
    std::vector<QByteArray> writeAutosave()
    {
        TestRecords::fillBanks();
        EXPECT_TRUE(Declarations::setAppPrefPath(prefs()));
        EXPECT_TRUE(ZAD_FileL_Module::PreSave_App());
        const std::vector<QByteArray> saved = allBanks();
        App::initializeStores();
        return saved;
    }

    QStringList damagedFilesKept() const
    {
        return QDir(prefs()).entryList({QStringLiteral("Rodev4.dat.damaged-*")}, QDir::Files);
    }
};

struct OrderProbe : AppMenuBarInstaller, ParameterControlsBuilder
{
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    std::vector<bool> editBuffersWhenMenuBar;
    std::vector<bool> midiOpenWhenControls;
    bool throwAtMenuBar = false;
    void installMenuEditP() override
    {
        editBuffersWhenMenuBar.push_back(T4_PRGE[0] != nullptr);
        if (throwAtMenuBar)
            throw std::runtime_error("menu bar");
    }
    void InitializeParameters() override { midiOpenWhenControls.push_back(world->open); }
};

struct ProbeRegistration
{
    Views::Registration<AppMenuBarInstaller> bars;
    Views::Registration<ParameterControlsBuilder> controls;
    explicit ProbeRegistration(OrderProbe &p)
        : bars(&p)
        , controls(&p)
    {
    }
};

TEST_F(AppLife, FirstRunOnAnEmptyPreferencesFolder)
{
    OrderProbe probe;
    probe.world = world;
    ProbeRegistration registration(probe);
    App::Event_Open();

    EXPECT_EQ(Declarations::app_pref_path, prefs());
    EXPECT_TRUE(Declarations::App_App_Path.endsWith(QLatin1Char('/')));
    EXPECT_EQ(Declarations::App_App_Path, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    EXPECT_TRUE(allBanks() == factoryBanks());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const std::vector<std::pair<int, const char *>> defaults{
        {0, "- Not Assigned -"}, {1, "Keys"},       {7, "Sync"},         {13, "Instruments"},
        {19, "Sound FX"},        {22, "Noise"},     {23, "Sound FX"},    {24, "Harmonics"},
        {25, "Ring"},            {26, "Noise"},     {27, ""},            {28, "Bright Bass"},
        {31, "Sound FX"},        {32, ""},
    };
    for (const auto &[index, name] : defaults)
        EXPECT_EQ(PRG_Lib_Module::CatLabel[static_cast<size_t>(index)], QLatin1String(name)) << index;

    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_EQ(Key_Piano_Module::octave, 36);
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    EXPECT_EQ(Program_Module::Rodev_Mode, 48);
    EXPECT_EQ(Program_Module::CUR_CHANNEL, 0);
    EXPECT_FALSE(Program_Module::E_FIX);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, -1);
    EXPECT_TRUE(Declarations::MACX);
    EXPECT_TRUE(Declaration_Module::LIVEEDIT);
    EXPECT_EQ(Declarations::NL, QStringLiteral("\n"));
    EXPECT_EQ(Declarations::QHEAD, QByteArray("\xF0\x01\x26", 3));
    EXPECT_FALSE(Declaration_Module::CCCol[7].isEmpty()); // the catalogue is loaded

    Rodev_program initial;
    initial.INITIALIZE();
    for (const ProgramRef &part : T4_PRGE) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->Data, initial.Data);
    }
    Rodev_Combo initialCombo;
    initialCombo.INITIALIZE();
    ASSERT_TRUE(T4_CMBE);
    EXPECT_EQ(T4_CMBE->Data, initialCombo.Data);
    EXPECT_NE(T4_PRGE[0], T4_PRGE[1]);

    for (int i = 0; i <= 57; ++i)
        EXPECT_EQ(Declarations::KNOBimg[static_cast<size_t>(i)].size(), QSize(51, 48)) << i;
    EXPECT_EQ(Declarations::KNOBimg[56], Declarations::KNOBimg[57]);
    EXPECT_NE(Declarations::KNOBimg[0], Declarations::KNOBimg[56]);
    EXPECT_TRUE(Declarations::KNOBimg[58].isNull());

    // The first step and the last: the menu bar before the edit buffers, the
    // control table after MIDI.
    EXPECT_EQ(probe.editBuffersWhenMenuBar, std::vector<bool>{false});
    EXPECT_EQ(probe.midiOpenWhenControls, std::vector<bool>{true});
}

TEST_F(AppLife, TheOpenEventEndsByBuildingTheEditorsControls)
{
    EditorControlTable table;
    const Views::Registration<ParameterControlsBuilder> registration{&table};
    App::Event_Open();
    for (int row = 0; row < Par_Module::Rows; ++row) {
        for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
            const KvrCon *control = Par_Module::panelControl(row, offset);
            ASSERT_NE(control, nullptr) << row << "/" << offset;
            EXPECT_EQ(control->xIndex, offset);
        }
        EXPECT_NE(Par_Module::sequencerControl(row, 101), nullptr);
    }
    // The note names were there before: a knob of the first oscillator names its note.
    Par_Module::panelControl(0, 0)->SetValue(36);
    EXPECT_EQ(Par_Module::panelControl(0, 0)->ValueLabel, QStringLiteral("C3"));
}

TEST_F(AppLife, AnAutosaveFileGivesItsBanks)
{
    const std::vector<QByteArray> saved = writeAutosave();
    App::Event_Open();
    EXPECT_TRUE(allBanks() == saved);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(App::damagedAutosaveKeptAs().isEmpty());
    EXPECT_TRUE(damagedFilesKept().isEmpty());
}

// The marks of slots changed on the computer and not sent come back with
// the autosave they were saved beside; without that autosave (a first run,
// the file gone) a marks file left behind marks nothing, and an autosave
// without its marks has every slot marked.
TEST_F(AppLife, SlotMarksComeBackWithTheAutosave)
{
    SlotMarks::setProgramMark(2, 5, true);
    SlotMarks::setComboMark(0, 7, true);
    writeAutosave();
    EXPECT_EQ(SlotMarks::markedCount(), 0);
    App::Event_Open();
    EXPECT_TRUE(SlotMarks::programMarked(2, 5));
    EXPECT_TRUE(SlotMarks::comboMarked(0, 7));
    EXPECT_EQ(SlotMarks::markedCount(), 2);

    App::Event_Close();
    App::initializeStores();
    ASSERT_TRUE(QFile::remove(autosave()));
    ASSERT_TRUE(QFile::exists(prefs() + QStringLiteral("Rodev4.marks")));
    App::Event_Open();
    EXPECT_EQ(SlotMarks::markedCount(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // An autosave whose marks file is gone: which sounds the synth lacks is
    // not known, so every slot is marked, and the start says so once.
    App::Event_Close();
    App::initializeStores();
    ASSERT_TRUE(QFile::remove(prefs() + QStringLiteral("Rodev4.marks")));
    App::Event_Open();
    EXPECT_EQ(SlotMarks::markedCount(), 5 * 128);
    EXPECT_EQ(dialogs.messages, QStringList{ZAD_FileL_Module::marksMismatchText()});
}

struct DamageCase
{
    const char *name;
    // Turns the autosave file's bytes into the damaged ones.
    QByteArray (*damage)(const QByteArray &file);
    std::vector<int> factoryBanks; // 0-3 program banks, 4 the combo bank
    const char *named;             // a bank the message names
};

class DamagedAutosave : public AppLife, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedAutosave, FactoryBanksAreUsedAndTheFileIsKeptAside)
{
    const std::vector<QByteArray> saved = writeAutosave();
    const QByteArray damaged = GetParam().damage(FileTest::readAll(autosave()));
    ASSERT_TRUE(FileTest::writeRaw(autosave(), damaged));

    App::Event_Open();
    const std::vector<QByteArray> loaded = allBanks();
    const std::vector<QByteArray> factory = factoryBanks();
    const auto &fromFactory = GetParam().factoryBanks;
    for (int bank = 0; bank < 5; ++bank) {
        const bool factoryBank = std::find(fromFactory.begin(), fromFactory.end(), bank) != fromFactory.end();
        EXPECT_TRUE(bankOf(loaded, bank) == bankOf(factoryBank ? factory : saved, bank)) << bank;
    }

    // Set aside under a name of its own, unchanged; the user is told where.
    const QStringList kept = damagedFilesKept();
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = prefs() + kept.first();
    EXPECT_EQ(App::damagedAutosaveKeptAs(), keptPath);
    EXPECT_EQ(FileTest::readAll(keptPath), damaged);
    EXPECT_FALSE(QFile::exists(autosave()));
    // The marks saved beside the autosave do not belong to the damaged file:
    // every slot of the banks read from it is marked, and that is said too.
    const bool banksFromTheFile = fromFactory.size() < 5;
    ASSERT_EQ(dialogs.messages.size(), banksFromTheFile ? 2 : 1);
    EXPECT_TRUE(dialogs.messages[0].contains(kept.first()));
    EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String(GetParam().named)));
    if (banksFromTheFile) {
        EXPECT_EQ(dialogs.messages[1], ZAD_FileL_Module::marksMismatchText());
    }
    EXPECT_EQ(SlotMarks::markedCount(), static_cast<int>(5 - fromFactory.size()) * 128);

    // Quitting writes a new autosave file and leaves the damaged one alone.
    App::Event_Close();
    EXPECT_EQ(FileTest::readAll(keptPath), damaged);
    EXPECT_EQ(FileTest::readAll(autosave()).size(), 336019);

    // The next start reads it without a word.
    App::initializeStores();
    dialogs.messages.clear();
    App::Event_Open();
    EXPECT_TRUE(allBanks() == loaded);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(damagedFilesKept().size(), 1);

    // The copy set aside is a "Rodev Data" file: "Load All Rodev Data" takes
    // its whole banks and names the others.
    EXPECT_TRUE(keptPath.endsWith(QLatin1String(".tt4")));
    for (auto &bank : EVL_PROG)
        for (auto &slot : bank)
            slot = TestRecords::patternProgram(77);
    for (auto &slot : TRT_COMB[0])
        slot = TestRecords::patternCombo(77);
    const std::vector<QByteArray> others = allBanks();
    dialogs.openPaths = {keptPath};
    dialogs.answers = {true}; // replacing the marked slots
    Files_Module::F_LOAD(Files_Module::Kind::AllData, QString(), 0);
    for (int bank = 0; bank < 5; ++bank) {
        const bool factoryBank = std::find(fromFactory.begin(), fromFactory.end(), bank) != fromFactory.end();
        EXPECT_TRUE(bankOf(allBanks(), bank) == bankOf(factoryBank ? others : saved, bank)) << bank;
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    if (fromFactory.size() == 5)
        EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String("holds no Rodev data")));
    else
        EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String(GetParam().named)));
}

// A signal that arrives while the box about the damaged autosave is open
// ends the run as a quit would: the banks are written with the marks the
// start read (every slot of the banks taken from the damaged file), never
// with none, so the next start keeps them.
TEST_P(DamagedAutosave, ASignalWhileTheBoxIsOpenKeepsTheMarks)
{
    writeAutosave();
    ASSERT_TRUE(FileTest::writeRaw(autosave(), GetParam().damage(FileTest::readAll(autosave()))));
    const int marked = static_cast<int>(5 - GetParam().factoryBanks.size()) * 128;
    dialogs.whileShown = [](const QString &text) {
        if (text.contains(QLatin1String("could not all be read")))
            App::endedFromOutside(QStringLiteral("SIGTERM"));
    };
    App::Event_Open();
    dialogs.whileShown = nullptr;
    App::Event_Close();
    ASSERT_EQ(dialogs.messages.size(), 1);

    // The marks file belongs to the autosave the signal wrote.
    const QStringList lines = fileLines(prefs() + QStringLiteral("Rodev4.marks"));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("autosave sha256 ")
                            + QString::fromLatin1(QCryptographicHash::hash(FileTest::readAll(autosave()),
                                                                           QCryptographicHash::Sha256)
                                                      .toHex()));
    EXPECT_EQ(lines.mid(2, 5).join(QString()).count(QLatin1Char('1')), marked);

    App::initializeStores();
    dialogs.messages.clear();
    App::Event_Open();
    EXPECT_EQ(SlotMarks::markedCount(), marked);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedAutosave,
    ::testing::Values(
        DamageCase{"NotAContainer", [](const QByteArray &) { return QByteArray("\0just some text", 15); },
                   {0, 1, 2, 3, 4}, "Program Bank A"},
        DamageCase{"ComboBankOneByteShort",
                   [](const QByteArray &file) {
                       return QByteArray(file).remove(1 + 13 + 4 * ZAD_FileL_Module::ProgramBankRecordLength + 20, 1);
                   },
                   {4}, "Combo Bank"},
        // A third of the file: banks A and B lie whole before the cut.
        DamageCase{"CutShort", [](const QByteArray &file) { return file.left(file.size() / 3); }, {2, 3, 4},
                   "Program Bank C"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppLife, ADamagedAutosaveThatCannotBeSetAsideIsNotWrittenOver)
{
    if (!FileTest::ReadOnlyFolder::supported())
        GTEST_SKIP() << "needs Unix permissions";
    writeAutosave();
    const QByteArray damaged("\0damaged", 8);
    ASSERT_TRUE(FileTest::writeRaw(autosave(), damaged));
    {
        FileTest::ReadOnlyFolder readOnly(configHome.path() + QStringLiteral("/Rodev"));
        App::Event_Open();
    }
    EXPECT_TRUE(allBanks() == factoryBanks());
    EXPECT_TRUE(App::autosaveHeldBack());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("could not be set aside")));

    App::Event_Close();
    EXPECT_EQ(FileTest::readAll(autosave()), damaged);
    EXPECT_TRUE(QFile::exists(settings())); // the settings are still written
}

TEST_F(AppLife, ShutDownWritesTheMidiSettingsTheBanksAndTheSettings)
{
    App::Event_Open();
    EVL_PROG[2][9]->SetName("Kept At Quit");
    PRG_Lib_Module::CatLabel[3] = QStringLiteral("Pads");
    Key_Piano_Module::MIDIVolume = 90;
    const std::vector<QByteArray> atQuit = allBanks();

    App::Event_Close();
    EXPECT_TRUE(QFile::exists(prefs() + QStringLiteral("kvrmidT4.ini")));
    EXPECT_FALSE(world->open); // the ports are closed
    const QByteArray banks = FileTest::readAll(autosave());
    EXPECT_EQ(banks.size(), 336019);
    const QStringList lines = fileLines(settings());
    ASSERT_GE(lines.size(), 50);
    EXPECT_EQ(lines[8], QStringLiteral("Pads"));
    EXPECT_EQ(lines[32], QStringLiteral("90"));

    // What was written is what the next start finds.
    App::initializeStores();
    App::Event_Open();
    EXPECT_TRUE(allBanks() == atQuit);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[3], QStringLiteral("Pads"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 90);
    App::Event_Close();

    // The close event runs once per start.
    QFile::remove(autosave());
    QFile::remove(settings());
    App::Event_Close();
    EXPECT_FALSE(QFile::exists(autosave()));
    EXPECT_FALSE(QFile::exists(settings()));
}

struct CategoryCase
{
    const char *name;
    bool settingsFile;
    const char *first;  // stored name of category 0
    const char *second; // stored name of category 1
    const char *expectedFirst;
    const char *expectedSecond;
    const char *expected24;
};

class StoredCategories : public AppLife, public ::testing::WithParamInterface<CategoryCase>
{
};

// The default names fill only a settings file that holds no category name
// at all; a stored name is never replaced, and is written back as it was.
TEST_P(StoredCategories, DefaultsOnlyWithoutAnyStoredName)
{
    const CategoryCase &c = GetParam();
    if (c.settingsFile) {
        QStringList lines(50);
        lines[2] = lines[3] = lines[4] = QStringLiteral("-1");
        lines[5] = QLatin1String(c.first);
        lines[6] = QLatin1String(c.second);
        lines[32] = QStringLiteral("100");
        ASSERT_TRUE(QDir().mkpath(prefs()));
        ASSERT_TRUE(FileTest::writeRaw(settings(), lines.join(QLatin1Char('\n')).toLatin1() + '\n'));
    }

    App::Event_Open();
    EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QLatin1String(c.expectedFirst));
    EXPECT_EQ(PRG_Lib_Module::CatLabel[1], QLatin1String(c.expectedSecond));
    EXPECT_EQ(PRG_Lib_Module::CatLabel[24], QLatin1String(c.expected24));

    App::Event_Close();
    const QStringList written = fileLines(settings());
    ASSERT_GE(written.size(), 7);
    EXPECT_EQ(written[5], QLatin1String(c.expectedFirst));
    EXPECT_EQ(written[6], QLatin1String(c.expectedSecond));
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredCategories,
    ::testing::Values(CategoryCase{"Stored", true, "Basses", "Mine", "Basses", "Mine", ""},
                      CategoryCase{"FirstEmpty", true, "", "Mine", "", "Mine", ""},
                      CategoryCase{"NoneStored", true, "", "", "- Not Assigned -", "Keys", "Harmonics"},
                      CategoryCase{"NoSettingsFile", false, "", "", "- Not Assigned -", "Keys", "Harmonics"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppLife, QuittingEndsTheNotesStillHeldBeforeThePortsClose)
{
    App::Event_Open();
    ASSERT_TRUE(world->open);
    Key_Piano_Module::PlayNoteON(QStringLiteral("z"));
    Key_Piano_Module::PlayNoteON(QStringLiteral("p"));
    world->clearSent();
    App::Event_Close();
    NoteReleaseTimer::stop();
    EXPECT_EQ(world->sentToVirtualSource(), QList<QByteArray>{QByteArray::fromHex("802464")});
    EXPECT_EQ(Key_Piano_Module::notes['z'], 0);
}

TEST_F(AppLife, AnOpenEventEndedByAnErrorWritesNothingOverTheUsersFiles)
{
    writeAutosave();
    const QByteArray banksBefore = FileTest::readAll(autosave());
    ASSERT_TRUE(FileTest::writeRaw(settings(), "user settings\n"));

    OrderProbe probe;
    probe.world = world;
    probe.throwAtMenuBar = true;
    ProbeRegistration registration(probe);
    const int errorsBefore = App::unhandledErrorCount();
    App::guarded(App::Event_Open);
    EXPECT_EQ(App::unhandledErrorCount(), errorsBefore + 1);

    App::Event_Close();
    EXPECT_EQ(FileTest::readAll(autosave()), banksBefore);
    EXPECT_EQ(FileTest::readAll(settings()), QByteArray("user settings\n"));
    EXPECT_FALSE(QFile::exists(prefs() + QStringLiteral("kvrmidT4.ini")));
}

// Clicks a button of the message box as soon as it is open, and notes what it asked.
struct QuitAnswer
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    void answerWith(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->button(button)->click();
        });
    }
};

TEST_F(AppLife, QuitAsksFirstAndQuitsThroughTheCloseEvent)
{
    // The program always has a window open while it asks; here the question
    // box is the only one, and closing it must not end the run by itself.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    App::Event_Open();
    QuitAnswer no;
    QuitAnswer yes;
    bool runningAfterNo = false;
    bool filesBeforeYes = true;
    QTimer::singleShot(0, [&] {
        no.answerWith(QMessageBox::No);
        EXPECT_TRUE(App::_FileQuit_Action());
        QTimer::singleShot(50, [&] {
            runningAfterNo = true;
            filesBeforeYes = QFile::exists(autosave()) || QFile::exists(settings());
            yes.answerWith(QMessageBox::Yes);
            EXPECT_TRUE(App::_FileQuit_Action());
        });
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    safety.start(10000);

    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(no.text, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_EQ(no.icon, QMessageBox::Question);
    EXPECT_TRUE(no.title.isEmpty());
    EXPECT_TRUE(runningAfterNo);
    EXPECT_FALSE(filesBeforeYes);
    EXPECT_EQ(yes.text, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_EQ(FileTest::readAll(autosave()).size(), 336019);
    EXPECT_TRUE(QFile::exists(settings()));
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
}

// When the writes at quit fail (a read-only preferences folder), each failure
// is reported and the user is asked whether to quit anyway. Cancel leaves the
// program running whole, its ports open, and a later quit writes everything;
// OK quits, and the close event writes nothing a second time.
TEST_F(AppLife, AFailedAutosaveAtQuitAsksWhetherToQuitAnyway)
{
    const QString question = QStringLiteral(
        "The MIDI settings, the banks and the settings could not be saved: if you quit now, the changes to them are "
        "lost. Quit anyway?\n\nCancel keeps the editor running, so that you can put right what kept them from being "
        "saved or save the banks elsewhere with \"Save All Rodev Data\", then quit again.");
    for (const bool quitAnyway : {false, true}) {
        SCOPED_TRACE(quitAnyway);
        App::initializeStores();
        App::Event_Open();
        EVL_PROG[1][5]->SetName("Changed Here");
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.answers = {quitAnyway};
        bool ready = !quitAnyway;
        {
            FileTest::ReadOnlyFolder readOnly(prefs());
            ready = ExitQuestion::readyToQuit();
        }
        EXPECT_EQ(ready, quitAnyway);
        EXPECT_EQ(dialogs.questions, QStringList{question});
        ASSERT_EQ(dialogs.messages.size(), 2); // the banks' and the settings' failures, before the question
        EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Rodev4.dat"))) << dialogs.messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(autosave()));
        EXPECT_TRUE(world->open); // nothing closed before the answer

        if (!quitAnyway) {
            // The program runs on whole: a note reaches the MIDI ports.
            world->clearSent();
            Key_Piano_Module::PlayNoteON(QStringLiteral("z"));
            EXPECT_FALSE(world->sentToVirtualSource().isEmpty());
            // With room made, the next quit writes everything and asks nothing.
            dialogs.messages.clear();
            dialogs.questions.clear();
            EXPECT_TRUE(ExitQuestion::readyToQuit());
            EXPECT_TRUE(dialogs.questions.isEmpty());
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_TRUE(QFile::exists(prefs() + QStringLiteral("kvrmidT4.ini")));
            EXPECT_TRUE(QFile::exists(settings()));
            ASSERT_EQ(FileTest::readAll(autosave()).size(), 336019);
            ASSERT_TRUE(QFile::remove(autosave()));
        }
        // The close event that follows closes the ports and writes nothing again.
        const int messages = static_cast<int>(dialogs.messages.size());
        App::Event_Close();
        NoteReleaseTimer::stop();
        EXPECT_FALSE(world->open);
        EXPECT_FALSE(QFile::exists(autosave()));
        EXPECT_EQ(dialogs.messages.size(), messages);
        QFile::remove(settings());
        QFile::remove(prefs() + QStringLiteral("kvrmidT4.ini"));
    }
}

// Quitting while dumps wait for the MIDI service: they are not sent, neither
// now nor when what they waited for ends as the program goes, and before it
// goes one message names their slots and says that they stay marked (the
// banks are saved so, and come back so). They wait for the service to open,
// or in a service that took them and then hung (a JACK server stopped by a
// signal, whose ports close as the program goes). Cancel at the quit
// question drops nothing: the dump leaves once the service opens or answers
// again, and its slot is no longer marked.
TEST_F(AppLife, QuittingWhileDumpsWaitForTheServiceSaysWhichSlotsWereNotSent)
{
    enum class Wait { ServiceOpening, ServerHung };
    const struct
    {
        const char *name;
        Wait wait;
        bool cancel;
        QString said; // empty: nothing said
    } rows[] = {
        {"quit while the service opens", Wait::ServiceOpening, false,
         QStringLiteral("Not sent to the synth: Program B041 (the MIDI service had not opened when Rodev quit); marked "
                        "as changed on the computer.")},
        {"Cancel at the quit question while the service opens", Wait::ServiceOpening, true, {}},
        {"quit while a hung server keeps it", Wait::ServerHung, false,
         QStringLiteral("Not sent to the synth: Program B041 (still waiting in the MIDI service when Rodev quit); "
                        "marked as changed on the computer.")},
        {"Cancel at the quit question while a hung server keeps it", Wait::ServerHung, true, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const bool hung = row.wait == Wait::ServerHung;
        App::initializeStores();
        world = TestMidi::installFakeMidi();
        world->opensWithoutWaiting = !hung;
        // The synth's port is chosen: what waited leaves for it once the
        // service opens.
        ASSERT_TRUE(Declarations::setAppPrefPath(prefs()));
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("Synth:in");
        ASSERT_TRUE(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        App::Event_Open();
        ASSERT_EQ(world->opening, !hung);
        if (hung) {
            // As JACK's service: it takes what is written, and tells later
            // whether it left; a hung server keeps it.
            world->timesSends = true;
            world->leavesLater = true;
            world->hung = true;
        }
        const ProgramRef program = TestRecords::patternProgram(41);
        ZZZZZ::Send_Write_Program(*program, 1, 40);
        dialogs.messages.clear();
        dialogs.questions.clear();

        bool ready = false;
        if (row.cancel) {
            // The writes fail, and the user cancels the quit.
            dialogs.answers = {false};
            FileTest::ReadOnlyFolder readOnly(prefs());
            ready = ExitQuestion::readyToQuit();
        } else {
            ready = ExitQuestion::readyToQuit();
        }

        EXPECT_EQ(ready, !row.cancel);
        EXPECT_EQ(dialogs.questions.size(), row.cancel ? 1 : 0);
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Not sent to the synth")),
                  row.said.isEmpty() ? QStringList() : QStringList{row.said});
        EXPECT_TRUE(SlotMarks::programMarked(1, 40));
        // The service opens, or the hung server answers again (where the
        // program quits, only once it has gone).
        if (!hung || row.cancel) {
            if (hung) {
                world->resume();
                world->settle(MidiPlatform::Delivery::Delivered);
            } else {
                world->finishOpening();
            }
            TestSupport::runEventsFor(100);
            EXPECT_EQ(world->sentToSynth().contains(ZZZZZ::Format_Rodev_Program(*program, 1, 40)), row.cancel);
            EXPECT_EQ(SlotMarks::programMarked(1, 40), !row.cancel);
        }
        App::Event_Close();
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Not sent to the synth")).size(), row.said.isEmpty() ? 0 : 1);
        if (!row.cancel) {
            // The next start finds the slot marked.
            App::initializeStores();
            App::Event_Open();
            EXPECT_TRUE(SlotMarks::programMarked(1, 40));
            EXPECT_EQ(SlotMarks::markedCount(), 1);
            App::Event_Close();
        }
    }
}

// The settings or the autosave file is a link to a FIFO (a dotfile kept
// elsewhere gone wrong): it reads as no file, and the quit leaves the FIFO as
// it is (before, it was replaced by a regular file). The message names that
// cause, and the question suggests nothing else (before: making room in the
// preferences folder).
TEST_F(AppLife, ASettingsOrAutosaveFileLinkedToAFifoIsLeftAsItIsAndTheQuitSaysWhy)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "needs FIFOs and links";
#else
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const struct
    {
        const char *what;
        QString path;
        QString failed;
    } cases[] = {
        {"the settings", settings(), QStringLiteral("The settings")},
        {"the autosave", autosave(), QStringLiteral("The banks")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString fifo = scratch.filePath(QString::fromLatin1(c.what).remove(QLatin1Char(' ')));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(prefs()));
        ASSERT_TRUE(QFile::link(fifo, c.path));
        App::initializeStores();
        App::Event_Open();
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.answers = {true};
        EXPECT_TRUE(ExitQuestion::readyToQuit());

        const QString cause =
            QStringLiteral("it is a link to \"%1\", which is a FIFO (named pipe), not a regular file").arg(fifo);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].startsWith(WholeFiles::writeFailureText(c.path, QString()).section('(', 0, 0)))
            << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(cause)) << dialogs.messages[0].toStdString();
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_TRUE(dialogs.questions[0].startsWith(c.failed + QStringLiteral(" could not be saved")));
        EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("put right what kept them from being saved")));
        EXPECT_FALSE(dialogs.questions[0].contains(QStringLiteral("make room")));
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        EXPECT_TRUE(QFileInfo(c.path).isSymLink());
        App::Event_Close();
        NoteReleaseTimer::stop();
        ASSERT_TRUE(QFile::remove(c.path));
        QFile::remove(autosave());
        QFile::remove(settings());
    }
#endif
}

// After the user's Yes, quitting asks about each library and snapshot list
// changed since its last save or load, in turn: OK saves it (to its own file,
// or through the save dialog when it has none), No goes on, Cancel and a save
// cancelled or failed keep the program running.
TEST_F(AppLife, QuittingAsksAboutEveryChangedLibraryAndSnapshotList)
{
    const QString folder = configHome.path() + QStringLiteral("/files/");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto prepare = [&] {
        App::initializeStores();
        QSnapShots::initialize();
        Libraries::installFileKinds();
        SnapshotFiles::installFileKinds();
    };
    auto addProgram = [] { return PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(3), 4); };
    // A combo library of two, saved to Combos.t4cl: saved, and that file is its own.
    auto savedComboLibrary = [&] {
        for (int seed : {1, 2})
            CMB_Lib_Module::AddPresetToLibLg(*TestRecords::patternCombo(seed), 2);
        dialogs.savePaths = {folder + QStringLiteral("Combos.t4cl")};
        return Files_Module::F_SAVE(Files_Module::Kind::ComboLibrary, QString(), 0, QByteArray());
    };
    // Each says what NO does.
    const QString ifNo = QStringLiteral(" NO quits without saving them.");
    const QString programQuestion = QStringLiteral("Save changes in the program library?") + ifNo;
    const QString comboQuestion = QStringLiteral("Save changes in the combo library \"Combos.t4cl\"?") + ifNo;
    const QString snapshotQuestion = QStringLiteral("Save changes in the program snapshots?") + ifNo;
    const QString comboSnapshotQuestion = QStringLiteral("Save changes in the combo snapshots?") + ifNo;
    struct Case
    {
        const char *name;
        std::function<bool()> change;
        QList<int> answers;
        QStringList savePaths;
        QStringList asked;
        bool quits;
        QStringList written; // files (in the folder) that the quit wrote
    };
    const Case cases[] = {
        {"nothing changed", [] { return true; }, {}, {}, {}, true, {}},
        {"a library loaded and not changed since",
         [&] {
             const bool saved = savedComboLibrary();
             CMB_Lib_Module::initialize();
             dialogs.openPaths = {folder + QStringLiteral("Combos.t4cl")};
             Files_Module::F_LOAD(Files_Module::Kind::CombosIntoLibrary, QString(), 0, 0);
             return saved && CMB_Lib_Module::LIC_SIZE[2] == 2;
         },
         {}, {}, {}, true, {}},
        {"a library emptied by its changes", [&] {
             addProgram();
             PRG_Lib_Module::Libra_DeleteItem(0, 4);
             return true;
         }, {}, {}, {}, true, {}},
        {"program library, No", addProgram, {FileAnswer::No}, {}, {programQuestion}, true, {}},
        {"program library, Cancel", addProgram, {FileAnswer::Cancel}, {}, {programQuestion}, false, {}},
        {"program library, OK without a file: the save dialog", addProgram, {FileAnswer::OK},
         {folder + QStringLiteral("Programs.t4l")}, {programQuestion}, true, {QStringLiteral("Programs.t4l")}},
        {"program library, OK and the save dialog cancelled", addProgram, {FileAnswer::OK}, {}, {programQuestion},
         false, {}},
        {"combo library, OK: its own file",
         [&] {
             const bool saved = savedComboLibrary();
             CMB_Lib_Module::Libra_DeleteItem(0, 2);
             return saved;
         },
         {FileAnswer::OK}, {}, {comboQuestion}, true, {QStringLiteral("Combos.t4cl")}},
        {"combo library, OK and its file cannot be written",
         [&] {
             const bool saved = savedComboLibrary();
             CMB_Lib_Module::Libra_DeleteItem(0, 2);
             // The file's folder is gone.
             return saved && QFile::remove(folder + QStringLiteral("Combos.t4cl"))
                 && QDir().mkpath(folder + QStringLiteral("Combos.t4cl"));
         },
         {FileAnswer::OK}, {}, {comboQuestion}, false, {}},
        {"program snapshots, OK without a file",
         [] {
             QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(5));
             return true;
         },
         {FileAnswer::OK}, {folder + QStringLiteral("Snaps.t4l")}, {snapshotQuestion}, true,
         {QStringLiteral("Snaps.t4l")}},
        {"a library and a snapshot list: No, then Cancel",
         [&] {
             QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(5));
             return addProgram();
         },
         {FileAnswer::No, FileAnswer::Cancel}, {}, {programQuestion, comboSnapshotQuestion}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        prepare();
        ASSERT_TRUE(c.change());
        auto contents = [&] {
            std::map<QString, QByteArray> files;
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                files[name] = FileTest::readAll(folder + name);
            return files;
        };
        const auto before = contents();
        dialogs.questions.clear();
        dialogs.messages.clear();
        dialogs.threeWayAnswers = c.answers;
        dialogs.savePaths = c.savePaths;

        EXPECT_EQ(ExitQuestion::readyToQuit(), c.quits);
        EXPECT_EQ(dialogs.questions, c.asked);
        QStringList written;
        for (const auto &[name, bytes] : contents()) {
            if (!before.count(name) || before.at(name) != bytes)
                written << name;
        }
        EXPECT_EQ(written, c.written);
        // A list the quit saved is not asked about again, and its file loads
        // back into the empty list.
        if (c.quits && !c.written.isEmpty()) {
            dialogs.questions.clear();
            EXPECT_TRUE(ExitQuestion::readyToQuit());
            EXPECT_TRUE(dialogs.questions.isEmpty());
        }
        if (c.written == QStringList{QStringLiteral("Snaps.t4l")}) {
            prepare();
            dialogs.openPaths = {folder + QStringLiteral("Snaps.t4l")};
            Files_Module::F_LOAD(Files_Module::Kind::ProgramSnapshots, QString(), 0, 0);
            ASSERT_EQ(QSnapShots::SnapPrgCount, 1);
            EXPECT_EQ(QSnapShots::program(0)->Data, TestRecords::patternProgram(5)->Data);
        }
    }
    QSnapShots::initialize();
}

// Closing a window that is the last one open (the bank browser, a tool
// window) does not end the run: only Quit and the editor window's close do.
TEST_F(AppLife, ClosingTheLastOtherWindowNeverQuits)
{
    QWidget window;
    window.show();
    QTimer::singleShot(0, [&window] { window.close(); });
    QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

// A second copy on the same preferences folder says so and quits at once,
// writing nothing there.
TEST_F(AppLife, ASecondCopySaysSoAndQuitsWithoutWriting)
{
    ASSERT_TRUE(QDir().mkpath(prefs()));
    const QString lockPath = prefs() + QStringLiteral("Rodev.lock");
    {
        QLockFile firstCopy(lockPath); // the copy that runs already
        ASSERT_TRUE(firstCopy.tryLock(0));
        QuitAnswer notice;
        notice.answerWith(QMessageBox::Ok);
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        safety.start(10000);
        EXPECT_EQ(static_cast<App *>(QCoreApplication::instance())->run(), 1);
        EXPECT_EQ(notice.icon, QMessageBox::Warning);
        EXPECT_TRUE(notice.text.startsWith(QLatin1String("Rodev is already running"))) << notice.text.toStdString();
        EXPECT_TRUE(notice.text.contains(QLatin1Char('"') + QDir::toNativeSeparators(QDir(prefs()).absolutePath())
                                         + QLatin1Char('"')));
        EXPECT_EQ(QDir(prefs()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Rodev.lock")});
        EXPECT_FALSE(world->open);
    }
    // With the folder free this copy takes it, and a further copy is kept out
    // until it gives it back.
    ASSERT_TRUE(App::lockPreferencesFolder());
    QLockFile another(lockPath);
    another.setStaleLockTime(0);
    EXPECT_FALSE(another.tryLock(0));
    App::unlockPreferencesFolder();
    EXPECT_TRUE(another.tryLock(0));
}

TEST_F(AppLife, AnErrorEndsOnlyTheHandlerItAroseIn)
{
    TestSupport::LogCapture log;
    const int errorsBefore = App::unhandledErrorCount();
    bool afterFirst = false;
    bool ranOn = false;
    QTimer::singleShot(0, [&] {
        throw std::runtime_error("in a timer");
        afterFirst = true;
    });
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(20, [&] {
        ranOn = true;
        QCoreApplication::exit(0);
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    safety.start(10000);

    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(afterFirst);
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(App::unhandledErrorCount(), errorsBefore + 2);
    // Each error is logged with what it said and what was being delivered.
    const QList<QString> logged = log.texts(QStringLiteral("rodev.app"));
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("in a timer"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].contains(QStringLiteral("an exception of unknown type"))) << logged[1].toStdString();
    for (const QString &line : logged)
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\(event \\d+ for \\w+")))) << line.toStdString();
}

} // namespace
