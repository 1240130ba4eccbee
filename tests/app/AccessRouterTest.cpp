/*
 * Checks the command router by issuing command codes and reading what they cause. The Router
 * fixture fills the banks, registers one recording object for the snapshot, rename and layer
 * operations, and gives each window an opener that logs its call. run() sets the mode, clears the
 * records, issues one command and returns its effects as lines, which are compared with a table of
 * expected effects for each mode. Other tests look closer at the transmit queue, the clipboards,
 * the file dialogs and the bytes sent, and at hasHandler() once targets are unregistered.
 */
#include "app/Access_Module.h"
#include "core/DumpMessages.h"
#include "core/ZAD_Format.h"
#include "midi/MidiState.h"
#include "midi/SendFailures.h"
#include "support/FakeFileDialogs.h"
#include "support/MenuTestText.h"
#include "support/MidiViewFakes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using Access_Module::Access;
using Access_Module::Window;

namespace {

// Every window opener and every operation the router reaches, writing one
// line per call into the log.
struct RouterTargets : SnapshotStore, RenameDialogView, LayerSwitchHandler
{
    QStringList log;

    void AddSnapShotPRG(const Rodev_program &program) override
    {
        // Compares addresses, so the line ends in 1 when the router passed the very program being
        // edited and in 0 when it passed a copy or another part.
        log << QStringLiteral("AddSnapShotPRG %1").arg(&program == T4_PRGE[Program_Module::CUR_CHANNEL].get());
    }
    void AddSnapShotCMB(const Rodev_Combo &combo) override
    {
        log << QStringLiteral("AddSnapShotCMB %1").arg(&combo == T4_CMBE.get());
    }
    void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) override
    {
        log << QStringLiteral("Set_RenameP %1 %2 %3 %4")
                   .arg(program == T4_PRGE[Program_Module::CUR_CHANNEL])
                   .arg(bank)
                   .arg(slot)
                   .arg(source);
    }
    void Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &source) override
    {
        log << QStringLiteral("Set_RenameC %1 %2 %3 %4").arg(combo == T4_CMBE).arg(bank).arg(slot).arg(source);
    }
    void Switch_Layers(int layerId) override { log << QStringLiteral("Switch_Layers %1").arg(layerId); }
};

// The fixture behind the tests here. The registrations are optionals so that a single test can
// drop one with reset() and see how the router behaves without that target.
class Router : public TestMidi::MidiFixture
{
protected:
    RouterTargets targets;
    FakeFileDialogs dialogs;
    std::optional<TestMidi::Registration<SnapshotStore>> r21;
    std::optional<TestMidi::Registration<RenameDialogView>> r22;
    std::optional<TestMidi::Registration<LayerSwitchHandler>> r23;

    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        r21.emplace(&targets);
        r22.emplace(&targets);
        r23.emplace(&targets);
        // Casting each number below WindowCount covers every window, so a command that opens the
        // wrong one shows up in the log under that window's name.
        for (int w = 0; w < Access_Module::WindowCount; ++w) {
            const auto window = static_cast<Window>(w);
            Access_Module::setWindowOpener(window, [this, window] {
                QString line = QStringLiteral("open ") + QLatin1String(TestMenus::windowName(window));
                // The type and the queue size are read at the moment of opening. This proves that
                // the router set them before it opened the window, which relies on finding them
                // ready.
                if (window == Window::M_REC || window == Window::M_TRN)
                    line += QStringLiteral(" type %1").arg(MIDI_Module::Receive_TYPE);
                if (window == Window::M_TRN)
                    line += QStringLiteral(" queue %1").arg(ZAD_Format::Q_BANK_Q.size());
                targets.log << line;
            });
        }
    }

    void TearDown() override
    {
        // The openers capture this fixture, so they are taken out before it is destroyed; one left
        // behind would write into a log that no longer exists.
        for (int w = 0; w < Access_Module::WindowCount; ++w)
            Access_Module::setWindowOpener(static_cast<Window>(w), {});
        MidiFixture::TearDown();
    }

    // What a clipboard holds: its count and the name of entry 0.
    template <typename Ref>
    static QString clipboard(const char *kind, const std::vector<Ref> &entries, int count)
    {
        // An empty list and a null first entry both read as "none", so the text can be made before
        // anything was copied.
        const QString first = entries.empty() || !entries.front()
            ? QStringLiteral("none")
            : QString::fromLatin1(entries.front()->Name()).trimmed();
        return QStringLiteral("%1 clipboard %2 %3").arg(QLatin1String(kind)).arg(count).arg(first);
    }

    // Runs one command and returns what it did: the targets' calls, the
    // clipboards it changed, the dialogs shown, the command bytes of what
    // went to the synth.
    QStringList run(int code, int arg, int mode)
    {
        // Each record is emptied before the command, so the returned lines belong to this call
        // alone. The mode stays set afterwards.
        Program_Module::Rodev_Mode = mode;
        targets.log.clear();
        dialogs.openDialogs.clear();
        dialogs.saveDialogs.clear();
        world->clearSent();
        // Taken before the command, as only a changed clipboard is reported. A copy that leaves
        // the same count and the same first name gives no line, so callers that expect one start
        // from another state.
        const QString programsBefore = clipboard("program", COPY_PRG, COPY_PROG_COUNT);
        const QString combosBefore = clipboard("combo", COPY_CMB, COPY_CMB_COUNT);
        Access(code, arg, 0);
        QStringList did = targets.log;
        for (const QString &before : {programsBefore, combosBefore}) {
            const QString after = before.startsWith(QLatin1String("program"))
                ? clipboard("program", COPY_PRG, COPY_PROG_COUNT)
                : clipboard("combo", COPY_CMB, COPY_CMB_COUNT);
            if (after != before)
                did << after;
        }
        for (const auto &d : dialogs.openDialogs)
            did << QStringLiteral("load ") + d.typeName;
        // The suggested name is trimmed, so blanks at its ends do not show in the expected lines.
        for (const auto &d : dialogs.saveDialogs)
            did << QStringLiteral("save ") + d.typeName + QStringLiteral(" \"") + d.suggestedName.trimmed()
                       + QLatin1Char('"');
        // Byte 3 is the command, after the header F0 01 26: a message that starts F0 01 26 03
        // gives "synth 03". These lines come last, whatever the order in which the command caused
        // its effects.
        for (const QByteArray &m : toSynth())
            did << QStringLiteral("synth %1").arg(static_cast<unsigned char>(m.at(3)), 2, 16, QLatin1Char('0'));
        return did;
    }
};

constexpr int P = Program_Module::ModeProgram;
constexpr int C = Program_Module::ModeCombo;
constexpr int M = Program_Module::ModeMulti;

struct RouterCase
{
    int code;
    int arg;
    QStringList program; // what runs in program mode
    QStringList combo;   // in combo mode
    QStringList multi;   // in multi mode
};

QStringList one(const char *line)
{
    return {QString::fromLatin1(line)};
}

// The same in every mode.
RouterCase any(int code, int arg, QStringList did)
{
    return {code, arg, did, did, did};
}

const QStringList nothing;

std::string text(const QStringList &lines)
{
    // One joined string compares the lines with their order and number, and a mismatch prints both
    // sides readably.
    return lines.join(QStringLiteral("; ")).toStdString();
}

std::vector<RouterCase> routerCases()
{
    // The rows pair usual arguments with ones outside the range. For 604 the type is the bank plus
    // one, so bank 1 gives type 2, and bank -1 does nothing. For 901 the expected layers fit 512 +
    // 256 * arg: 0 gives 512 and 3 gives 1280, while 4 and -1 give nothing. The queue of 600 holds
    // 4 * 128 programs and 128 combos, 640 in all.
    return {
        any(0, 0, nothing),
        any(999, 0, nothing),
        any(1500, 0, nothing),
        any(200, 0, one("save Rodev Data \"\"")),
        {204, 0, one("save Rodev Program \"Program 0\""), one("save Rodev Combo \"Combo 0\""), nothing},
        {205, 2, one("save Rodev Program Bank \"Program Bank C\""), nothing, nothing},
        {205, 0, one("save Rodev Program Bank \"Program Bank A\""), one("save Rodev Combo Bank \"Combo Bank A\""),
         nothing},
        any(300, 0, one("load Rodev Data")),
        {301, 1, one("load Rodev Program Bank"), one("load Rodev Combo Bank"), nothing},
        {304, 0, one("load Rodev Program"), one("load Rodev Combo"), nothing},
        any(400, 0, one("open M_REC type 7")),
        any(401, 3, one("open M_REC type 9")),
        any(402, 0, one("synth 38")),
        any(403, 2, one("open M_REC type 3")),
        any(403, 4, nothing),
        any(404, 0, one("synth 06")),
        any(405, 0, one("synth 0e")),
        {501, 0, one("open MBANK"), one("open CBANK"), nothing},
        any(502, 0, one("open MIDI_IO")),
        any(503, 0, one("open SndMut")),
        any(504, 0, one("open VPiano")),
        any(505, 0, one("open Morpher")),
        {506, 0, one("open SNAP_P"), one("open SNAP_C"), nothing},
        any(507, 0, one("open Glb")),
        {508, 0, one("open PhanPrg"), one("open PhanCmb"), nothing},
        any(600, 0, one("open M_TRN type 7 queue 640")),
        any(601, 0, one("synth 03")),
        any(602, 0, one("synth 37")),
        any(603, 2, one("open M_TRN type 9 queue 128")),
        any(604, 1, one("open M_TRN type 2 queue 128")),
        any(604, -1, nothing),
        any(700, 0, one("open writeCmb")),
        any(701, 0, one("open writesnd")),
        {800, 0, one("AddSnapShotPRG 1"), one("AddSnapShotCMB 1"), nothing},
        any(900, 0, one("Switch_Layers 0")),
        any(900, 1, one("Switch_Layers 200")),
        any(900, 2, nothing),
        any(901, 0, one("Switch_Layers 512")),
        any(901, 3, one("Switch_Layers 1280")),
        any(901, 4, nothing),
        any(901, -1, nothing),
        {1100, 0, one("program clipboard 1 Program 0"), one("combo clipboard 1 Combo 0"), nothing},
        any(1200, 0, nothing), // nothing was ever copied
        {1300, 0, one("synth 03"), one("synth 37"), nothing},
        {1400, 0, one("Set_RenameP 1 0 0 ED"), one("Set_RenameC 1 0 0 CD"), nothing},
    };
}

TEST_F(Router, EveryCodeInEveryMode)
{
    for (const RouterCase &c : routerCases()) {
        for (const auto &[mode, expected] :
             {std::pair{P, c.program}, std::pair{C, c.combo}, std::pair{M, c.multi}}) {
            // Every run starts from the same state. A type left by the row before could hide a
            // command that sets none, and a filled clipboard would give 1200 something to paste.
            MIDI_Module::Receive_TYPE = -1;
            COPY_PRG.clear();
            COPY_PROG_COUNT = 0;
            COPY_CMB.clear();
            COPY_CMB_COUNT = 0;
            // The expected file names and clipboard lines are built from these names, so they are
            // set again for each run.
            T4_PRGE[0]->SetName("Program 0");
            T4_CMBE->SetName("Combo 0");
            EXPECT_EQ(text(run(c.code, c.arg, mode)), text(expected))
                << "code " << c.code << " arg " << c.arg << " mode " << mode;
        }
    }
}

TEST_F(Router, WithNothingRegisteredNoCodeDoesAnything)
{
    r21.reset();
    r22.reset();
    r23.reset();
    for (int w = 0; w < Access_Module::WindowCount; ++w)
        Access_Module::setWindowOpener(static_cast<Window>(w), {});
    for (const RouterCase &c : routerCases()) {
        for (int mode : {P, C, M}) {
            const QStringList did = run(c.code, c.arg, mode);
            // The lines let through are effects that need no registered target: messages to the
            // synth, file dialogs and clipboard changes. An "open", snapshot, rename or layer line
            // would mean that a removed target was still reached.
            for (const QString &line : did)
                EXPECT_TRUE(line.startsWith(QStringLiteral("synth")) || line.startsWith(QStringLiteral("save"))
                            || line.startsWith(QStringLiteral("load")) || line.contains(QStringLiteral(" clipboard ")))
                    << line.toStdString();
        }
    }
}

TEST_F(Router, TransmitAllQueuesEveryBankInOrder)
{
    Access(600, 0);
    const QList<QByteArray> &queue = ZAD_Format::Q_BANK_Q;
    // An assertion that ends the test, since the loops below index the queue up to 639.
    ASSERT_EQ(queue.size(), 640);
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            ASSERT_EQ(queue[bank * 128 + slot], ZZZZZ::Format_Rodev_Program(*EVL_PROG[bank][slot], bank, slot))
                << bank << ":" << slot;
    for (int slot = 0; slot < 128; ++slot)
        ASSERT_EQ(queue[512 + slot], ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][slot], 0, slot)) << slot;
}

TEST_F(Router, TransmitOneBankStartsANewQueue)
{
    // Fills the queue with 640 items first, so that a bank added to the old queue would show as
    // 768 instead of 128.
    Access(600, 0);
    Access(604, 3);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 128);
    for (int slot = 0; slot < 128; ++slot)
        ASSERT_EQ(ZAD_Format::Q_BANK_Q[slot], ZZZZZ::Format_Rodev_Program(*EVL_PROG[3][slot], 3, slot));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 4);

    Access(603, 0);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 128);
    for (int slot = 0; slot < 128; ++slot)
        ASSERT_EQ(ZAD_Format::Q_BANK_Q[slot], ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][slot], 0, slot));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 9);
}

TEST_F(Router, TheCurrentPartIsWhatIsSentSavedAndSnapshot)
{
    // A part other than the first is chosen, so a command that reads part 0 regardless of
    // CUR_CHANNEL fails here.
    Program_Module::CUR_CHANNEL = 2;
    T4_PRGE[2] = TestRecords::patternProgram(9);
    T4_PRGE[2]->SetName("Part Three");

    Access(601, 0);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[2]));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.t4p"));
    dialogs.savePaths << file;
    Access(204, 0);
    ASSERT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_EQ(dialogs.saveDialogs[0].suggestedName.trimmed(), QStringLiteral("Part Three"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved program file is one zero byte followed by the same edit dump that goes to the
    // synth.
    EXPECT_EQ(saved.readAll(), QByteArray(1, '\0') + ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[2]));

    EXPECT_EQ(text(run(800, 0, P)), "AddSnapShotPRG 1");
}

// Transmit Current Program or Combo is sent on the user's word: what does
// not go out is said in a message, also where no synth port is chosen.
TEST_F(Router, TransmitCurrentSoundThatDoesNotGoOutIsSaid)
{
    struct Case
    {
        int code;
        bool chosen;
        QString said;
    };
    // One case has no port name at all, the other a chosen port that is not connected. The two
    // need different advice, so the whole sentence is compared.
    const Case cases[] = {
        {601, false, QStringLiteral("Not sent to the synth: ") + MIDI_Module::noOutputPortReason() + QStringLiteral(".")},
        {602, true, QStringLiteral("Not sent to the synth: the synth's port \"Synth:in\" is not connected. "
                                   "Choose the synth's port in MIDI Setup.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Each case begins with no messages, the last failure forgotten and no destination
        // connected, so the single message expected below belongs to this case.
        notice.messages.clear();
        MIDI_Module::MIDI_OUT_STRING = c.chosen ? QStringLiteral("Synth:in") : QString();
        MIDI_Module::forgetReportedSendFailure();
        world->connectedDestination.clear();
        Access(c.code, 0);
        // Gives work queued on the event loop its turn before the messages are read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(toSynth().isEmpty());
        EXPECT_EQ(notice.messages, QStringList{c.said});
    }
}

TEST_F(Router, CopyThenPasteSendsThePartBackToTheSynth)
{
    auto other = TestRecords::patternProgram(3);
    // Two entries of another program are put there first: the copy has to replace them, leaving a
    // count of 1, not add a third.
    COPY_PRG = {other, other};
    COPY_PROG_COUNT = 2;
    T4_PRGE[0] = TestRecords::patternProgram(5);
    const QByteArray part = T4_PRGE[0]->Data;

    Access(1100, 0);
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    // Drops whatever was sent up to here, so the one message counted below comes from the paste.
    world->clearSent();
    Access(1200, 0);
    EXPECT_EQ(T4_PRGE[0]->Data, part);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0]));
}

TEST_F(Router, PasteTakesClipboardEntryZeroWhateverTheCount)
{
    const ProgramRef copied = TestRecords::patternProgram(11);
    COPY_PRG = {copied};
    // The count says empty while entry 0 exists, and the paste is still expected: it goes by the
    // entry, not by the count.
    COPY_PROG_COUNT = 0;
    EXPECT_EQ(text(run(1200, 0, P)), "synth 03");
    EXPECT_EQ(T4_PRGE[0]->Data, copied->Data);
    // The pasted part has equal bytes but is another object. If both were the same, editing the
    // part would change the clipboard as well.
    EXPECT_NE(T4_PRGE[0].get(), copied.get());

    COPY_CMB = {TestRecords::patternCombo(4)};
    EXPECT_EQ(text(run(1200, 0, C)), "synth 37");
    EXPECT_EQ(T4_CMBE->Data, COPY_CMB[0]->Data);
    // Both clipboards are filled at this point, so the empty result comes from multi mode and not
    // from a lack of something to paste.
    EXPECT_EQ(text(run(1200, 0, M)), "");
}

// Saving the sound being edited under its own name: the dialog is offered a
// file name made from it that names a file in the chosen folder, never one
// elsewhere.
TEST_F(Router, SaveUnderItsOwnNameSuggestsASafeFileName)
{
    const struct
    {
        // The slash, the backslash and the colon each become a dash, so "C:\Bass" gives two in a
        // row. Control characters are dropped without a replacement. Names such as ".." and " / "
        // become "Untitled", while an empty name stays empty.
        QByteArray name;
        const char *suggested;
    } cases[] = {
        {"Warm Pad", "Warm Pad"},
        {"../../x", "..-..-x"},
        {"/etc/passwd", "-etc-passwd"},
        {"C:\\Bass", "C--Bass"},
        {"..", "Untitled"},
        {" / ", "Untitled"},
        {QByteArray("Tab\tBell\x01", 9), "TabBell"},
        {"", ""},
    };
    for (int mode : {P, C}) {
        for (const auto &c : cases) {
            // Program and combo get the same name, so one table serves both modes and only the
            // type in the expected line differs.
            T4_PRGE[0]->SetName(c.name);
            T4_CMBE->SetName(c.name);
            const QString did = text(run(204, 0, mode)).c_str();
            const QString expected = (mode == P ? QStringLiteral("save Rodev Program \"") : QStringLiteral("save Rodev Combo \""))
                + QLatin1String(c.suggested) + QLatin1Char('"');
            EXPECT_EQ(did, expected) << c.name.constData();
        }
    }
}

// Whether a command has its target follows one rule: the window or operation
// it reaches is registered. Mode-bound codes answer for the current mode's
// variant, and in multi mode for either.
TEST_F(Router, ACommandIsThereWhenItsTargetIsRegistered)
{
    const struct
    {
        int code;
        int arg;
        // Takes away the row's target. Empty where the row removes nothing, and then the check
        // made beforehand is skipped, because such a code may have no handler from the start.
        std::function<void()> unregister;
        bool program;
        bool combo;
        bool multi;
    } cases[] = {
        {1100, 0, {}, true, true, true},
        {604, 5, {}, false, false, false},
        {1500, 0, {}, false, false, false},
        {503, 0, [] { Access_Module::setWindowOpener(Window::SndMut, {}); }, false, false, false},
        {501, 0, [] { Access_Module::setWindowOpener(Window::CBANK, {}); }, true, false, true},
        {508, 0, [] {
             Access_Module::setWindowOpener(Window::PhanPrg, {});
             Access_Module::setWindowOpener(Window::PhanCmb, {});
         }, false, false, false},
        {800, 0, [this] { r21.reset(); }, false, false, false},
        {1400, 0, [this] { r22.reset(); }, false, false, false},
        {900, 1, [this] { r23.reset(); }, false, false, false},
    };
    // What a row removes stays removed for the rows after it. This works because no two rows share
    // a target; a new row that reuses one would fail its first check.
    for (const auto &c : cases) {
        for (int mode : {P, C, M}) {
            Program_Module::Rodev_Mode = mode;
            // Makes sure that the handler was there in every mode before the removal, so that a
            // false afterwards is the work of unregister.
            EXPECT_TRUE(Access_Module::hasHandler(c.code, c.arg) || !c.unregister) << c.code << " mode " << mode;
        }
        if (c.unregister)
            c.unregister();
        // The order must match the modes in the loop below, as i walks through both together.
        const bool expected[] = {c.program, c.combo, c.multi};
        int i = 0;
        for (int mode : {P, C, M}) {
            Program_Module::Rodev_Mode = mode;
            EXPECT_EQ(Access_Module::hasHandler(c.code, c.arg), expected[i++]) << c.code << " mode " << mode;
        }
    }
}

} // namespace
