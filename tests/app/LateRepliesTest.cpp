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
#include "core/EditBufferReplies.h"
#include "core/Selection.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "dialogs/renwin.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/ListActions.h"
#include "files/SysexFiles.h"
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
        Program_Module::forgetEditBufferRequests();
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

    static void category(bool combo)
    {
        Program_Module::setMenuChooser([](const QStringList &, QPoint) { return 17; });
        Program_Module::CategoryPop(combo ? QStringLiteral("CN") : QStringLiteral("BN"), 0, Changed);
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
        Program_Module::forgetEditBufferRequests();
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
