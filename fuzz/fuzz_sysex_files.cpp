// The single-sound and bank sysex files (.t4p, .t4_c, .t4b, .t4cb and their
// .syx twins), as the file kinds hand them to their readers. A file that is
// refused changes nothing; a single sound lands whole in the edit buffer and
// reads again from the file it saves to; a bank file fills only the slots
// whose messages are sound dumps, and a bank that came in whole is written
// back and reads again to the same records.
//
// Input: one byte whose bits 0-1 choose the reader (single program, single
// combo, program bank, combo bank) and bits 2-3 the program bank, then the
// file's bytes.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/SysexFiles.h"

namespace {

enum Reader { SingleProgram, SingleCombo, ProgramBank, ComboBank };

template <typename Bank>
int filledSlots(const Bank &bank)
{
    int count = 0;
    for (const auto &record : bank)
        count += record ? 1 : 0;
    return count;
}

template <typename Bank>
QList<QByteArray> contents(const Bank &bank)
{
    QList<QByteArray> all;
    for (const auto &record : bank)
        all.append(record ? record->Data : QByteArray());
    return all;
}

QByteArray withZero(const QByteArray &data)
{
    return QByteArray(1, '\0') + data;
}

QByteArray chosen(int reader, int bank, const QByteArray &file)
{
    return QByteArray(1, static_cast<char>(reader | bank << 2)) + file;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    const Rodev_program &program = *EVL_PROG[0][3];
    const Rodev_Combo &combo = *TRT_COMB[0][7];
    return {
        chosen(SingleProgram, 0, withZero(ZZZZZ::Format_Rodev_Program_Edit(program))),
        chosen(SingleProgram, 0, ZZZZZ::Format_Rodev_Program(program, 0, 3)),
        chosen(SingleProgram, 0, withZero(program.Data)),
        chosen(SingleCombo, 0, withZero(ZZZZZ::Format_Rodev_Combo_Edit(combo))),
        chosen(SingleCombo, 0, combo.Data),
        chosen(ProgramBank, 2, withZero(ZAD_FileL_Module::Save_Program_Bank(1))),
        chosen(ComboBank, 0, withZero(ZAD_FileL_Module::Save_Combo_Bank(0))),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Declaration_Module;
    // Only the edit buffers and the banks are the readers' to change.
    static const bool started = (Fuzz::startState(), true);
    FUZZ_CHECK(started);
    Fuzz::resetEditBuffers();
    Fuzz::clearBanks();
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int choice = input.byte();
    const int reader = choice & 3;
    const int bank = (choice >> 2) & 3;
    const QByteArray file = input.rest();
    const QByteArray part = T4_PRGE[0]->Data;
    const QByteArray comboBuffer = T4_CMBE->Data;

    bool loaded = false;
    switch (reader) {
    case SingleProgram:
        loaded = ZAD_FileL_Module::Filter_Program_Single(file);
        FUZZ_CHECK(T4_PRGE[0]->Data.size() == Rodev_program::Size);
        FUZZ_CHECK(loaded || T4_PRGE[0]->Data == part);
        FUZZ_CHECK(T4_CMBE->Data == comboBuffer);
        FUZZ_CHECK(Fuzz::filledSlots() == 0);
        if (loaded) {
            // Saved as "Save Single Program" does, it loads again: a dump
            // carries bytes 0-383, the rest comes back as zeros.
            const QByteArray program = T4_PRGE[0]->Data;
            const QByteArray saved = withZero(ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0]));
            Fuzz::resetEditBuffers();
            FUZZ_CHECK(ZAD_FileL_Module::Filter_Program_Single(saved));
            FUZZ_CHECK(T4_PRGE[0]->Data == program.left(384) + QByteArray(16, '\0'));
        }
        break;
    case SingleCombo:
        loaded = ZAD_FileL_Module::Load_Combo_Single(file);
        FUZZ_CHECK(T4_CMBE->Data.size() == Rodev_Combo::Size);
        FUZZ_CHECK(loaded || T4_CMBE->Data == comboBuffer);
        FUZZ_CHECK(T4_PRGE[0]->Data == part);
        FUZZ_CHECK(Fuzz::filledSlots() == 0);
        if (loaded) {
            const QByteArray combo = T4_CMBE->Data;
            const QByteArray saved = withZero(ZZZZZ::Format_Rodev_Combo_Edit(*T4_CMBE));
            Fuzz::resetEditBuffers();
            FUZZ_CHECK(ZAD_FileL_Module::Load_Combo_Single(saved));
            FUZZ_CHECK(T4_CMBE->Data == combo);
        }
        break;
    case ProgramBank: {
        loaded = ZAD_FileL_Module::Load_Program_Bank(file, bank);
        const auto &slots = EVL_PROG[static_cast<size_t>(bank)];
        FUZZ_CHECK(Fuzz::filledSlots() == filledSlots(slots));
        FUZZ_CHECK(loaded == (filledSlots(slots) > 0));
        for (const ProgramRef &program : slots)
            FUZZ_CHECK(!program || program->Data.size() == Rodev_program::Size);
        if (filledSlots(slots) == BankSlots) {
            const QList<QByteArray> records = contents(slots);
            const QByteArray written = ZAD_FileL_Module::Save_Program_Bank(bank);
            Fuzz::clearBank(bank);
            FUZZ_CHECK(ZAD_FileL_Module::Load_Program_Bank(written, bank));
            FUZZ_CHECK(contents(EVL_PROG[static_cast<size_t>(bank)]) == records);
        }
        break;
    }
    case ComboBank: {
        loaded = ZAD_FileL_Module::Load_Combo_Bank(file, 0);
        const auto &slots = TRT_COMB[0];
        FUZZ_CHECK(Fuzz::filledSlots() == filledSlots(slots));
        FUZZ_CHECK(loaded == (filledSlots(slots) > 0));
        for (const ComboRef &combo : slots)
            FUZZ_CHECK(!combo || combo->Data.size() == Rodev_Combo::Size);
        if (filledSlots(slots) == BankSlots) {
            const QList<QByteArray> records = contents(slots);
            const QByteArray written = ZAD_FileL_Module::Save_Combo_Bank(0);
            Fuzz::clearBank(4);
            FUZZ_CHECK(ZAD_FileL_Module::Load_Combo_Bank(written, 0));
            FUZZ_CHECK(contents(TRT_COMB[0]) == records);
        }
        break;
    }
    }
    return 0;
}
