// The program, combo and global dump readers, each given the whole message
// as the sysex dispatch hands it over. A dump of the exact length lands in
// its slot and edit buffer, and a program or combo dump built again from what
// was stored gives the message back; anything else stores nothing; a global
// value outside its control's range leaves the value held.
//
// Input: one state byte (bit 0 combo mode, bits 1-2 current part, bit 3 a
// bulk receive waiting for the reply to the next two bytes' request), then
// two request bytes (kind bit 0 combo, bank bits 1-2; number), then the
// message, which goes to all three readers.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ZAD_Zip.h"
#include "transfer/GlobalParameters.h"

namespace {

int byteAt(const QByteArray &message, qsizetype i)
{
    return static_cast<unsigned char>(message[i]);
}

// The message with every byte from `from` on below 80h: what a dump from the
// synth carries.
bool dataBytesFrom(const QByteArray &message, qsizetype from)
{
    for (qsizetype i = from; i + 1 < message.size(); ++i)
        if (byteAt(message, i) > 0x7F)
            return false;
    return true;
}

// The packed record bytes as they come back from the record: each group's
// header keeps only the bits of the bytes the group holds.
QByteArray canonicalPacked(const QByteArray &packed)
{
    return ZAD_Zip::PackData(ZAD_Zip::UnPackData(packed));
}

QByteArray prefix(int flags, int request, int number)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(flags));
    bytes.append(static_cast<char>(request));
    bytes.append(static_cast<char>(number));
    return bytes;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    const QByteArray globalDump = Fuzz::globalDump([](int k) { return k % 16 + (k % 2) * 16; });
    return {
        prefix(0, 0, 0) + ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][9], 2, 9),
        prefix(0, 0, 0) + ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[0][127]),
        prefix(1, 0, 0) + ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][21], 0, 21),
        prefix(1, 0, 0) + ZZZZZ::Format_Rodev_Combo_Edit(*TRT_COMB[0][0]),
        prefix(8, 2 << 1, 9) + ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][9], 2, 9),
        prefix(9, 1, 21) + ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][21], 0, 21),
        prefix(0, 0, 0) + globalDump,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Declaration_Module;
    static const bool started = (Fuzz::startState(), true);
    FUZZ_CHECK(started);
    Fuzz::resetReceivingState();
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int flags = input.byte();
    const int request = input.byte();
    const int number = input.byte() & 0x7F;
    Program_Module::Rodev_Mode = (flags & 1) ? Program_Module::ModeCombo : Program_Module::ModeProgram;
    Program_Module::CUR_CHANNEL = (flags >> 1) & 3;
    const bool bulk = (flags & 8) != 0;
    if (bulk) {
        Program_Module::Receive_ON = true;
        MIDI_Module::Receive_TYPE = 7;
        Program_Module::setRequestInFlight(request & 1 ? 0x21 : 5, (request >> 1) & 3, number);
    }
    const QByteArray message = input.rest();
    const QByteArray part = T4_PRGE[static_cast<size_t>(Program_Module::CUR_CHANNEL)]->Data;
    const QByteArray comboBuffer = T4_CMBE->Data;

    {
        const Declarations::ShowingGuard showing;
        Program_Module::Rec_Sound_Dump(message);
        Program_Module::Rec_Combo_Dump(message);
        PGlobals_Module::Main_Dump(message);
    }

    const qsizetype length = message.size();
    const bool programDump = length == ZZZZZ::ProgramDumpLength || length == ZZZZZ::ProgramEditDumpLength;
    const bool comboDump = length == ZZZZZ::ComboDumpLength || length == ZZZZZ::ComboEditDumpLength;
    const int slots = Fuzz::filledSlots();
    if (!programDump && !comboDump) {
        FUZZ_CHECK(slots == 0);
        FUZZ_CHECK(T4_PRGE[static_cast<size_t>(Program_Module::CUR_CHANNEL)]->Data == part);
        FUZZ_CHECK(T4_CMBE->Data == comboBuffer);
    }
    FUZZ_CHECK(slots <= 1);
    if (bulk) {
        // Only the reply to the request in flight is taken, and only into its slot.
        FUZZ_CHECK(T4_PRGE[static_cast<size_t>(Program_Module::CUR_CHANNEL)]->Data == part);
        FUZZ_CHECK(T4_CMBE->Data == comboBuffer);
        FUZZ_CHECK(slots == 0 || !Program_Module::isRequestInFlight());
    }

    // A stored program or combo dump is given back by the record it filled
    // (the header and command are the dispatch's to check).
    if (slots == 1 && length == ZZZZZ::ProgramDumpLength && dataBytesFrom(message, 1)) {
        const int bank = byteAt(message, 4);
        const int slot = byteAt(message, 5);
        const ProgramRef &program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
        FUZZ_CHECK(program && program->Data.size() == Rodev_program::Size);
        const QByteArray again = ZZZZZ::Format_Rodev_Program(*program, bank, slot);
        FUZZ_CHECK(again.mid(4, 2) == message.mid(4, 2));
        FUZZ_CHECK(again.mid(6, 439) == canonicalPacked(message.mid(6, 439)));
    }
    if (slots == 1 && length == ZZZZZ::ComboDumpLength && dataBytesFrom(message, 1)) {
        const int slot = byteAt(message, 4);
        const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(slot)];
        FUZZ_CHECK(combo && combo->Data.size() == Rodev_Combo::Size);
        const QByteArray again = ZZZZZ::Format_Rodev_Combo(*combo, 0, slot);
        FUZZ_CHECK(again.at(4) == message.at(4));
        FUZZ_CHECK(again.mid(5, 1171) == canonicalPacked(message.mid(5, 1171)));
    }

    for (int index = 0; index < PGlobals_Module::ParameterCount; ++index) {
        const int value = PGlobals_Module::MAIN_PAR[static_cast<size_t>(index)];
        if (const auto range = PGlobals_Module::controlRange(index))
            FUZZ_CHECK(value == 0 || (value >= range->min && value <= range->max));
    }
    return 0;
}
