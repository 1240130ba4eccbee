#include "SoundSenders.h"

#include "BankBrowserViews.h"
#include "BankLists.h"
#include "DumpMessages.h"
#include "PendingRequests.h"
#include "MidiLink.h"
#include "ParameterRoads.h"
#include "SequencerSteps.h"
#include "SlotLabels.h"
#include "SlotMarks.h"
#include "Stores.h"
#include "ViewRegistry.h"

namespace ZZZZZ {

namespace {

bool validProgramSlot(int bank, int slot)
{
    return bank >= 0 && bank < Declaration_Module::ProgramBanks && slot >= 0 && slot < Declaration_Module::BankSlots;
}

bool validComboSlot(int bank, int slot)
{
    return bank == 0 && slot >= 0 && slot < Declaration_Module::BankSlots;
}

ProgramRef currentPart()
{
    const int part = Program_Module::CUR_CHANNEL;
    if (part < 0 || part >= static_cast<int>(Declaration_Module::T4_PRGE.size()))
        return {};
    return Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
}

} // namespace

void Send_Edit_Program(Rodev_program &program, bool copy)
{
    using Declaration_Module::MIDIOutXBuffer;
    MIDIOutXBuffer = Format_Rodev_Program_Edit(program);
    if (copy) {
        if (ProgramRef part = currentPart()) {
            part->CopyFrom(program);
            Seq_Module::dropFunctionsHistory();
            part->Display();
        }
    } else {
        const QByteArray name = program.Name();
        Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { lcd.LCD_P_Set_Prg(name); });
    }
    // With E_FIX set the program goes out as single parameter changes through
    // the parameter road instead of the dump, which stays in MIDIOutXBuffer.
    Program_Module::editBufferEdited(Program_Module::EditBuffer::Program);
    if (Program_Module::E_FIX)
        Program_Module::Send_Param_Bulk(program, 0, 383);
    else
        Midi::sendSysex(MIDIOutXBuffer);
}

void Send_Edit_Combo(Rodev_Combo &combo, bool copy)
{
    using Declaration_Module::MIDIOutXBuffer;
    MIDIOutXBuffer = Format_Rodev_Combo_Edit(combo);
    if (copy) {
        if (Declaration_Module::T4_CMBE) {
            Declaration_Module::T4_CMBE->CopyFrom(combo);
            Seq_Module::dropFunctionsHistory();
            Declaration_Module::T4_CMBE->Display();
        }
    } else {
        const QByteArray name = combo.Name();
        Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { lcd.LCD_C_Set_Prg(name); });
    }
    Program_Module::editBufferEdited(Program_Module::EditBuffer::Combo);
    Midi::sendSysex(MIDIOutXBuffer);
}

namespace {

// A copy of the sound into the slot of the editor's banks, its mark left as it is.
template <typename Record, typename Banks>
void putInSlot(Banks &banks, const Record &sound, int bank, int slot)
{
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(sound);
    banks[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(copy);
}

// Sends a slot's dump; true when it went out to the synth. What became of
// it may be known only later (`settled`): a dump the MIDI service took that
// then found the synth's port gone, or one held while the service opened.
bool sendSlotDump(const QByteArray &dump, const QString &slot, std::function<void(bool)> settled)
{
    return !dump.isEmpty() && Midi::sendSysexWatched(dump, slot, std::move(settled));
}

// What becomes of a slot's mark once the fate of its dump is known: a dump
// that did not reach the synth marks its slot; one that reached it clears
// the mark while the slot still holds the sound it carried (not a sound put
// there since).
template <typename Banks>
std::function<void(bool)> settleMark(const Banks &banks, int bank, int slot, const QByteArray &sound,
                                     void (*setMark)(int, int, bool))
{
    return [&banks, bank, slot, sound, setMark](bool reached) {
        const auto &held = banks[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
        if (!reached)
            setMark(bank, slot, true);
        else if (held && held->Data == sound)
            setMark(bank, slot, false);
    };
}

} // namespace

void Send_Write_Program(Rodev_program &program, int bank, int slot)
{
    if (!validProgramSlot(bank, slot))
        return;
    using Declaration_Module::MIDIOutXBuffer;
    MIDIOutXBuffer = Format_Rodev_Program(program, bank, slot);
    // The program may be the slot's own record (a rename), which the copy
    // below replaces: what is needed of it afterwards is taken now.
    const QByteArray sound = program.Data;
    // Only the slot takes the program: the dump does not go through the
    // receive path, which would load it into the edit buffer, make the slot
    // the current program and, during a bulk receive, take it as a reply.
    putInSlot(Declaration_Module::EVL_PROG, program, bank, slot);
    Program_Module::PrgBankList(bank, slot);
    // The synth holds the slot's sound only when the dump went out.
    const bool sent = sendSlotDump(MIDIOutXBuffer, SlotLabels::programSlot(bank, slot),
                                   settleMark(Declaration_Module::EVL_PROG, bank, slot, sound, SlotMarks::setProgramMark));
    SlotMarks::setProgramMark(bank, slot, !sent);
}

void Send_Write_Combo(Rodev_Combo &combo, int bank, int slot)
{
    if (!validComboSlot(bank, slot))
        return;
    using Declaration_Module::MIDIOutXBuffer;
    MIDIOutXBuffer = Format_Rodev_Combo(combo, bank, slot);
    const QByteArray sound = combo.Data; // as for a program: the combo may be the slot's own
    putInSlot(Declaration_Module::TRT_COMB, combo, bank, slot);
    Program_Module::CmbBankList(bank, slot);
    const bool sent = sendSlotDump(MIDIOutXBuffer, SlotLabels::comboSlot(slot),
                                   settleMark(Declaration_Module::TRT_COMB, bank, slot, sound, SlotMarks::setComboMark));
    SlotMarks::setComboMark(bank, slot, !sent);
}

namespace {

// The slot's record takes the name (if any) and the category, is written to
// the synth by `write`, and the LCD shows it when the slot is the current one.
template <typename Ref, typename Write, typename ShowOnLcd>
bool renameSlot(const Ref &record, const std::optional<QByteArray> &name, int category, bool current, Write write,
                ShowOnLcd showOnLcd)
{
    if (!record)
        return false;
    if (name)
        record->SetName(*name);
    record->SetCat(category);
    write(*record);
    if (current) {
        const QByteArray shownName = name ? record->Name() : QByteArray("*");
        const QString caption = Program_Module::shownCategory(record->Cat());
        Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { showOnLcd(lcd, shownName, caption); });
    }
    return true;
}

} // namespace

bool Rename_Program_Slot(int bank, int slot, const std::optional<QByteArray> &name, int category)
{
    using namespace Program_Module;
    if (!validProgramSlot(bank, slot))
        return false;
    return renameSlot(
        Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)], name, category,
        bank == Cur_SBn && slot == Cur_SPr, [&](Rodev_program &program) { Send_Write_Program(program, bank, slot); },
        [](BankBrowserLcdView &lcd, const QByteArray &shown, const QString &caption) {
            lcd.LCD_P_Set_Names(QStringLiteral("*"), shown, caption);
        });
}

bool Rename_Combo_Slot(int bank, int slot, const std::optional<QByteArray> &name, int category)
{
    using namespace Program_Module;
    if (!validComboSlot(bank, slot))
        return false;
    return renameSlot(
        Declaration_Module::TRT_COMB[0][static_cast<size_t>(slot)], name, category, bank == Cur_CBn && slot == Cur_CPr,
        [&](Rodev_Combo &combo) { Send_Write_Combo(combo, bank, slot); },
        [](BankBrowserLcdView &lcd, const QByteArray &shown, const QString &caption) {
            lcd.LCD_C_Set_Names(QStringLiteral("*"), shown, caption);
        });
}

void PUSHpr(const Rodev_program &program, int bank, int slot)
{
    if (!validProgramSlot(bank, slot))
        return;
    putInSlot(Declaration_Module::EVL_PROG, program, bank, slot);
    SlotMarks::setProgramMark(bank, slot, true);
}

void PUSHcb(const Rodev_Combo &combo, int bank, int slot)
{
    if (!validComboSlot(bank, slot))
        return;
    putInSlot(Declaration_Module::TRT_COMB, combo, bank, slot);
    SlotMarks::setComboMark(bank, slot, true);
}

} // namespace ZZZZZ
