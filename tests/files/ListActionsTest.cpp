/*
 * Runs program and combo list menu actions by code, bank and slot, and compares what each one did
 * with a written log. The fixture's did() takes a snapshot of the global banks, edit buffers and
 * clipboards with state(), runs one action, takes a second snapshot and logs the differences,
 * followed by what the row, rename and file dialog fakes recorded and what went to the synth. An
 * unwanted side effect in any of these places therefore shows up as an extra line. The globals
 * carry over from one did() to the next within a test, so the order of cases matters and tests
 * reset the clipboard counts themselves.
 */
#include "core/BankLists.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/SoundPlaces.h"
#include "files/Libraries.h"
#include "files/ListActions.h"
#include "support/FakeFileDialogs.h"
#include "support/MidiViewFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using namespace ModPop::ListAction;

namespace {

// Takes off the blanks that pad a stored name to 16 bytes, so that names compare with plain
// literals. The name of an initialised sound, 16 blanks, becomes an empty string.
QString trimmed(const QByteArray &name)
{
    return QString::fromLatin1(name).trimmed();
}

// The rows of the bank lists that were rewritten, with what they show.
struct Rows : BankSlotView
{
    QStringList rows;
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &) override
    {
        // Bank and row count from 0, while the log shows a letter and a three-digit number from 1:
        // bank 2, row 9 holding Prg A1 gives "C010 Prg A1".
        rows << QStringLiteral("%1%2 %3").arg(QChar(char16_t(u'A' + bank))).arg(row + 1, 3, 10, QLatin1Char('0')).arg(trimmed(name));
    }
    void setComboRow(int, int row, const QByteArray &name, const QString &) override
    {
        // The bank is ignored and the C is fixed, so combo row 127 is logged as C128, just as a
        // row of program bank 2 would be. Which one is meant follows from the menu that did() was
        // told to use.
        rows << QStringLiteral("C%1 %2").arg(row + 1, 3, 10, QLatin1Char('0')).arg(trimmed(name));
    }
};

// Logs each request to open the rename dialog instead of showing one. Bank and slot are logged as
// they arrive, counted from 0, so the sixth program of bank C gives "rename Prg C6 2 5 BN".
struct Rename : RenameDialogView
{
    QStringList opened;
    void Set_RenameP(const ProgramRef &p, int bank, int slot, const QString &source) override
    {
        opened << QStringLiteral("rename %1 %2 %3 %4").arg(trimmed(p->Name())).arg(bank).arg(slot).arg(source);
    }
    void Set_RenameC(const ComboRef &c, int bank, int slot, const QString &source) override
    {
        opened << QStringLiteral("rename %1 %2 %3 %4").arg(trimmed(c->Name())).arg(bank).arg(slot).arg(source);
    }
};

// Phantom banks with one program and one combo in them: bank 4, slot 2.
struct Phantoms : SoundPlaceOwner
{
    ProgramRef program(int bank, int slot) override
    {
        // Any other place yields null, which lets a test check that copying from an empty phantom
        // slot leaves the clipboard alone.
        return bank == 4 && slot == 2 ? kept : nullptr;
    }
    ComboRef combo(int bank, int slot) override
    {
        return bank == 4 && slot == 2 ? keptCombo : nullptr;
    }
    ProgramRef kept;
    ComboRef keptCombo;
};

class ListActions : public TestMidi::MidiFixture
{
protected:
    FakeFileDialogs dialogs;
    Rows rows;
    Rename rename;
    // Declared after rows and rename, so they are destroyed before the views they point to. They
    // are optional because SetUp fills them, after the base fixture has been set up.
    std::optional<TestMidi::Registration<BankSlotView>> rowsRegistration;
    std::optional<TestMidi::Registration<RenameDialogView>> renameRegistration;
    QTemporaryDir dir;

    void SetUp() override
    {
        MidiFixture::SetUp();
        PRG_Lib_Module::initialize();
        CMB_Lib_Module::initialize();
        // The banks must be filled before the names are set, since the loops below write into the
        // records that exist by then. Bank 2, slot 5 becomes "Prg C6".
        TestRecords::fillBanks();
        // Every sound gets a readable name: A001 ... D128 and C001 ... C128.
        for (int b = 0; b < ProgramBanks; ++b)
            for (int s = 0; s < BankSlots; ++s)
                EVL_PROG[b][s]->SetName(QStringLiteral("Prg %1%2").arg(QChar(char16_t(u'A' + b))).arg(s + 1).toLatin1());
        // Combos are named by number alone, without a bank letter: slot 7 holds "Cmb 8".
        for (int s = 0; s < BankSlots; ++s)
            TRT_COMB[0][s]->SetName(QStringLiteral("Cmb %1").arg(s + 1).toLatin1());
        T4_PRGE[0]->SetName("Edit Prg");
        T4_CMBE->SetName("Edit Cmb");
        rowsRegistration.emplace(&rows);
        renameRegistration.emplace(&rename);
    }

    // What an action did: clipboards, bank slots, edit buffers, rows, dialogs,
    // messages and what went to the synth (command, bank, slot of a dump).
    QStringList did(bool program, int action, int bank, int slot)
    {
        // The log has a fixed order that expected lists must follow: changed places sorted by key,
        // rewritten rows, rename dialogs, load dialogs, save dialogs, messages, synth dumps. It
        // does not tell in which order the action did these things.
        const auto before = state();
        // The fakes and the sent messages pile up across calls, so they are emptied here to leave
        // just the traces of this one action.
        rows.rows.clear();
        rename.opened.clear();
        dialogs.openDialogs.clear();
        dialogs.saveDialogs.clear();
        dialogs.messages.clear();
        world->clearSent();
        if (program)
            ModPop::ProgramListMenu(action, bank, slot);
        else
            ModPop::ComboListMenu(action, bank, slot);
        QStringList log;
        const auto after = state();
        // state() inserts the same keys each time, so walking the second snapshot misses no place.
        // QMap sorts the keys as text, and the three-digit slot numbers make that the slot order:
        // C009 comes before C010.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                log << it.key() + QStringLiteral(" = ") + it.value();
        }
        log << rows.rows << rename.opened;
        for (const auto &d : dialogs.openDialogs)
            log << QStringLiteral("load dialog ") + d.typeName;
        for (const auto &d : dialogs.saveDialogs)
            log << QStringLiteral("save dialog ") + d.typeName + QStringLiteral(" \"") + d.suggestedName + QLatin1Char('"');
        for (const QString &m : dialogs.messages)
            log << QStringLiteral("message ") + m;
        for (const QByteArray &m : toSynth()) {
            // Byte 3 of a message holds the command. A program dump for a bank slot (02) carries
            // bank and slot in bytes 4 and 5, a combo dump (22) just the slot in byte 4. Other
            // commands are logged as two hex digits without a place, such as "synth 03" after the
            // program edit buffer has changed.
            const int command = static_cast<unsigned char>(m.at(3));
            if (command == 0x02) // bank, slot
                log << QStringLiteral("synth 02 %1 %2").arg(int(m.at(4))).arg(int(m.at(5)));
            else if (command == 0x22) // slot of the one combo bank
                log << QStringLiteral("synth 22 %1").arg(int(m.at(4)));
            else
                log << QStringLiteral("synth %1").arg(command, 2, 16, QLatin1Char('0'));
        }
        return log;
    }

    // Names (and for clipboards their counts) of every place an action may change.
    static QMap<QString, QString> state()
    {
        // The keys are also the left-hand sides of the expected log lines, such as "slot C010 =
        // ...", so renaming or padding one differently breaks the expectations.
        QMap<QString, QString> s;
        for (int b = 0; b < ProgramBanks; ++b)
            for (int slot = 0; slot < BankSlots; ++slot)
                s.insert(QStringLiteral("slot %1%2").arg(QChar(char16_t(u'A' + b))).arg(slot + 1, 3, 10, QLatin1Char('0')),
                         sound(EVL_PROG[b][slot]));
        for (int slot = 0; slot < BankSlots; ++slot)
            s.insert(QStringLiteral("combo %1").arg(slot + 1, 3, 10, QLatin1Char('0')), sound(TRT_COMB[0][slot]));
        s.insert(QStringLiteral("edit program"), sound(T4_PRGE[0]));
        s.insert(QStringLiteral("edit combo"), sound(T4_CMBE));
        QStringList programs;
        // Reading stops at the count, not at the first empty entry, so records left over beyond
        // the count do not show. With a count of 0 the clipboard is an empty string.
        for (int i = 0; i < COPY_PROG_COUNT; ++i)
            programs << trimmed(COPY_PRG[i]->Name());
        s.insert(QStringLiteral("program clipboard"), programs.join(QLatin1Char(',')));
        QStringList combos;
        for (int i = 0; i < COPY_CMB_COUNT; ++i)
            combos << trimmed(COPY_CMB[i]->Name());
        s.insert(QStringLiteral("combo clipboard"), combos.join(QLatin1Char(',')));
        return s;
    }

    // Serves both program and combo references. Equal name and data give equal text, so a slot
    // that now points to another record with the same content counts as unchanged; tests that care
    // about separate copies must compare the references themselves.
    template <typename Ref>
    static QString sound(const Ref &record)
    {
        // The name, and a checksum of the data so that a change of bytes shows.
        return record ? trimmed(record->Name()) + QStringLiteral(" #%1").arg(qChecksum(record->Data)) : QStringLiteral("none");
    }
};

// Joins a log into a single string, so that a failed comparison prints both logs in full on one
// line each.
std::string text(const QStringList &lines)
{
    return lines.join(QStringLiteral("; ")).toStdString();
}

QString nameOf(const ProgramRef &p)
{
    return trimmed(p->Name());
}

// Copy A001-A003, paste them into C010-C012: the slots take copies of their
// own, their rows show them, each goes to its slot of the synth, and nothing
// else changes.
TEST_F(ListActions, CopyThreeProgramsAndPasteThemIntoC010ToC012)
{
    // Starts from an empty clipboard, as Copy appends: after slot 0 it holds Prg A1, after slot 1
    // Prg A1 and Prg A2. The exact match also shows that copying sends nothing and rewrites no
    // row.
    COPY_PROG_COUNT = 0;
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(text(did(true, Copy, 0, slot)),
                  QStringLiteral("program clipboard = %1").arg(QStringList{"Prg A1", "Prg A2", "Prg A3"}.mid(0, slot + 1).join(',')).toStdString());

    const QByteArray a1 = EVL_PROG[0][0]->Data;
    const QStringList log = did(true, Paste, 2, 9);
    EXPECT_EQ(EVL_PROG[2][9]->Data, a1);
    // The log cannot tell a shared record from a copy. If slot and clipboard shared one, editing
    // the slot later would also alter what the next paste writes.
    EXPECT_NE(EVL_PROG[2][9], COPY_PRG[0]);
    EXPECT_EQ(EVL_PROG[2][11]->Data, EVL_PROG[0][2]->Data);
    // The checksums are taken from the source slots, so the expected lines below prove that the
    // data arrived along with the names.
    const QString sum1 = QStringLiteral(" #%1").arg(qChecksum(EVL_PROG[0][0]->Data));
    const QString sum2 = QStringLiteral(" #%1").arg(qChecksum(EVL_PROG[0][1]->Data));
    const QString sum3 = QStringLiteral(" #%1").arg(qChecksum(EVL_PROG[0][2]->Data));
    EXPECT_EQ(log, (QStringList{QStringLiteral("slot C010 = Prg A1") + sum1, QStringLiteral("slot C011 = Prg A2") + sum2,
                                QStringLiteral("slot C012 = Prg A3") + sum3, QStringLiteral("C010 Prg A1"),
                                QStringLiteral("C011 Prg A2"), QStringLiteral("C012 Prg A3"), QStringLiteral("synth 02 2 9"),
                                QStringLiteral("synth 02 2 10"), QStringLiteral("synth 02 2 11")}));
    // The log gives just command, bank and slot of a dump; this compares the whole first message
    // with the format for bank 2, slot 9.
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][9], 2, 9));
}

// A paste stops at slot 128 and says how many it wrote; with a count of 0
// nothing is written even though entry 0 still holds a sound.
TEST_F(ListActions, PasteAcrossTheBankEndStopsAtSlot128AndSaysSo)
{
    // Slots count from 0 here and from 1 in the messages. Three programs pasted at slot 126 have
    // 128 - 126 = 2 places, hence two dumps and "slots 127 to 128"; at 125 all three fit and there
    // is no message. Slots 128 and -1 lie outside the bank, and such a paste does nothing at all.
    struct Case
    {
        bool program;
        int copied;
        int slot;
        QStringList sent;
        QString message;
    };
    const Case cases[] = {
        {true, 3, 126, {"synth 02 1 126", "synth 02 1 127"},
         "message The bank ends at slot 128: 2 of the 3 programs in the clipboard were pasted, into slots 127 to 128."},
        {true, 3, 127, {"synth 02 1 127"},
         "message The bank ends at slot 128: 1 of the 3 programs in the clipboard was pasted, into slot 128."},
        {true, 3, 125, {"synth 02 1 125", "synth 02 1 126", "synth 02 1 127"}, {}},
        {false, 2, 127, {"synth 22 127"},
         "message The bank ends at slot 128: 1 of the 2 combos in the clipboard was pasted, into slot 128."},
        {true, 0, 10, {}, {}},
        {true, 3, 128, {}, {}},
        {true, 3, -1, {}, {}},
    };
    for (const Case &c : cases) {
        COPY_PROG_COUNT = 0;
        COPY_CMB_COUNT = 0;
        // Puts a sound into entry 0 and then sets the counts back to 0. The case with nothing
        // copied thus meets a clipboard whose entry is still filled, and a paste that looked at
        // the entry instead of the count would send a dump.
        ModPop::CopyProgram(*EVL_PROG[3][0], true);
        ModPop::CopyCombo(*TRT_COMB[0][50], true);
        COPY_PROG_COUNT = 0;
        COPY_CMB_COUNT = 0;
        for (int i = 0; i < c.copied; ++i) {
            ModPop::CopyProgram(*EVL_PROG[3][i], false);
            ModPop::CopyCombo(*TRT_COMB[0][i], false);
        }
        // Programs are pasted into bank 1 but copied from bank 3, so the sources stay the same
        // from case to case. The combos share one bank, where slots 0 and 1 are copied and the
        // paste lands at slot 127.
        const QStringList log = did(c.program, Paste, c.program ? 1 : 0, c.slot);
        QStringList sent;
        QString message;
        // Dumps and messages are picked out, and the slot lines dropped, because the cases write
        // to the same slots: whether a slot counts as changed depends on what an earlier case left
        // there.
        for (const QString &line : log) {
            if (line.startsWith(QLatin1String("synth")))
                sent << line;
            else if (line.startsWith(QLatin1String("message")))
                message = line;
        }
        EXPECT_EQ(sent, c.sent) << c.copied << " at " << c.slot;
        EXPECT_EQ(message, c.message) << c.copied << " at " << c.slot;
    }
    // The last slot of the bank took the second program; the third went nowhere.
    ModPop::CopyProgram(*EVL_PROG[3][0], true);
    ModPop::CopyProgram(*EVL_PROG[3][1], false);
    ModPop::CopyProgram(*EVL_PROG[3][2], false);
    did(true, Paste, 1, 126);
    EXPECT_EQ(nameOf(EVL_PROG[1][126]), QStringLiteral("Prg D1"));
    EXPECT_EQ(nameOf(EVL_PROG[1][127]), QStringLiteral("Prg D2"));
}

// Every other action, on programs and combos: what it does and nothing more.
TEST_F(ListActions, EachActionDoesWhatItsCodeSays)
{
    // Action 11 takes its sound from these current positions, not from the bank and slot given to
    // the menu. Bank 3, slot 99 is D100, and combo slot 4 is the fifth combo.
    Program_Module::Cur_SBn = 3;
    Program_Module::Cur_SPr = 99;
    Program_Module::Cur_CPr = 4;
    Phantoms phantoms;
    phantoms.kept = TestRecords::patternProgram(500);
    phantoms.kept->SetName("Phantom P");
    phantoms.keptCombo = TestRecords::patternCombo(500);
    phantoms.keptCombo->SetName("Phantom C");
    // Both names lead to the same owner. The registrations stand after phantoms so that they end
    // before it does.
    SoundPlaces::Registration php(QStringLiteral("PHP"), &phantoms);
    SoundPlaces::Registration phc(QStringLiteral("PHC"), &phantoms);
    const ProgramRef library = TestRecords::patternProgram(600);
    library->SetName("Lib P");
    // These are the sole entries of category 6, at index 0. For action 14 the bank argument is the
    // category and the slot the index, so 6, 0 finds them and 6, 1 finds nothing.
    PRG_Lib_Module::AddPresetToLibLg(*library, 6);
    const ComboRef comboLibrary = TestRecords::patternCombo(600);
    comboLibrary->SetName("Lib C");
    CMB_Lib_Module::AddPresetToLibLg(*comboLibrary, 6);
    const QString d100 = sound(EVL_PROG[3][99]);
    const QString c005 = sound(TRT_COMB[0][4]);

    struct Case
    {
        bool program;
        int action;
        int bank;
        int slot;
        QStringList did;
    };
    // The order counts: actions 2 and 12 expect the names Edit Prg and Edit Cmb, so they must run
    // before action 11 overwrites the edit buffers. No path is queued for the file dialogs, so a
    // save or load leaves nothing but its dialog line. An empty list means no trace at all, as for
    // slot 128, a bank past the last, category 24 or the codes 0, 16 and -1.
    const std::vector<Case> cases = {
        {true, 2, 0, 0, {"program clipboard = Edit Prg"}},
        {false, 2, 0, 0, {"combo clipboard = Edit Cmb"}},
        {true, 5, 1, 4, {"save dialog Rodev Program \"Prg B5\""}},
        {false, 5, 0, 7, {"save dialog Rodev Combo \"Cmb 8\""}},
        {true, 12, 0, 0, {"save dialog Rodev Program \"Edit Prg\""}},
        {false, 12, 0, 0, {"save dialog Rodev Combo \"Edit Cmb\""}},
        {true, 6, 0, 10, {"load dialog Rodev Program"}},
        {true, 15, 0, 10, {"load dialog Rodev Program"}},
        {false, 6, 0, 10, {"load dialog Rodev Combo"}},
        {true, 9, 2, 5, {"rename Prg C6 2 5 BN"}},
        {false, 9, 0, 5, {"rename Cmb 6 0 5 CN"}},
        {true, 9, 4, 5, {}},
        {false, 9, 1, 5, {}},
        {true, 11, 2, 5, {"edit program = " + d100, "synth 03"}},
        {false, 11, 0, 9, {"edit combo = " + c005, "synth 37"}},
        {true, 13, 4, 2, {"program clipboard = Phantom P"}},
        {false, 13, 4, 2, {"combo clipboard = Phantom C"}},
        {true, 13, 4, 3, {}},
        {true, 14, 6, 0, {"program clipboard = Lib P"}},
        {false, 14, 6, 0, {"combo clipboard = Lib C"}},
        {true, 14, 6, 1, {}},
        {true, 14, 24, 0, {}},
        {true, 1, 0, 128, {}},
        {false, 1, 1, 0, {}},
        {true, 7, 4, 0, {}},
        {true, 10, 0, 0, {}},
        {false, 10, 0, 0, {}},
        {true, 0, 0, 0, {}},
        {true, 16, 0, 0, {}},
        {false, -1, 0, 0, {}},
    };
    for (const Case &c : cases) {
        // Without this reset the clipboard lines would also list sounds copied by earlier cases.
        // It comes before did(), so the reset itself is not logged as a change.
        COPY_PROG_COUNT = 0;
        COPY_CMB_COUNT = 0;
        EXPECT_EQ(text(did(c.program, c.action, c.bank, c.slot)), text(c.did))
            << (c.program ? "program " : "combo ") << c.action << " " << c.bank << " " << c.slot;
    }
}

// Initialising a slot writes the initial sound into it and into that slot of
// the synth at once; initialising the edit buffer shows and sends it there.
TEST_F(ListActions, InitializeASlotAndTheEditBuffer)
{
    // Separate records, initialised directly, supply the expected bytes without going through the
    // menu.
    Rodev_program initial;
    initial.INITIALIZE();
    Rodev_Combo initialCombo;
    initialCombo.INITIALIZE();
    const QString sum = QStringLiteral(" #%1").arg(qChecksum(initial.Data));
    const QString comboSum = QStringLiteral(" #%1").arg(qChecksum(initialCombo.Data));

    // The initial name is blank and is trimmed to nothing, which is why the row line ends in a
    // blank ("B021 ") and the sum follows the equals sign directly.
    EXPECT_EQ(text(did(true, InitializeSlot, 1, 20)),
              text({QStringLiteral("slot B021 = ") + sum, "B021 ", "synth 02 1 20"}));
    EXPECT_EQ(EVL_PROG[1][20]->Data, initial.Data);
    EXPECT_EQ(EVL_PROG[1][20]->Name(), QByteArray(16, ' '));
    EXPECT_EQ(text(did(false, InitializeSlot, 0, 127)),
              text({QStringLiteral("combo 128 = ") + comboSum, "C128 ", "synth 22 127"}));

    EXPECT_EQ(text(did(true, InitializeEditBuffer, 2, 2)), text({QStringLiteral("edit program = ") + sum, "synth 03"}));
    EXPECT_EQ(T4_PRGE[0]->Data, initial.Data);
    EXPECT_EQ(text(did(false, InitializeEditBuffer, 0, 0)), text({QStringLiteral("edit combo = ") + comboSum, "synth 37"}));
    // The display is not cleared between the calls, so one entry of each kind after four actions
    // means that initialising a slot showed nothing in the editor.
    EXPECT_EQ(display.programs.size(), 1u);
    EXPECT_EQ(display.combos.size(), 1u);
}

// Save a bank sound from the list menu and load the file again: it goes into
// the edit buffer (not the slot the menu was opened on) and to the synth. A
// foreign file is refused and nothing changes.
TEST_F(ListActions, SaveAndLoadASingleProgramAndASingleCombo)
{
    struct Case
    {
        bool program;
        int bank;
        int slot;
        const char *file;
        int dumpLength;
        const char *refused;
    };
    // The lengths are those of the dump alone; the file is one byte longer, 445 or 1177 bytes.
    const Case cases[] = {
        {true, 3, 7, "single.t4p", 444, "message This file holds no Rodev program; nothing was loaded."},
        {false, 0, 30, "single.t4_c", 1176, "message This file holds no Rodev combo; nothing was loaded."},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.file));
        dialogs.savePaths << path;
        did(c.program, Save, c.bank, c.slot);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        const QByteArray dump = c.program ? ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[c.bank][c.slot])
                                          : ZZZZZ::Format_Rodev_Combo_Edit(*TRT_COMB[0][c.slot]);
        EXPECT_EQ(dump.size(), c.dumpLength);
        // The file is one zero byte followed by the edit buffer form of the dump, which names no
        // bank or slot. That is why a loaded file has no slot of its own to go to.
        EXPECT_EQ(bytes, QByteArray(1, '\0') + dump);

        // The file goes into the edit buffer (a program dump carries bytes
        // 0-383), is shown and sent; the slot keeps what it held.
        const QByteArray slotBefore = c.program ? EVL_PROG[c.bank][c.slot]->Data : TRT_COMB[0][c.slot]->Data;
        dialogs.openPaths << path;
        const QStringList log = did(c.program, Load, c.bank, c.slot);
        // Has to stop the test on failure, as the lines below index into the log. Three lines mean
        // one changed place, one dialog and one dump, with no message.
        ASSERT_EQ(log.size(), 3) << text(log);
        EXPECT_TRUE(log[0].startsWith(c.program ? QStringLiteral("edit program = ") : QStringLiteral("edit combo = ")));
        EXPECT_EQ(log.mid(1), (QStringList{c.program ? QStringLiteral("load dialog Rodev Program") : QStringLiteral("load dialog Rodev Combo"),
                                           c.program ? QStringLiteral("synth 03") : QStringLiteral("synth 37")}));
        if (c.program) {
            // Program data past byte 383 is not in the file, so just the first 384 bytes can be
            // expected to match. The combo is compared whole.
            EXPECT_EQ(T4_PRGE[0]->Data.left(384), slotBefore.left(384));
            EXPECT_EQ(EVL_PROG[c.bank][c.slot]->Data, slotBefore);
        } else {
            EXPECT_EQ(T4_CMBE->Data, slotBefore);
            EXPECT_EQ(TRT_COMB[0][c.slot]->Data, slotBefore);
        }

        // A file of the other kind, then one of nothing but noise.
        const QString foreign = dir.filePath(QStringLiteral("foreign.bin"));
        QFile other(foreign);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // This file is well formed but of the other kind, so refusing it takes a look at the kind
        // of dump and not just at whether it is a dump.
        other.write(QByteArray(1, '\0') + (c.program ? ZZZZZ::Format_Rodev_Combo_Edit(*TRT_COMB[0][1])
                                                     : ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[0][1])));
        other.close();
        dialogs.openPaths << foreign;
        EXPECT_EQ(text(did(c.program, Load, c.bank, c.slot)),
                  text({c.program ? QStringLiteral("load dialog Rodev Program") : QStringLiteral("load dialog Rodev Combo"),
                        QLatin1String(c.refused)}));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // Opening for writing again has emptied the file. The noise has exactly the length of a
        // good file, 445 or 1177 bytes, so it cannot be refused for its size.
        other.write(TestRecords::pattern(c.program ? 445 : 1177, 13, 1));
        other.close();
        dialogs.openPaths << foreign;
        EXPECT_EQ(text(did(c.program, Load, c.bank, c.slot)),
                  text({c.program ? QStringLiteral("load dialog Rodev Program") : QStringLiteral("load dialog Rodev Combo"),
                        QLatin1String(c.refused)}));
    }
}

// The save offers the stored name; the dialog is handed it made safe for a
// file name (no blanks at the end, no path separators).
TEST_F(ListActions, SaveOffersTheStoredName)
{
    // The first name is stored with trailing blanks, which must not reach the dialog. In the
    // second each slash becomes a hyphen and the dots stay.
    EVL_PROG[0][3]->SetName("Pad");
    EVL_PROG[0][4]->SetName("../../x");
    EXPECT_EQ(text(did(true, Save, 0, 3)), "save dialog Rodev Program \"Pad\"");
    EXPECT_EQ(text(did(true, Save, 0, 4)), "save dialog Rodev Program \"..-..-x\"");
}

} // namespace
