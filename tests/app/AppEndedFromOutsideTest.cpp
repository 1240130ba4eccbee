#include "app/App.h"
#include "app/Recovery.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/ExitQuestion.h"
#include "files/FileTestHelpers.h"
#include "files/FilesModule.h"
#include "files/WholeFiles.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "midi/MidiState.h"
#include "phantom/PhantomBanks.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <functional>
#include <ostream>

using namespace Declaration_Module;

namespace {

// The answers of the recovery offer at start, and what it said.
struct OfferAnswers : RecoveryOfferView
{
    QList<int> answers;
    QStringList texts;
    int offer(const QString &text) override
    {
        texts << text;
        return answers.isEmpty() ? Later : answers.takeFirst();
    }
};

// How the program is ended from outside.
struct Way
{
    const char *name;
    int signal; // 0: the end of the desktop session
};

void PrintTo(const Way &way, std::ostream *out)
{
    *out << way.name;
}

int librarySounds()
{
    int n = 0;
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        n += PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)] + CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)];
    return n;
}

QStringList offered()
{
    QStringList whats;
    for (const Recovery::Copy &copy : Recovery::onOffer())
        whats << copy.what;
    return whats;
}

// The program started on a preferences and a data folder of its own, with
// a fake MIDI service and file dialogs and offer that answer.
class EndedFromOutside : public ::testing::TestWithParam<Way>
{
protected:
    TestSupport::ScopedConfigHome configHome;
    QTemporaryDir dataHome;
    QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    FakeFileDialogs dialogs;
    OfferAnswers offer;
    Views::Registration<RecoveryOfferView> offerRegistration{&offer};
    std::shared_ptr<TestMidi::FakeMidiWorld> world;

    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        world = TestMidi::installFakeMidi();
        App::catchEndSignals();
    }
    void TearDown() override
    {
        App::Event_Close();
        TestMidi::uninstallFakeMidi();
        qputenv("XDG_DATA_HOME", previousDataHome);
    }

    QString prefs() const { return configHome.path() + QStringLiteral("/Rodev/"); }
    QString files() const { return configHome.path() + QStringLiteral("/files/"); }

    // A start as the program makes it, every list empty.
    void start()
    {
        App::initializeStores();
        QSnapShots::initialize();
        Phantom_Module_Prg::store().initialize();
        Phantom_Module_Cmb::store().initialize();
        Libraries::installFileKinds();
        SnapshotFiles::installFileKinds();
        App::Event_Open();
    }

    // Ends the run as the way says: a signal through the event loop, which
    // then ends with the close event; or the session's end, after which the
    // session ends the process without a word.
    void end(const Way &way)
    {
        if (way.signal == 0) {
            App::endOfSession();
            return;
        }
        QTimer::singleShot(0, [&way] { std::raise(way.signal); });
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        safety.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "the signal did not end the event loop";
    }
};

// Ended from outside, the program does what a quit does without asking:
// the MIDI settings, the banks with their marks and the settings are
// written, and each list that a quit would ask about is kept as a recovery
// copy (its own file is left alone). The next start says what was kept and
// offers each copy: Open puts it back as changed (a save goes to its own
// file), Discard deletes it, and a copy not answered is offered again.
TEST_P(EndedFromOutside, WritesWhatAQuitWritesAndKeepsWhatItWouldAskAbout)
{
    const Way way = GetParam();
    const QString mine = files() + QStringLiteral("Mine.t4l");
    const QString bass = files() + QStringLiteral("Bass.t4b");
    auto &phantomPrograms = Phantom_Module_Prg::store();
    auto &phantomCombos = Phantom_Module_Cmb::store();
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QStringList kept;     // the copies on offer after the end
        QString named;        // how the offer names the list
        int answer;           // the answer to the offer
        std::function<void()> afterStart; // checks the next start
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {}, {}, RecoveryOfferView::Later, [] {}},
        {"a bank slot, a category name and the MIDI settings",
         [] {
             EVL_PROG[2][9]->SetName("From Outside");
             SlotMarks::setProgramMark(2, 9, true);
             PRG_Lib_Module::CatLabel[3] = QStringLiteral("Pads");
             MIDI_Module::ClockOn = true;
         },
         {}, {}, RecoveryOfferView::Later,
         [] {
             EXPECT_EQ(EVL_PROG[2][9]->Name(), QByteArray("From Outside    "));
             EXPECT_TRUE(SlotMarks::programMarked(2, 9));
             EXPECT_EQ(PRG_Lib_Module::CatLabel[3], QStringLiteral("Pads"));
             EXPECT_TRUE(MIDI_Module::ClockOn);
         }},
        {"the program library, changed since it was saved to its file: opened",
         [&] {
             PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(3), 4);
             dialogs.savePaths = {mine};
             ASSERT_TRUE(Files_Module::F_SAVE(Files_Module::Kind::ProgramLibrary, QString(), 0, QByteArray()));
             PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(4), 4);
         },
         {QStringLiteral("program library")}, QStringLiteral("the program library \"Mine.t4l\""),
         RecoveryOfferView::Open,
         [&] {
             EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 2);
             EXPECT_TRUE(PRG_Lib_Module::fileState().unsaved());
             EXPECT_EQ(PRG_Lib_Module::fileState().file(), mine);
             // Quitting asks about it again, naming its own file.
             dialogs.threeWayAnswers = {FileAnswer::Cancel};
             EXPECT_FALSE(ExitQuestion::readyToQuit());
             EXPECT_EQ(dialogs.questions.value(0), QStringLiteral("Save changes in the program library \"Mine.t4l\"? NO quits "
                                                                 "without saving them."));
         }},
        {"the combo library, never saved: discarded",
         [] { CMB_Lib_Module::AddPresetToLibLg(*TestRecords::patternCombo(2), 1); },
         {QStringLiteral("combo library")}, QStringLiteral("the combo library"), RecoveryOfferView::Discard,
         [] { EXPECT_EQ(librarySounds(), 0); }},
        {"the program snapshots: opened",
         [] { QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(5)); },
         {QStringLiteral("program snapshots")}, QStringLiteral("the program snapshots"), RecoveryOfferView::Open,
         [] {
             ASSERT_EQ(QSnapShots::SnapPrgCount, 1);
             EXPECT_EQ(QSnapShots::program(0)->Data, TestRecords::patternProgram(5)->Data);
             EXPECT_TRUE(QSnapShots::programFileState().unsaved());
         }},
        {"the combo snapshots: not answered",
         [] { QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(6)); },
         {QStringLiteral("combo snapshots")}, QStringLiteral("the combo snapshots"), RecoveryOfferView::Later,
         [] {
             EXPECT_EQ(QSnapShots::SnapCmbCount, 0);
             EXPECT_EQ(offered(), QStringList{QStringLiteral("combo snapshots")});
         }},
        {"a phantom program bank, changed since it was loaded from its file: opened",
         [&] {
             for (int slot = 0; slot < 3; ++slot)
                 phantomPrograms.record(3, slot)->CopyFrom(*TestRecords::patternProgram(10 + slot));
             ASSERT_TRUE(Files_Module::Save_File(bass, phantomPrograms.Save_Phantom_Bank(3)));
             ASSERT_EQ(phantomPrograms.Load_Phantom_Bank(FileTest::readAll(bass), 3, bass), 128);
             phantomPrograms.record(3, 1)->SetName("Changed");
             phantomPrograms.markChanged(3);
         },
         {QStringLiteral("phantom program bank")}, QStringLiteral("the phantom program bank \"Bass.t4b\""),
         RecoveryOfferView::Open,
         [&] {
             EXPECT_TRUE(phantomPrograms.changed(3));
             EXPECT_EQ(phantomPrograms.bankPath(3), bass);
             EXPECT_EQ(phantomPrograms.record(3, 1)->Name(), QByteArray("Changed         "));
             // A bank file keeps what a dump holds of a program: its first 384 bytes.
             EXPECT_EQ(phantomPrograms.record(3, 2)->Data.left(384), TestRecords::patternProgram(12)->Data.left(384));
         }},
        {"a phantom program bank whose file is missing: opened without it, saved only through a dialog",
         [&] {
             phantomPrograms.LogPhantomPath(files() + QStringLiteral("Gone.t4b"), 0);
             phantomPrograms.Display_Phantom();
             ASSERT_EQ(phantomPrograms.fileState(0), BankFileState::Missing);
             phantomPrograms.record(0, 4)->CopyFrom(*TestRecords::patternProgram(20));
             phantomPrograms.markChanged(0);
         },
         {QStringLiteral("phantom program bank")},
         QStringLiteral("a phantom program bank without a file to save it to"), RecoveryOfferView::Open,
         [&] {
             EXPECT_TRUE(phantomPrograms.changed(0));
             EXPECT_TRUE(phantomPrograms.bankPath(0).isEmpty());
             EXPECT_EQ(phantomPrograms.record(0, 4)->Data.left(384), TestRecords::patternProgram(20)->Data.left(384));
         }},
        {"a phantom combo bank that had no file: opened",
         [&] {
             phantomCombos.record(0, 7)->CopyFrom(*TestRecords::patternCombo(8));
             phantomCombos.markChanged(0);
         },
         {QStringLiteral("phantom combo bank")}, QStringLiteral("a phantom combo bank without a file to save it to"),
         RecoveryOfferView::Open,
         [&] {
             EXPECT_TRUE(phantomCombos.changed(0));
             EXPECT_TRUE(phantomCombos.bankPath(0).isEmpty());
             EXPECT_EQ(phantomCombos.record(0, 7)->Data, TestRecords::patternCombo(8)->Data);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(prefs()).removeRecursively();
        QDir(dataHome.path()).removeRecursively();
        QDir(files()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(files()));
        start();
        c.change();
        const QByteArray mineBefore = FileTest::readAll(mine);
        const QByteArray bassBefore = FileTest::readAll(bass);
        dialogs.messages.clear();
        dialogs.questions.clear();

        end(way);
        // Nothing was asked or shown.
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
        for (const char *name : {"kvrmidT4.ini", "Rodev4.dat", "Rodev4.marks", "Oskavell.ini"})
            EXPECT_TRUE(QFile::exists(prefs() + QLatin1String(name))) << name;
        EXPECT_EQ(FileTest::readAll(prefs() + QStringLiteral("Rodev4.dat")).size(), 336019);
        EXPECT_EQ(offered(), c.kept);
        // The lists' own files are left as they were.
        EXPECT_EQ(FileTest::readAll(mine), mineBefore);
        EXPECT_EQ(FileTest::readAll(bass), bassBefore);

        offer.texts.clear();
        offer.answers = {c.answer};
        start();
        ASSERT_EQ(offer.texts.size(), c.kept.size());
        if (!c.kept.isEmpty()) {
            // When: the time the copy was written.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^On \\d{4}-\\d\\d-\\d\\d at \\d\\d:\\d\\d Rodev was ended "
                                                          "from outside \\(by a logout, a shutdown or a signal\\)"))
                            .match(offer.texts[0])
                            .hasMatch())
                << offer.texts[0].toStdString();
            EXPECT_TRUE(offer.texts[0].contains(QStringLiteral("while ") + c.named + QStringLiteral(" held changes")))
                << offer.texts[0].toStdString();
        }
        c.afterStart();
        if (c.answer != RecoveryOfferView::Later) {
            EXPECT_TRUE(offered().isEmpty());
        }
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
        App::Event_Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EndedFromOutside,
                         ::testing::Values(Way{"SIGTERM", SIGTERM}, Way{"SIGHUP", SIGHUP}, Way{"SIGINT", SIGINT},
                                           Way{"SessionEnd", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

class EndedFromOutsideOnce : public EndedFromOutside
{
};

// A second signal changes nothing; and after the end of a desktop session
// that did not end the program (the logout was cancelled), a quit asks as
// usual, and what the session's end kept is not offered again.
TEST_F(EndedFromOutsideOnce, ASecondSignalWritesNothingAndAQuitAfterTheSessionForgetsItsCopies)
{
    start();
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(5));
    end(Way{"SIGTERM", SIGTERM});
    const QByteArray settings = FileTest::readAll(prefs() + QStringLiteral("Oskavell.ini"));
    PRG_Lib_Module::CatLabel[3] = QStringLiteral("Later");
    App::endedFromOutside(QStringLiteral("SIGTERM"));
    EXPECT_EQ(FileTest::readAll(prefs() + QStringLiteral("Oskavell.ini")), settings);
    EXPECT_EQ(offered(), QStringList{QStringLiteral("program snapshots")});

    // The next start: the copy stays on offer, a new list changes, the
    // session ends and goes on.
    start();
    CMB_Lib_Module::AddPresetToLibLg(*TestRecords::patternCombo(2), 1);
    App::endOfSession();
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("program snapshots"), QStringLiteral("combo library")}));
    // Nothing is asked while the session ends; afterwards the program asks again.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    dialogs.threeWayAnswers = {FileAnswer::No};
    EXPECT_TRUE(ExitQuestion::readyToQuit());
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Save changes in the combo library? NO quits without saving them.")});
    // The quit asked about the combo library: its copy goes; the earlier
    // run's copy stays on offer.
    EXPECT_EQ(offered(), QStringList{QStringLiteral("program snapshots")});
}

// A copy opened at the next start goes back into a list whose own file
// another program may have changed since the run that kept it saw it: the
// save into that file asks first, and Cancel keeps the program running and
// the other program's file as it is. A file as it was is saved unasked.
TEST_F(EndedFromOutsideOnce, ACopyOpenedOverAFileChangedMeanwhileIsNotSavedOverItUnasked)
{
    const QString mine = files() + QStringLiteral("Mine.t4l");
    const QString bass = files() + QStringLiteral("Bass.t4b");
    auto &phantomPrograms = Phantom_Module_Prg::store();
    const std::function<void()> library = [&] {
        PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(3), 4);
        dialogs.savePaths = {mine};
        ASSERT_TRUE(Files_Module::F_SAVE(Files_Module::Kind::ProgramLibrary, QString(), 0, QByteArray()));
        PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(4), 4);
    };
    const std::function<void()> bank = [&] {
        for (int slot = 0; slot < 3; ++slot)
            phantomPrograms.record(3, slot)->CopyFrom(*TestRecords::patternProgram(10 + slot));
        ASSERT_TRUE(Files_Module::Save_File(bass, phantomPrograms.Save_Phantom_Bank(3)));
        ASSERT_EQ(phantomPrograms.Load_Phantom_Bank(FileTest::readAll(bass), 3, bass), 128);
        phantomPrograms.record(3, 1)->SetName("Changed");
        phantomPrograms.markChanged(3);
    };
    const std::function<bool()> librarySave = [] { return Libraries::offerSavesAtQuit(); };
    const std::function<bool()> bankSave = [&] { return phantomPrograms.offerSave(3, LeavingBank::Quit); };
    const struct
    {
        const char *what;
        QString file;
        std::function<void()> change;
        bool changedMeanwhile;
        std::function<bool()> save; // as quitting saves it
    } cases[] = {
        {"the program library, its file changed meanwhile", mine, library, true, librarySave},
        {"the program library, its file as it was", mine, library, false, librarySave},
        {"a phantom program bank, its file changed meanwhile", bass, bank, true, bankSave},
        {"a phantom program bank, its file as it was", bass, bank, false, bankSave},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(prefs()).removeRecursively();
        QDir(dataHome.path()).removeRecursively();
        QDir(files()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(files()));
        start();
        c.change();
        end(Way{"SIGTERM", SIGTERM});
        if (c.changedMeanwhile) {
            ASSERT_TRUE(FileTest::writeRaw(c.file, QByteArray("\0written by another program", 28)));
        }
        const QByteArray before = FileTest::readAll(c.file);

        offer.answers = {RecoveryOfferView::Open};
        start();
        ASSERT_TRUE(offered().isEmpty());
        dialogs.threeWayAnswers = {FileAnswer::OK};
        dialogs.overwriteAnswers = {OverwriteAnswer::Cancel};
        dialogs.overwriteQuestions.clear();
        EXPECT_EQ(c.save(), !c.changedMeanwhile);
        EXPECT_EQ(dialogs.overwriteQuestions, c.changedMeanwhile
                                                  ? QStringList{Files_Module::changedOnDiskQuestion(c.file)}
                                                  : QStringList());
        EXPECT_EQ(FileTest::readAll(c.file) == before, c.changedMeanwhile);
        App::Event_Close();
    }
}


// The files written from now on can grow to `bytes` at most, as on a disk
// that is full: a longer write fails (the signal that would end the process
// is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// Two recovery copies of one phantom bank row (the start after the first
// end answered "Later", the row was changed again, the program ended again)
// both come back when both are opened: the first into its row with its
// file, the second into a free row without one. Each copy's file goes only
// once its sounds are in a bank; quitting asks about both banks.
TEST_F(EndedFromOutsideOnce, TwoCopiesOfOneRowBothComeBack)
{
    const QString bass = files() + QStringLiteral("Bass.t4b");
    ASSERT_TRUE(QDir().mkpath(files()));
    auto &store = Phantom_Module_Prg::store();
    // Each run loads the row's file and changes a slot of its own.
    auto changeRow = [&](int slot, int seed) {
        ASSERT_EQ(store.Load_Phantom_Bank(FileTest::readAll(bass), 3, bass), 128);
        store.record(3, slot)->CopyFrom(*TestRecords::patternProgram(seed));
        store.markChanged(3);
    };
    start();
    for (int slot = 0; slot < 128; ++slot)
        store.record(3, slot)->CopyFrom(*TestRecords::patternProgram(100 + slot));
    ASSERT_TRUE(Files_Module::Save_File(bass, store.Save_Phantom_Bank(3)));
    changeRow(1, 11);
    end(Way{"SIGTERM", SIGTERM});

    offer.answers = {RecoveryOfferView::Later};
    start();
    ASSERT_EQ(offer.texts.size(), 1);
    changeRow(2, 12);
    end(Way{"SIGTERM", SIGTERM});
    ASSERT_EQ(offered(), (QStringList{QStringLiteral("phantom program bank"), QStringLiteral("phantom program bank")}));

    offer.texts.clear();
    offer.answers = {RecoveryOfferView::Open, RecoveryOfferView::Open};
    start();
    ASSERT_EQ(offer.texts.size(), 2);
    EXPECT_TRUE(offered().isEmpty());
    // The first run's change, in its row with its file.
    EXPECT_TRUE(store.changed(3));
    EXPECT_EQ(store.bankPath(3), bass);
    EXPECT_EQ(store.record(3, 1)->Data.left(384), TestRecords::patternProgram(11)->Data.left(384));
    EXPECT_EQ(store.record(3, 2)->Data.left(384), TestRecords::patternProgram(102)->Data.left(384));
    // The second run's change, in the first free row, without a file.
    EXPECT_TRUE(store.changed(0));
    EXPECT_TRUE(store.bankPath(0).isEmpty());
    EXPECT_EQ(store.record(0, 1)->Data.left(384), TestRecords::patternProgram(101)->Data.left(384));
    EXPECT_EQ(store.record(0, 2)->Data.left(384), TestRecords::patternProgram(12)->Data.left(384));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
}

// With every row holding changes, a second copy of a row has nowhere to go:
// it stays on offer, and that is said.
TEST_F(EndedFromOutsideOnce, ACopyWithNoFreeRowStaysOnOffer)
{
    auto &store = Phantom_Module_Cmb::store();
    start();
    store.record(5, 7)->CopyFrom(*TestRecords::patternCombo(8));
    store.markChanged(5);
    end(Way{"SIGTERM", SIGTERM});
    start();
    for (int bank = 0; bank < 100; ++bank)
        store.markChanged(bank);
    const QList<Recovery::Copy> copies = Recovery::onOffer();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_FALSE(Recovery::open(copies[0]));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("phantom combo bank")});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String("it stays on offer"))) << dialogs.messages[0].toStdString();
}

// What a signal could not write is said at the next start, once: the third
// start says nothing more.
TEST_F(EndedFromOutsideOnce, TheNextStartSaysWhatTheSignalCouldNotWrite)
{
    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::function<std::unique_ptr<FileSizeLimit>()> failure; // made just before the signal
        QString notKept;                                        // what the note names
        QString why;                                            // a part of the reason it gives
    };
    const QString recoveredParent = QFileInfo(QDir::cleanPath(Recovery::folder())).path();
    const Case cases[] = {
        {"a file where the data folder should be",
         [] { QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(5)); },
         [&] {
             QDir(recoveredParent).removeRecursively();
             QDir().mkpath(QFileInfo(recoveredParent).path());
             EXPECT_TRUE(FileTest::writeRaw(recoveredParent, "not a folder"));
             return std::unique_ptr<FileSizeLimit>();
         },
         QStringLiteral("the recovery copy of the program snapshots"), QStringLiteral("could not be made")},
        {"the preferences disk full",
         [] {
             EVL_PROG[1][4]->SetName("Not Kept");
             SlotMarks::setProgramMark(1, 4, true);
         },
         [] { return std::make_unique<FileSizeLimit>(8192); }, QStringLiteral("the banks"),
         QStringLiteral("Rodev4.dat")},
        {"both: a phantom bank copy and the banks",
         [] {
             Phantom_Module_Prg::store().record(2, 0)->CopyFrom(*TestRecords::patternProgram(3));
             Phantom_Module_Prg::store().markChanged(2);
         },
         [&] {
             QDir(recoveredParent).removeRecursively();
             QDir().mkpath(QFileInfo(recoveredParent).path());
             EXPECT_TRUE(FileTest::writeRaw(recoveredParent, "not a folder"));
             return std::make_unique<FileSizeLimit>(8192);
         },
         QStringLiteral("the recovery copy of phantom program bank 3 and the banks"), QStringLiteral("Rodev4.dat")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(prefs()).removeRecursively();
        QFile::remove(recoveredParent);
        QDir(dataHome.path()).removeRecursively();
        start();
        c.change();
        {
            const std::unique_ptr<FileSizeLimit> limit = c.failure();
            end(Way{"SIGTERM", SIGTERM});
        }
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(offered().isEmpty());

        start();
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString said = dialogs.messages[0];
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^The changes of the run ended on \\d{4}-\\d\\d-\\d\\d at "
                                                      "\\d\\d:\\d\\d could not be kept: "))
                        .match(said)
                        .hasMatch())
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("could not be kept: ") + c.notKept + QStringLiteral(".\n\n")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.why)) << said.toStdString();
        App::Event_Close();

        dialogs.messages.clear();
        start();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
        App::Event_Close();
        dialogs.messages.clear();
    }
}

// A second set of copies (the desktop session ended, then a signal) is
// written whole before the first set goes: when it cannot be, the first
// stays on offer.
TEST_F(EndedFromOutsideOnce, AnEarlierCopyStaysUntilItsNewCopyIsWritten)
{
    start();
    for (int n = 0; n < 30; ++n)
        PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(n), 4);
    App::endOfSession();
    ASSERT_EQ(offered(), QStringList{QStringLiteral("program library")});
    const QByteArray kept = FileTest::readAll(Recovery::folder() + QStringLiteral("program library.t4l"));
    ASSERT_GT(kept.size(), 8192);

    PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(40), 4);
    {
        const FileSizeLimit full(8192);
        end(Way{"SIGTERM", SIGTERM});
    }
    EXPECT_EQ(offered(), QStringList{QStringLiteral("program library")});
    EXPECT_EQ(FileTest::readAll(Recovery::folder() + QStringLiteral("program library.t4l")), kept);

    // The next start opens it and says what the signal could not keep.
    offer.answers = {RecoveryOfferView::Open};
    start();
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 30);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String("could not be kept: the recovery copy of the program library")))
        << dialogs.messages[0].toStdString();
}

// Files that a start reads, left damaged or hostile: notes of changes not
// kept, the list of recovery copies and the copies themselves. Each start
// ends with the message that says what was found, offers every copy that
// lies in the folder, and leaves nothing behind that should go.
TEST_F(EndedFromOutsideOnce, DamagedNotesListsAndCopiesEndTheStartWithTheirMessage)
{
    const QString notePath = prefs() + QStringLiteral("unkept-20261215-194000-000.txt");
    const QByteArray noteStart = "Rodev changes not kept 1\n2026-12-15T19:40:00\n";
    const QString listPath = Recovery::folder() + QStringLiteral("recovered.ini");
    const QString snapshots = Recovery::folder() + QStringLiteral("program snapshots.t4l");
    const QString bank = Recovery::folder() + QStringLiteral("phantom program bank 3.t4b");
    auto &store = Phantom_Module_Prg::store();
    const std::function<void()> snapshotsChanged = [] { QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(5)); };
    const std::function<void()> bankChanged = [&] {
        store.record(2, 0)->CopyFrom(*TestRecords::patternProgram(30));
        store.markChanged(2);
    };
    // The list file's lines, with one replaced or all after the first few dropped.
    auto listWith = [&](int line, const QByteArray &text) {
        QList<QByteArray> lines = FileTest::readAll(listPath).split('\n');
        lines[line] = text;
        ASSERT_TRUE(FileTest::writeRaw(listPath, lines.join('\n')));
    };
    const QString damaged = QStringLiteral("The list of recovery copies \"%1\" is damaged, so it does not name every copy "
                                           "in its folder.")
                                .arg(QDir::toNativeSeparators(listPath));
    const QString noteDamaged = QStringLiteral("An earlier run of Rodev left a note of changes it could not keep, "
                                               "\"unkept-20261215-194000-000.txt\", but the note is damaged");
    const QString noteCut = QStringLiteral("The note of the run ended on 2026-12-15 at 19:40 is longer than Rodev "
                                           "reads: its last lines are not shown. The changes of that run could not "
                                           "be kept: ");
    const QString stays = QStringLiteral("; it stays on offer.");
    const QStringList none;
    struct Case
    {
        const char *what;
        std::function<void()> change; // in a run ended from outside before the start; none: no such run
        std::function<void()> damage; // the files as the start finds them
        int answer;
        QStringList said;    // the start's messages, each holding this text
        QStringList offered; // how each offer names its list
        QStringList left;    // the folder of copies after the start
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a note counting 2147483647 things not kept", {},
         [&] { ASSERT_TRUE(FileTest::writeRaw(notePath, noteStart + "2147483647\nthe banks\n")); },
         RecoveryOfferView::Later, {noteDamaged}, none, none, {}},
        {"a note counting 2147483645 things not kept", {},
         [&] { ASSERT_TRUE(FileTest::writeRaw(notePath, noteStart + "2147483645\nthe banks\nwhy\n")); },
         RecoveryOfferView::Later, {noteDamaged}, none, none, {}},
        {"a note of one line of 1 MB", {},
         [&] { ASSERT_TRUE(FileTest::writeRaw(notePath, noteStart + "1\n" + QByteArray(1000 * 1000, 'x') + '\n')); },
         RecoveryOfferView::Later,
         {QStringLiteral("The changes of the run ended on 2026-12-15 at 19:40 could not be kept: ")
          + QString(1000, QLatin1Char('x')) + QStringLiteral("....")},
         none, none, {}},
        // Longer than a start reads: its end (here the reason) is not shown,
        // and the message says so where the box shows it.
        {"a note of 1.2 MB", {},
         [&] {
             QByteArray note = noteStart + "1\nthe banks\n";
             for (int i = 0; i < 300; ++i)
                 note += QByteArray(4000, 'w') + '\n';
             ASSERT_TRUE(FileTest::writeRaw(notePath, note + "The disk is full.\n"));
         },
         RecoveryOfferView::Later, {noteCut + QStringLiteral("the banks.\n\nwww")}, none, none, {}},
        {"a note of 500 lines", {},
         [&] {
             QByteArray note = noteStart + "2\nthe banks\nthe program library\n";
             for (int i = 0; i < 495; ++i)
                 note += "The disk is full.\n";
             ASSERT_TRUE(FileTest::writeRaw(notePath, note));
         },
         RecoveryOfferView::Later, {noteCut + QStringLiteral("the banks and the program library.")}, none, none, {}},
        {"a note cut inside what it names", {},
         [&] {
             QByteArray note = noteStart + "397\n";
             for (int i = 0; i < 397; ++i)
                 note += QByteArray(3000, 'n') + '\n';
             ASSERT_TRUE(FileTest::writeRaw(notePath, note));
         },
         RecoveryOfferView::Later, {noteCut + QString(1000, QLatin1Char('n')) + QStringLiteral("..., ")}, none, none,
         {}},
        {"the list cut to 3 lines: discarded", snapshotsChanged,
         [&] {
             const QList<QByteArray> lines = FileTest::readAll(listPath).split('\n');
             ASSERT_TRUE(FileTest::writeRaw(listPath, lines.mid(0, 3).join('\n') + '\n'));
         },
         RecoveryOfferView::Discard, {damaged}, {QStringLiteral("the program snapshots")}, none, {}},
        {"a bank of -1: opened", bankChanged, [&] { listWith(1, "-1"); }, RecoveryOfferView::Open, {damaged},
         {QStringLiteral("a phantom program bank without a file to save it to")}, none,
         [&] {
             EXPECT_TRUE(store.changed(2));
             EXPECT_TRUE(store.bankPath(2).isEmpty());
             EXPECT_EQ(store.record(2, 0)->Data.left(384), TestRecords::patternProgram(30)->Data.left(384));
         }},
        {"a NUL in the copy's file name: later, then offered as named", snapshotsChanged,
         [&] { listWith(2, QByteArray("program snapshots\0.t4l", 23)); }, RecoveryOfferView::Later, {damaged},
         {QStringLiteral("the program snapshots")},
         {QStringLiteral("program snapshots.t4l"), QStringLiteral("recovered.ini")},
         [&] {
             // The list names it now: the next start offers it and says nothing.
             dialogs.messages.clear();
             offer.texts.clear();
             start();
             EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
             EXPECT_EQ(offer.texts.size(), 1);
         }},
        {"the list gone: opened", snapshotsChanged, [&] { ASSERT_TRUE(QFile::remove(listPath)); },
         RecoveryOfferView::Open,
         {QStringLiteral("The list of recovery copies \"%1\" is missing").arg(QDir::toNativeSeparators(listPath))},
         {QStringLiteral("the program snapshots")}, none,
         [] { EXPECT_EQ(QSnapShots::SnapPrgCount, 1); }},
        {"a copy of 300 MB: opened", snapshotsChanged,
         [&] {
             QFile copy(snapshots);
             ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
             ASSERT_TRUE(copy.resize(300LL * 1024 * 1024));
         },
         RecoveryOfferView::Open,
         {QStringLiteral("The recovery copy \"%1\" could not be read (it is larger than 256 MiB, the largest file "
                         "Rodev can load)")
              .arg(QDir::toNativeSeparators(snapshots))
          + stays},
         {QStringLiteral("the program snapshots")}, {QStringLiteral("program snapshots.t4l"), QStringLiteral("recovered.ini")},
         {}},
        {"a phantom bank's copy that holds no sound: opened", bankChanged,
         [&] { ASSERT_TRUE(FileTest::writeRaw(bank, QByteArray(4000, '\x55'))); }, RecoveryOfferView::Open,
         {QStringLiteral("The recovery copy \"%1\" holds no sound of a phantom bank").arg(QDir::toNativeSeparators(bank))
          + stays},
         {QStringLiteral("a phantom program bank without a file to save it to")},
         {QStringLiteral("phantom program bank 3.t4b"), QStringLiteral("recovered.ini")},
         [&] { EXPECT_FALSE(store.changed(2)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(prefs()).removeRecursively();
        QDir(dataHome.path()).removeRecursively();
        if (c.change) {
            start();
            c.change();
            end(Way{"SIGTERM", SIGTERM});
        }
        ASSERT_TRUE(QDir().mkpath(prefs()));
        c.damage();
        dialogs.messages.clear();
        offer.texts.clear();
        offer.answers = {c.answer};

        start();
        ASSERT_EQ(dialogs.messages.size(), c.said.size()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < c.said.size(); ++i)
            EXPECT_TRUE(dialogs.messages[i].contains(c.said[i])) << dialogs.messages[i].left(400).toStdString();
        ASSERT_EQ(offer.texts.size(), c.offered.size());
        for (qsizetype i = 0; i < c.offered.size(); ++i)
            EXPECT_TRUE(offer.texts[i].contains(QStringLiteral("while ") + c.offered[i] + QStringLiteral(" held changes")))
                << offer.texts[i].toStdString();
        EXPECT_FALSE(QFile::exists(notePath));
        EXPECT_EQ(QDir(Recovery::folder()).entryList(QDir::Files, QDir::Name), c.left);
        if (c.check)
            c.check();
        App::Event_Close();
    }
}

} // namespace
