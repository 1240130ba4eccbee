// The MIDI receive dispatch: whatever arrives on the synth input, the
// controller-keyboard input and the virtual destination, in blocks as a port
// hands them over. Program and combo dumps, mode messages, global dumps,
// device-inquiry replies, NRPN controllers, bank selects, program changes and
// notes reach their readers; the received-NRPN drain and the slot follow-up
// run as their timers would.
//
// Input: five state bytes, then blocks.
//   0  bits 0-1 mode (program, combo, multi, program), bits 2-3 current part,
//      bit 4 a bulk receive waiting for a reply, bit 5 clock thru,
//      bit 6 sysex thru of the virtual ports, bit 7 the V-Piano opened
//   1  the synth's global channel (0 all, 1-16), modulo 17
//   2  during a bulk receive: its kind (program bank A-D, all data, combo bank)
//   3  the request in flight: bit 0 combo, bits 1-2 bank
//   4  the request in flight: number (bits 0-6)
// A block: a byte whose bits 0-1 choose the port (0, 1 the synth, 2 the
// keyboard, 3 the virtual destination), a length (two bytes, low first), the
// bytes.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/InputPorts.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/ParameterDrain.h"
#include "midi/PortLayer.h"
#include "midi/ReceiveDispatch.h"
#include "midi/KeyPianoState.h"
#include "transfer/GlobalParameters.h"

namespace {

constexpr int StateBytes = 5;
constexpr int TransferKinds[] = {1, 2, 3, 4, 7, 9};

enum Port { Synth = 0, Keyboard = 2, Virtual = 3 };

// The drain's timer: asked for by the dispatch, run once the blocks are in.
struct DrainRequest : ParameterDrainHandler
{
    bool asked = false;
    void startParameterDrain() override { asked = true; }
};
DrainRequest drain;

struct GlobalsFromNrpn : GlobalParameterHandler
{
    void MAIN_Parameter(int index, int value) override { PGlobals_Module::MAIN_Parameter(index, value); }
};

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static GlobalsFromNrpn globals;
    static const Views::Registration<GlobalParameterHandler> globalsRegistration{&globals};
    static const Views::Registration<ParameterDrainHandler> drainRegistration{&drain};
    PGlobals_Module::installDumpReader();
}

bool wholeRecords()
{
    using namespace Declaration_Module;
    for (const auto &bank : EVL_PROG)
        for (const ProgramRef &program : bank)
            if (program && program->Data.size() != Rodev_program::Size)
                return false;
    for (const ComboRef &combo : TRT_COMB[0])
        if (combo && combo->Data.size() != Rodev_Combo::Size)
            return false;
    for (const ProgramRef &part : T4_PRGE)
        if (!part || part->Data.size() != Rodev_program::Size)
            return false;
    return T4_CMBE && T4_CMBE->Data.size() == Rodev_Combo::Size;
}

QByteArray block(int port, const QByteArray &bytes)
{
    QByteArray framed;
    framed.append(static_cast<char>(port));
    framed.append(static_cast<char>(bytes.size() & 0xFF));
    framed.append(static_cast<char>(bytes.size() >> 8));
    return framed + bytes;
}

// A message as a port may hand it over: in pieces of at most `piece` bytes.
QByteArray blocks(int port, const QByteArray &message, int piece = 256)
{
    QByteArray framed;
    for (qsizetype at = 0; at < message.size(); at += piece)
        framed += block(port, message.mid(at, piece));
    return framed;
}

QByteArray state(int flags, int channel, int kind = 0, int request = 0, int number = 0)
{
    const char bytes[StateBytes] = {static_cast<char>(flags), static_cast<char>(channel), static_cast<char>(kind),
                                    static_cast<char>(request), static_cast<char>(number)};
    return QByteArray(bytes, StateBytes);
}

QByteArray shortMessage(int status, int data1 = 0, int data2 = 0)
{
    return MIDI_OSX_Module::shortMessage(status, data1, data2);
}

QByteArray nrpn(int channel, int number, int value)
{
    const int cc = 0xB0 | channel;
    return shortMessage(cc, 99, number >> 7) + shortMessage(cc, 98, number & 0x7F)
        + shortMessage(cc, 6, value >> 7) + shortMessage(cc, 38, value & 0x7F);
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    const Rodev_program &program = *EVL_PROG[1][5];
    const Rodev_Combo &combo = *TRT_COMB[0][21];
    const QByteArray globalDump = Fuzz::globalDump([](int k) { return k % 16; });
    const QByteArray inquiryReply("\xF0\x7E\x00\x06\x02\x01\x26\x00\x00\x00\x12\x34\x00\x00\xF7", 15);

    const QByteArray plain = state(0, 1);
    return {
        plain + blocks(Synth, ZZZZZ::Format_Rodev_Program(program, 1, 5)),
        plain + blocks(Synth, ZZZZZ::Format_Rodev_Program_Edit(program), 100),
        state(1, 1) + blocks(Synth, ZZZZZ::Format_Rodev_Combo(combo, 0, 21)),
        state(1, 1) + blocks(Synth, ZZZZZ::Format_Rodev_Combo_Edit(combo), 1176),
        // A bulk receive waiting for program B006 and for combo 22.
        state(0x10, 1, 1, 1 << 1, 5) + blocks(Synth, ZZZZZ::Format_Rodev_Program(program, 1, 5)),
        state(0x11, 1, 5, 1, 21) + blocks(Synth, ZZZZZ::Format_Rodev_Combo(combo, 0, 21)),
        plain + blocks(Synth, globalDump) + blocks(Synth, inquiryReply),
        plain + block(Synth, QByteArray("\xF0\x01\x26\x31\xF7", 5)) + block(Synth, QByteArray("\xF0\x01\x26\x30\xF7", 5)),
        // Parameters of part 1 and a global, one message a block and all in one block.
        plain + block(Synth, nrpn(0, 7, 100)) + block(Synth, nrpn(0, 389, 3)),
        state(2, 1) + blocks(Synth, nrpn(1, 0x20A, 64), 3),
        // Bank select and program change in program and combo mode.
        plain + block(Synth, shortMessage(0xB0, 32, 2)) + block(Synth, shortMessage(0xC0, 17)),
        state(1, 1) + block(Synth, shortMessage(0xB0, 32, 0)) + block(Synth, shortMessage(0xC0, 40)),
        // Notes and clock from the keyboard, a sysex message through the virtual ports.
        state(0xE0, 1) + block(Keyboard, shortMessage(0x90, 60, 100)) + block(Keyboard, shortMessage(0x80, 60, 0))
            + block(Keyboard, shortMessage(0xF8)) + blocks(Virtual, ZZZZZ::Format_Rodev_Program_Edit(program)),
        state(0x80, 1) + block(Synth, shortMessage(0x90, 64, 90)) + block(Synth, shortMessage(0x80, 64, 0)),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUpOnce();
    static const bool started = (Fuzz::startState(), true);
    FUZZ_CHECK(started);
    Fuzz::resetReceivingState();
    drain.asked = false;

    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int flags = input.byte();
    const int modes[] = {Program_Module::ModeProgram, Program_Module::ModeCombo, Program_Module::ModeMulti,
                         Program_Module::ModeProgram};
    Program_Module::Rodev_Mode = modes[flags & 3];
    Program_Module::CUR_CHANNEL = (flags >> 2) & 3;
    MIDI_Module::ClockOn = (flags & 0x20) != 0;
    MIDI_Module::VsysexOn = (flags & 0x40) != 0;
    Key_Piano_Module::VPiano_Win = (flags & 0x80) ? 1 : 0;
    PGlobals_Module::partChannelsFrom(input.byte() % PGlobals_Module::ChannelItems);
    const int kind = TransferKinds[input.byte() % std::size(TransferKinds)];
    const int request = input.byte();
    const int number = input.byte() & 0x7F;
    if (flags & 0x10) {
        Program_Module::Receive_ON = true;
        MIDI_Module::Receive_TYPE = kind;
        Program_Module::setRequestInFlight(request & 1 ? 0x21 : 5, (request >> 1) & 3, number);
    }

    MIDIInVirtual virtualDestination;
    while (!input.atEnd()) {
        const int port = input.byte() & 3;
        const QByteArray bytes = input.take(input.word());
        if (port == Keyboard)
            MIDIInPortKbdClass::Event_Read(bytes);
        else if (port == Virtual)
            virtualDestination.Event_Read(bytes);
        else
            MIDIInPortInClass::Event_Read(bytes);
        FUZZ_CHECK(!Declarations::GONOT);
        FUZZ_CHECK(MIDI_Module::MIDIMes.size() <= MIDI_Module::MaxSysexLength);
        FUZZ_CHECK(virtualDestination.VMIDIMes.size() <= MIDIInVirtual::MaxSysexLength);
    }
    if (drain.asked)
        ParameterDrain::PArMIDITimer_Action();
    FUZZ_CHECK(MIDI_Module::PRMC.Count == 0);
    FUZZ_CHECK(!Declarations::GONOT);
    FUZZ_CHECK(wholeRecords());
    return 0;
}
