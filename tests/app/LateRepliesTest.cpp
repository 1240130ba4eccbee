// A slow synth: the user clicks a row (its dump is asked for), clicks the
// next one, and before the answers come changes the first row's slot on the
// computer by one of the program's roads. The late answer, the synth's sound
// from before the change, changes nothing in that slot, neither its sound nor
// its mark, nor the edit buffer, and the MIDI monitor says why. The same
// answer to a slot nobody changed fills it as ever.
#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "controls/CategoryMenu.h"
#include "controls/ManagerGrid.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/ParameterRoads.h"
#include "core/PendingRequests.h"
#include "core/Selection.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ZAD_Zip.h"
#include "dialogs/renwin.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/ListActions.h"
#include "files/SysexFiles.h"
#include "midi/DumpRequests.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/GridRows.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedAnswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Declaration_Module;

namespace {

// The slot changed: A005 and combo 005; the row clicked after it: A006, 006.
constexpr int Changed = 4;
constexpr int Next = 5;

struct NotedMonitor : MidiMonitorView
{
    QStringList notes;
    void PrintXR(const QByteArray &) override {}
    void PrintXS(const QByteArray &) override {}
    void PrintNote(const QString &text) override { notes << text; }
};

class LateReplies : public ::testing::Test
{
public:
    TestSupport::ScopedConfigHome configHome;
    QTemporaryDir dir;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    // Every question is answered OK.
    FakeFileDialogs dialogs;
    TestSupport::ScriptedAnswers answers;
    Views::Registration<MessageQuestionView> answersRegistration{&answers};
    NotedMonitor monitor;
    Views::Registration<MidiMonitorView> monitorRegistration{&monitor};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        TestRecords::resetStores();
        MIDI_Module::initialize();
        answers.buttons = {1};
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        TMAIN::install();
        MBANK::install();
        renwin::install();
        installWriteDialogOpeners();
        writeFiles();
        TestRecords::fillBanks();
        Declarations::DebugOn = true;
        world->clearSent();
    }

    void TearDown() override
    {
        Declarations::DebugOn = false;
        Program_Module::setMenuChooser({});
        closeWindows();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
        Program_Module::forgetPendingRequests();
    }

    static void closeWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A bank file and an all-data file of other sounds than the banks hold.
    void writeFiles()
    {
        for (int slot = 0; slot < 128; ++slot) {
            EVL_PROG[0][static_cast<size_t>(slot)] = TestRecords::patternProgram(3000 + slot);
            TRT_COMB[0][static_cast<size_t>(slot)] = TestRecords::patternCombo(3000 + slot);
        }
        write("A.t4b", QByteArray(1, '\0') + ZAD_FileL_Module::Save_Program_Bank(0));
        write("C.t4cb", QByteArray(1, '\0') + ZAD_FileL_Module::Save_Combo_Bank(0));
        write("All.tt4", QByteArray(1, '\0') + ZAD_FileL_Module::Save_Rodev_All());
    }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void load(int kind, const char *name)
    {
        dialogs.openPaths = {path(name)};
        dialogs.answers = {true};
        Files_Module::F_LOAD(kind, QString(), 0);
    }

    // One sound of another kind in each clipboard.
    static void fillClipboards()
    {
        ModPop::CopyProgram(*TestRecords::patternProgram(5000), true);
        ModPop::CopyCombo(*TestRecords::patternCombo(5000), true);
    }

    // The program bank manager on bank A; one library program chosen, and
    // the changed slot's row.
    static MBANK *bankManager()
    {
        PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(6000), 0);
        MBANK *window = MBANK::accessor();
        window->BankButton_Action(0);
        window->AutoA->setChecked(false);
        window->AutoL->setChecked(false);
        window->RadioButton1[0]->click();
        PRG_Lib_Module::Libra_DisplayCat(0);
        window->show();
        QApplication::processEvents();
        TestSupport::selectRowsQuietly(window->PrGrid, {Changed});
        TestSupport::selectRowsQuietly(window->LbGrid, {0});
        return window;
    }

    static void rename(bool combo)
    {
        if (combo)
            ModPop::ComboListMenu(ModPop::ListAction::Rename, 0, Changed);
        else
            ModPop::ProgramListMenu(ModPop::ListAction::Rename, 0, Changed);
        renwin *dialog = renwin::current();
        ASSERT_NE(dialog, nullptr);
        dialog->EText->setText(QStringLiteral("Renamed Late"));
        dialog->PushButton2_Action();
    }

    static void category(bool combo, int slot = Changed)
    {
        Program_Module::setMenuChooser([](const QStringList &, QPoint) { return 17; });
        Program_Module::CategoryPop(combo ? QStringLiteral("CN") : QStringLiteral("BN"), 0, slot);
    }

    // The bank's sounds before a case, and a slot's sound right after its change.
    QList<QByteArray> before;
    QByteArray held;

    // Click A005, paste a program onto it (sent to the synth), click `rows`
    // more rows; then the synth answers every request in order.
    template <typename Synth>
    void pasteThenClick(Synth &synth, int rows)
    {
        Program_Module::SelectPrg(0, Changed);
        fillClipboards();
        ModPop::ProgramListMenu(ModPop::ListAction::Paste, 0, Changed);
        held = EVL_PROG[0][Changed]->Data;
        for (int k = 1; k <= rows; ++k)
            Program_Module::SelectPrg(0, Changed + k);
        synth.answerAll();
    }
    template <typename Synth>
    void expectPasted(const Synth &synth, int rows)
    {
        EXPECT_NE(held, before[Changed]);
        EXPECT_EQ(EVL_PROG[0][Changed]->Data, held);
        EXPECT_FALSE(SlotMarks::programMarked(0, Changed));
        EXPECT_EQ(synth.program(0, Changed), held.left(384) + QByteArray(16, '\0'));
        EXPECT_EQ(T4_PRGE[0]->Data.left(384), synth.program(0, Changed + rows).left(384));
    }

    template <typename Dialog>
    static void writeDialog(Dialog *dialog)
    {
        ASSERT_NE(dialog, nullptr);
        dialog->Event_Activate();
        dialog->selectSlot(Changed);
        dialog->sper->setText(QStringLiteral("Written Late"));
        dialog->oks_Action();
    }

    // The requests for a slot's dump that went to the synth.
    QList<QByteArray> slotRequests(bool combo) const
    {
        QList<QByteArray> requests;
        for (const QByteArray &m : world->sentToSynth()) {
            if (m.size() > 4 && m.startsWith(QByteArray::fromHex("F00126")) && m.at(3) == (combo ? 0x21 : 0x05))
                requests << m;
        }
        return requests;
    }
};

} // namespace

TEST_F(LateReplies, ALateReplyChangesNothingInASlotChangedAfterItsRequest)
{
    const struct
    {
        const char *road;
        bool combo;
        std::function<void(LateReplies &)> change; // null: the slot is left alone
    } roads[] = {
        {"nothing changed", false, nullptr},
        {"nothing changed (combo)", true, nullptr},
        {"Write Program onto A005", false, [](auto &) {
             Access_Module::Access(701, 0);
             writesnd *dialog = writesnd::current();
             ASSERT_NE(dialog, nullptr);
             dialog->Combo2->setCurrentIndex(0);
             writeDialog(dialog);
         }},
        {"Write Combo onto 005", true, [](auto &) {
             Access_Module::Access(700, 0);
             writeDialog(writeCmb::current());
         }},
        {"Paste of one program on A005", false, [](auto &) {
             fillClipboards();
             ModPop::ProgramListMenu(ModPop::ListAction::Paste, 0, Changed);
         }},
        {"Paste of one combo on 005", true, [](auto &) {
             fillClipboards();
             ModPop::ComboListMenu(ModPop::ListAction::Paste, 0, Changed);
         }},
        {"bank manager: a library program dropped on A005", false, [](auto &) {
             MBANK *window = bankManager();
             ASSERT_TRUE(window->LbGrid_DragRow(0));
             window->PrGrid_DropObject(QStringLiteral("Lib Panel"), Changed);
         }},
        {"bank manager: a library program by the left arrow, OK", false,
         [](auto &) { bankManager()->SSCommand1_Action(1); }},
        {"bank manager: a library program by the left arrow, NO (stored)", false,
         [](auto &t) {
             t.answers.buttons = {2};
             bankManager()->SSCommand1_Action(1);
         }},
        {"Initialize on row A005", false,
         [](auto &) { ModPop::ProgramListMenu(ModPop::ListAction::InitializeSlot, 0, Changed); }},
        {"Initialize on row 005", true,
         [](auto &) { ModPop::ComboListMenu(ModPop::ListAction::InitializeSlot, 0, Changed); }},
        {"Rename A005", false, [](auto &) { rename(false); }},
        {"Rename 005", true, [](auto &) { rename(true); }},
        {"category of A005", false, [](auto &) { category(false); }},
        {"category of 005", true, [](auto &) { category(true); }},
        {"Load Program Bank To A", false, [](auto &t) { t.load(Files_Module::Kind::ProgramBank, "A.t4b"); }},
        {"Load Combo Bank", true, [](auto &t) { t.load(Files_Module::Kind::ComboBank, "C.t4cb"); }},
        {"Load All Rodev Data", false, [](auto &t) { t.load(Files_Module::Kind::AllData, "All.tt4"); }},
        {"Initialize Program Bank A", false,
         [](auto &) { AppMenuHandlers::run(QStringLiteral("InitializeProgramBankA")); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        TestRecords::fillBanks();
        SlotMarks::initialize();
        Program_Module::forgetPendingRequests();
        answers.buttons = {1};
        monitor.notes.clear();
        world->clearSent();
        const bool combo = road.combo;
        auto select = [combo](int slot) {
            if (combo)
                Program_Module::SelectCmb(0, slot);
            else
                Program_Module::SelectPrg(0, slot);
        };
        auto slotRecord = [combo]() -> const QByteArray & {
            return combo ? TRT_COMB[0][Changed]->Data : EVL_PROG[0][Changed]->Data;
        };
        auto marked = [combo] {
            return combo ? SlotMarks::comboMarked(0, Changed) : SlotMarks::programMarked(0, Changed);
        };
        auto editBuffer = [combo] { return combo ? T4_CMBE->Data : T4_PRGE[0]->Data; };

        // Click A005, then A006, on a synth that answers late.
        select(Changed);
        const QList<QByteArray> asked = slotRequests(combo);
        ASSERT_FALSE(asked.isEmpty());
        select(Next);
        world->clearSent();

        if (road.change)
            road.change(*this);
        QApplication::processEvents();
        const QByteArray held = slotRecord();
        const bool markedBefore = marked();
        const QByteArray editBufferBefore = editBuffer();

        // The answers to A005's requests: the synth's sound from before.
        const QByteArray old = combo ? ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(7000), 0, Changed)
                                     : ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(7000), 0, Changed);
        for (int k = 0; k < asked.size(); ++k)
            world->inject(MidiPlatform::Input::Synth, old);
        QApplication::processEvents();

        if (!road.change) {
            EXPECT_NE(slotRecord(), held);
            EXPECT_EQ(slotRecord().left(384), (combo ? TestRecords::patternCombo(7000)->Data
                                                     : TestRecords::patternProgram(7000)->Data)
                                                  .left(384));
            EXPECT_TRUE(monitor.notes.isEmpty()) << monitor.notes.join('|').toStdString();
        } else {
            EXPECT_EQ(slotRecord(), held);
            EXPECT_EQ(marked(), markedBefore);
            EXPECT_EQ(editBuffer(), editBufferBefore);
            const QString said = combo ? QStringLiteral("Combo 005") : QStringLiteral("Program A005");
            EXPECT_EQ(monitor.notes.join(QLatin1Char('|')).toStdString(),
                      QStringList(asked.size(),
                                  said + QStringLiteral(" changed on the computer after it was asked for: this reply "
                                                        "changes nothing."))
                          .join(QLatin1Char('|'))
                          .toStdString());
        }
        closeWindows();
    }
}

namespace {

// The synth's side of a slow conversation: it answers, in order, every
// request the editor sent since it came on, with what it held when it read
// that request, and takes the dumps written to it meanwhile. A program
// change loads the slot into its edit buffer.
struct InOrderSynth
{
    explicit InOrderSynth(TestMidi::FakeMidiWorld &w) : world(w) {}

    TestMidi::FakeMidiWorld &world;
    std::map<int, QByteArray> programs; // bank * 128 + slot -> 400 bytes
    QByteArray editProgram = TestRecords::patternProgram(8000)->Data;
    int bankSelected = 0;
    int readUpTo = 0;

    static QByteArray oldSound(int bank, int slot) { return TestRecords::patternProgram(7000 + bank * 128 + slot)->Data; }
    QByteArray program(int bank, int slot) const
    {
        const auto held = programs.find(bank * 128 + slot);
        return held == programs.end() ? oldSound(bank, slot) : held->second;
    }

    // Reads what the editor sent since the last call (a request lost, or
    // sent while the synth was off, is passed over with `answer` false).
    QList<QByteArray> read(bool answer)
    {
        QList<QByteArray> replies;
        const QList<QByteArray> sent = world.sentToSynth();
        for (; readUpTo < sent.size(); ++readUpTo) {
            const QByteArray &m = sent[readUpTo];
            const int status = m.isEmpty() ? 0 : static_cast<unsigned char>(m.at(0)) & 0xF0;
            if (status == 0xB0 && m.size() == 3 && (m.at(1) == 0 || m.at(1) == 0x20))
                bankSelected = m.at(2);
            if (status == 0xC0 && m.size() == 2)
                editProgram = program(bankSelected, m.at(1));
            if (m.size() < 5 || !m.startsWith(QByteArray::fromHex("F00126")))
                continue;
            const int kind = m.at(3);
            if (kind == 0x02 && m.size() == ZZZZZ::ProgramDumpLength) {
                programs[m.at(4) * 128 + m.at(5)] = ZAD_Zip::UnPackData(m.mid(6, 439));
            } else if (kind == 0x05 && answer) {
                Rodev_program sound;
                sound.SetData(program(m.at(4), m.at(5)));
                replies << ZZZZZ::Format_Rodev_Program(sound, m.at(4), m.at(5));
            } else if (kind == 0x06 && answer) {
                Rodev_program sound;
                sound.SetData(editProgram);
                replies << ZZZZZ::Format_Rodev_Program_Edit(sound);
            }
        }
        return replies;
    }
    // Answers every request sent so far, and those the answers set off, in order.
    void answerAll()
    {
        for (int round = 0; round < 20; ++round) {
            const QList<QByteArray> replies = read(true);
            if (replies.isEmpty())
                return;
            for (const QByteArray &reply : replies)
                world.inject(MidiPlatform::Input::Synth, reply);
            QApplication::processEvents();
        }
    }
};

} // namespace

// However many requests wait, whichever reply was lost, and whatever bulk
// receive came between, a reply changes a slot or the edit buffer only when
// nothing changed there on the computer since the request it answers, and
// the editor ends with the synth's answer to what the user asked last.
TEST_F(LateReplies, RepliesFindTheirRequestsHoweverManyWaitOrWereLost)
{
    constexpr int A010 = 9;
    const struct
    {
        const char *name;
        std::function<void(LateReplies &, InOrderSynth &)> play;
        std::function<void(LateReplies &, const InOrderSynth &)> check;
    } cases[] = {
        {"40 rows selected as a held Down arrow does, then the category of A010 by its cell",
         [](LateReplies &t, InOrderSynth &synth) {
             for (int row = 0; row < 40; ++row)
                 Program_Module::SelectPrg(0, row);
             category(false, A010);
             t.held = EVL_PROG[0][A010]->Data;
             synth.answerAll();
         },
         [](LateReplies &t, const InOrderSynth &synth) {
             EXPECT_NE(t.held, t.before[A010]);
             EXPECT_EQ(EVL_PROG[0][A010]->Data, t.held);
             EXPECT_EQ(T4_PRGE[0]->Data.left(384), synth.program(0, 39).left(384));
         }},
        {"a paste on A005, then 16 rows clicked", [](LateReplies &t, InOrderSynth &synth) { t.pasteThenClick(synth, 16); },
         [](LateReplies &t, const InOrderSynth &synth) { t.expectPasted(synth, 16); }},
        {"a paste on A005, then 100 rows clicked", [](LateReplies &t, InOrderSynth &synth) { t.pasteThenClick(synth, 100); },
         [](LateReplies &t, const InOrderSynth &synth) { t.expectPasted(synth, 100); }},
        {"a click answered during a bulk receive, then the same row clicked",
         [](LateReplies &, InOrderSynth &synth) {
             Program_Module::SelectPrg(0, Changed);
             // The receive of bank A began before the answers came: they are
             // not its own, and it stores A005 as the synth holds it.
             Program_Module::Receive_ON = true;
             synth.answerAll();
             for (int slot : {0, Changed}) {
                 Program_Module::setRequestInFlight(5, 0, slot);
                 Rodev_program sound;
                 sound.SetData(synth.program(0, slot));
                 synth.world.inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(sound, 0, slot));
                 QApplication::processEvents();
             }
             Program_Module::clearRequestInFlight();
             Program_Module::Receive_ON = false;
             Program_Module::SelectPrg(0, Changed);
             synth.answerAll();
         },
         [](LateReplies &t, const InOrderSynth &synth) {
             EXPECT_EQ(T4_PRGE[0]->Data.left(384), synth.program(0, Changed).left(384));
             EXPECT_TRUE(t.monitor.notes.isEmpty()) << t.monitor.notes.join('|').toStdString();
         }},
        {"the start-up request lost, an edit, then Receive Current Program",
         [](LateReplies &, InOrderSynth &synth) {
             ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
             synth.read(false);
             Program_Module::PRG_Parameter(0, 10, 33);
             Access_Module::Access(404, 0);
             synth.answerAll();
         },
         [](LateReplies &, const InOrderSynth &synth) { EXPECT_EQ(T4_PRGE[0]->Data.left(384), synth.editProgram.left(384)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestRecords::fillBanks();
        SlotMarks::initialize();
        Program_Module::forgetPendingRequests();
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 127;
        answers.buttons = {1};
        monitor.notes.clear();
        world->clearSent();
        before.clear();
        for (int slot = 0; slot < 128; ++slot)
            before << EVL_PROG[0][static_cast<size_t>(slot)]->Data;
        InOrderSynth synth(*world);
        c.play(*this, synth);
        QApplication::processEvents();
        c.check(*this, synth);
        closeWindows();
    }
}
