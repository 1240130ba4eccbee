// The received-NRPN drain: whatever (number, value, channel) triples the
// receive dispatch can queue (numbers and values of 14 bits, channels 0-15)
// are applied in order to the edit buffer of the current mode or to the
// global parameters, and the queue is left empty. The other mode's edit
// buffers stay as they were, and nothing is sent back.
//
// Input: one state byte (bits 0-1 mode: program, combo, multi, program;
// bits 2-3 current part), one byte for the synth's global channel (modulo
// 17), then triples: number (two bytes, low first), value (two bytes), channel.

#include "FuzzSupport.h"

#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/ParameterDrain.h"
#include "transfer/GlobalParameters.h"

namespace {

constexpr int Fourteen = 0x3FFF;

struct GlobalsFromNrpn : GlobalParameterHandler
{
    void MAIN_Parameter(int index, int value) override { PGlobals_Module::MAIN_Parameter(index, value); }
};

QByteArray triple(int number, int value, int channel)
{
    QByteArray bytes;
    for (int v : {number & 0xFF, number >> 8, value & 0xFF, value >> 8, channel})
        bytes.append(static_cast<char>(v));
    return bytes;
}

QByteArray state(int flags, int channel)
{
    return QByteArray(1, static_cast<char>(flags)) + QByteArray(1, static_cast<char>(channel));
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    // Program layer A and B, a combo voice, a global: as the synth sends them.
    QByteArray program = state(0, 1);
    for (int offset : {0, 7, 11, 18, 99, 100, 114})
        program += triple(MapModule::outgoingNrpn(offset), 64, 0) + triple(MapModule::outgoingNrpn(200 + offset), 3, 0);
    QByteArray combo = state(1, 1);
    for (int offset : {0, 5, 60, 114})
        combo += triple(MapModule::outgoingNrpn(0x300 + offset), 12, 0);
    QByteArray multi = state(2 | 2 << 2, 5);
    for (int part = 0; part < 4; ++part)
        multi += triple(MapModule::outgoingNrpn(30), part * 10, 4 + part);
    const QByteArray globals = state(0, 1) + triple(384, 12, 0) + triple(386, 3, 0) + triple(403, 64, 0);
    return {program, combo, multi, globals};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Declaration_Module;
    static GlobalsFromNrpn globals;
    static const Views::Registration<GlobalParameterHandler> registration{&globals};
    static const bool started = (Fuzz::startState(), true);
    FUZZ_CHECK(started);
    Fuzz::resetReceivingState();

    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int flags = input.byte();
    const int modes[] = {Program_Module::ModeProgram, Program_Module::ModeCombo, Program_Module::ModeMulti,
                         Program_Module::ModeProgram};
    const int mode = modes[flags & 3];
    Program_Module::Rodev_Mode = mode;
    Program_Module::CUR_CHANNEL = (flags >> 2) & 3;
    PGlobals_Module::partChannelsFrom(input.byte() % PGlobals_Module::ChannelItems);
    while (!input.atEnd()) {
        const int number = input.word() & Fourteen;
        const int value = input.word() & Fourteen;
        const int channel = input.byte() & 0x0F;
        MIDI_Module::PRMC.Add(number, value, channel);
    }

    std::array<QByteArray, 4> parts;
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = T4_PRGE[i]->Data;
    const QByteArray combo = T4_CMBE->Data;

    ParameterDrain::PArMIDITimer_Action();

    FUZZ_CHECK(MIDI_Module::PRMC.Count == 0);
    FUZZ_CHECK(MIDI_Module::PAR_ON == 0);
    FUZZ_CHECK(!Declarations::GONOT);
    for (size_t i = 0; i < parts.size(); ++i) {
        FUZZ_CHECK(T4_PRGE[i]->Data.size() == Rodev_program::Size);
        if (mode == Program_Module::ModeCombo)
            FUZZ_CHECK(T4_PRGE[i]->Data == parts[i]);
    }
    FUZZ_CHECK(T4_CMBE->Data.size() == Rodev_Combo::Size);
    if (mode != Program_Module::ModeCombo)
        FUZZ_CHECK(T4_CMBE->Data == combo);
    for (int index = 0; index < PGlobals_Module::ParameterCount; ++index) {
        const int value = PGlobals_Module::MAIN_PAR[static_cast<size_t>(index)];
        if (const auto range = PGlobals_Module::controlRange(index))
            FUZZ_CHECK(value == 0 || (value >= range->min && value <= range->max));
    }
    return 0;
}
