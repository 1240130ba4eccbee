// Every road by which the program replaces sounds in the computer's banks,
// taken over a slot changed on the computer and not sent to the synth (a
// marked slot): it asks first, and Cancel keeps the sound and its mark; or it
// cannot replace that sound at all. (A user's action on one chosen slot, a
// write, a rename, an initialised slot, a drop of one sound, replaces it as
// asked and is not among these.)
#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "controls/ManagerGrid.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/ListActions.h"
#include "files/SysexFiles.h"
#include "midi/MidiState.h"
#include "phantom/PhantomBanks.h"
#include "phantom/gui/PhantomWindows.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/GridRows.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedAnswers.h"
#include "transfer/M_REC.h"
#include "transfer/M_TRN.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Declaration_Module;

namespace {

// The marked slots: A005 and combo 005. Every road below reaches one of them.
constexpr int Marked = 4;

// Fixture for taking each road over the same two marked slots. Its members are public because the
// roads are lambdas that get the fixture as a ReplacingMarkedSlots reference, and the test class,
// which derives from it, could not reach protected members through a reference to the base.
class ReplacingMarkedSlots : public ::testing::Test
{
public:
    TestSupport::ScopedConfigHome configHome;
    QTemporaryDir dir;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    // Both kinds of question are answered Cancel.
    FakeFileDialogs dialogs;
    TestSupport::ScriptedAnswers answers;
    // Holds the address of answers, so it must stay declared after it: members are built in order
    // and destroyed in reverse, which ends the registration before the object it points to goes.
    Views::Registration<MessageQuestionView> answersRegistration{&answers};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        TestRecords::resetStores();
        MIDI_Module::initialize();
        answers.buttons = {0};
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        TMAIN::install();
        MBANK::install();
        PhantomWindows::install();
        // The phantom roads only choose a menu item and then expect M_TRN::current() to exist, so
        // the program needs this way to open the Transmit window. The plain transmit road shows
        // the window itself.
        Access_Module::setWindowOpener(Access_Module::Window::M_TRN, [] { M_TRN::accessor()->Show(); });
        // Must come before fillBanks: it overwrites bank 0 of both stores with the sounds meant
        // for the files, and fillBanks then puts the usual sounds back. What was sent until then
        // is dropped last.
        writeFiles();
        TestRecords::fillBanks();
        world->clearSent();
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        QApplication::processEvents();
        // The phantom roads write their own patterns into these stores, which outlive the fixture,
        // so both are set back for the next test.
        Phantom_Module_Prg::store().initialize();
        Phantom_Module_Cmb::store().initialize();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Bank files and an all-data file of other sounds than the banks hold.
    void writeFiles()
    {
        // Each source of sounds has its own range of pattern numbers: 3000 for files, 4000 for
        // phantom banks, 5000 for the clipboard, 6000 for the library, 7000 for dumps. A load that
        // went through would put pattern 3004 in slot 4, and the comparison of bytes would show
        // it.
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
        // A failed ASSERT returns from this helper only; the failure is recorded, but SetUp goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void load(int kind, const char *name)
    {
        // Set before the call, because F_LOAD gets no path and asks for one while it runs.
        // Assigning the whole list also drops a path left by an earlier road.
        dialogs.openPaths = {path(name)};
        Files_Module::F_LOAD(kind, QString(), 0);
    }

    static void receive(int type)
    {
        // The kind of dump travels in this shared variable, not as an argument, so it is set
        // before the window opens and starts.
        MIDI_Module::Receive_TYPE = type;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
    }

    // Sends what the Transmit window now open holds, one message per tick,
    // up to and with the marked slot.
    static void transmitUpToTheMarkedSlot()
    {
        M_TRN *w = M_TRN::current();
        ASSERT_NE(w, nullptr);
        w->StartCom->click();
        // With the timer stopped, the calls below alone drive the sending, so it cannot run on by
        // itself while events are processed. Ticks 0 to 4 make five calls, the last for slot 4,
        // the marked one; the rest of the bank stays unsent.
        w->Timer1->stop();
        for (int tick = 0; tick <= Marked; ++tick)
            w->Timer1_Action();
    }

    // A phantom bank of other sounds, dumped to a synth bank from its window.
    template <typename Window, typename Store, typename Pattern>
    static void dumpPhantomBank(Store &store, Pattern pattern, const char *item)
    {
        Window *w = Window::accessor();
        w->show();
        QApplication::processEvents();
        // The patterns go into phantom bank 0, so the window has to show that bank, or the dump
        // would carry other sounds.
        ASSERT_EQ(store.shownBank(), 0);
        for (int slot = 0; slot < 128; ++slot)
            store.record(0, slot)->CopyFrom(*pattern(4000 + slot));
        w->chooseItem(QString::fromLatin1(item));
        transmitUpToTheMarkedSlot();
    }

    // Three sounds of other kinds in the clipboard.
    static void fillClipboards()
    {
        // The flag is true for the first copy only, which starts the clipboard afresh; the next
        // two add to it. Three are needed: pasted from row 2 they cover slots 2, 3 and 4, and only
        // the last is marked.
        for (int k = 0; k < 3; ++k) {
            ModPop::CopyProgram(*TestRecords::patternProgram(5000 + k), k == 0);
            ModPop::CopyCombo(*TestRecords::patternCombo(5000 + k), k == 0);
        }
    }

    // The program bank manager on bank A, from row A003 on; three library
    // programs chosen.
    static MBANK *bankManager()
    {
        for (int k = 0; k < 3; ++k)
            PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(6000 + k), 0);
        MBANK *window = MBANK::accessor();
        window->BankButton_Action(0);
        // Set on every call, so that no road depends on how an earlier one left these controls.
        window->AutoA->setChecked(false);
        window->AutoL->setChecked(false);
        window->RadioButton1[0]->click();
        PRG_Lib_Module::Libra_DisplayCat(0);
        window->show();
        QApplication::processEvents();
        // Rows are chosen last, once both lists are filled and shown, since filling a list again
        // may lose its selection.
        TestSupport::selectRowsQuietly(window->PrGrid, {2});
        TestSupport::selectRowsQuietly(window->LbGrid, {0, 1, 2});
        return window;
    }
};

} // namespace

TEST_F(ReplacingMarkedSlots, EveryRoadAsksFirstOrCannotReplaceAMarkedSlot)
{
    enum Outcome { Asks, CannotReplace };
    const struct
    {
        const char *road;
        Outcome outcome;
        std::function<void(ReplacingMarkedSlots &)> take;
    } roads[] = {
        {"Receive Program Bank A", Asks, [](auto &) { receive(1); }},
        {"Receive All Data", Asks, [](auto &) { receive(7); }},
        {"Receive Combo Bank", Asks, [](auto &) { receive(9); }},
        {"Load Program Bank To A", Asks, [](auto &t) { t.load(Files_Module::Kind::ProgramBank, "A.t4b"); }},
        {"Load Combo Bank", Asks, [](auto &t) { t.load(Files_Module::Kind::ComboBank, "C.t4cb"); }},
        {"Load All Rodev Data", Asks, [](auto &t) { t.load(Files_Module::Kind::AllData, "All.tt4"); }},
        {"Load Factory Presets", Asks, [](auto &) { TMAIN::loadFactoryPresets(); }},
        {"Initialize Program Bank A", Asks, [](auto &) { AppMenuHandlers::run(QStringLiteral("InitializeProgramBankA")); }},
        {"Initialize Combo Bank", Asks, [](auto &) { AppMenuHandlers::run(QStringLiteral("ComboInitializeComboBank")); }},
        {"phantom Dump Bank to Bank A", Asks,
         [](auto &) {
             dumpPhantomBank<PhanPrg>(Phantom_Module_Prg::store(), TestRecords::patternProgram, "MIDIDumpBanktoBank0");
         }},
        {"phantom Dump Combo Bank", Asks,
         [](auto &) {
             dumpPhantomBank<PhanCmb>(Phantom_Module_Cmb::store(), TestRecords::patternCombo, "MIDIDumpBanktoBankA");
         }},
        {"bank browser: Paste of three programs on A003", Asks,
         [](auto &) {
             fillClipboards();
             ModPop::ProgramListMenu(ModPop::ListAction::Paste, 0, 2);
         }},
        {"bank browser: Paste of three combos on 003", Asks,
         [](auto &) {
             fillClipboards();
             ModPop::ComboListMenu(ModPop::ListAction::Paste, 0, 2);
         }},
        {"bank manager: Paste of three programs on A003", Asks,
         [](auto &) {
             fillClipboards();
             bankManager()->PasteToBank();
         }},
        {"bank manager: three library programs by the left arrow", Asks,
         [](auto &) { bankManager()->SSCommand1_Action(1); }},
        {"bank manager: three library programs dropped on A003", Asks,
         [](auto &) {
             MBANK *window = bankManager();
             // The drag has to begin before the drop, which names only the panel it came from and
             // the target row. Row 0 is one of the three chosen rows.
             ASSERT_TRUE(window->LbGrid_DragRow(0));
             window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 2);
         }},
        {"bank manager: New Bank", Asks, [](auto &) { bankManager()->BankNewBankAction(); }},
        {"Transmit Program Bank A", CannotReplace,
         [](auto &) {
             // The messages are formatted before the window opens, and the ticks then send them.
             // They hold the bank's own sounds, so nothing is replaced and no question is due.
             MIDI_Module::Receive_TYPE = 1;
             ZAD_Format::Format_Program_Bank(0, true);
             M_TRN::accessor()->Show();
             transmitUpToTheMarkedSlot();
         }},
        {"a dump of A005 from the synth", CannotReplace,
         [](auto &t) {
             // The message is aimed at the marked slot itself and holds another sound, so
             // accepting it would change the bytes compared below.
             t.world->inject(MidiPlatform::Input::Synth,
                             ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(7000), 0, Marked));
         }},
        {"a dump of combo 005 from the synth", CannotReplace,
         [](auto &t) {
             t.world->inject(MidiPlatform::Input::Synth,
                             ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(7000), 0, Marked));
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        TestRecords::fillBanks();
        // Marks are cleared after the banks are filled and then set, so exactly two exist whatever
        // the filling or the last road did.
        SlotMarks::initialize();
        SlotMarks::setProgramMark(0, Marked, true);
        SlotMarks::setComboMark(0, Marked, true);
        const QByteArray program = EVL_PROG[0][Marked]->Data;
        const QByteArray combo = TRT_COMB[0][Marked]->Data;
        dialogs.questions.clear();
        answers.asked.clear();

        road.take(*this);
        QApplication::processEvents();

        // A road may ask through a file dialog or a message box, so both lists count. Exactly one
        // question is expected: asking twice fails just as not asking does.
        const qsizetype asked = dialogs.questions.size() + answers.asked.size();
        EXPECT_EQ(asked, road.outcome == Asks ? 1 : 0) << dialogs.questions.join('|').toStdString()
                                                       << answers.asked.join('|').toStdString();
        EXPECT_EQ(EVL_PROG[0][Marked]->Data, program);
        EXPECT_EQ(TRT_COMB[0][Marked]->Data, combo);
        // Marks are checked only after a Cancel. Transmitting may rightly clear one, since a mark
        // means the slot was not yet sent.
        if (road.outcome == Asks) {
            EXPECT_EQ(SlotMarks::markedCount(), 2);
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        QApplication::processEvents();
        // processEvents does not by itself carry out deleteLater here, so the deferred deletions
        // are sent explicitly and no closed window lingers into the next road.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
