/*
 * Reads a parent's bytes out of the program and combo stores and turns group numbers into
 * parameter offsets for breeding. The base number ties the two halves together: parentBase makes
 * one from a bank and a button, and Set_Data takes it to decide which store and which part of the
 * record to read. Nothing is kept between calls apart from a constant table.
 */
#include "Parents.h"

#include "core/Stores.h"

namespace Genetics {

namespace {

// Both ends are included: {0, 14} is fifteen offsets and {16, 16} is the single offset 16.
struct Range
{
    int first;
    int last;
};

// The offsets of each group box. "PARAM KNOBS" (15) covers none; offsets 15,
// 17-19 and 111-119 belong to no group.
const std::vector<std::vector<Range>> &groups()
{
    // Built on the first call. The index is the group number, so GroupCount must match the number
    // of rows and the empty row has to stay to keep the later groups in place.
    static const std::vector<std::vector<Range>> table = {
        {{0, 14}, {16, 16}}, // OSC 1-2
        {{20, 31}},          // FILTER ENVELOPE
        {{32, 41}},          // VCA ENVELOPE
        {{42, 46}},          // LFO 1
        {{47, 51}},          // LFO 2
        {{52, 56}},          // LFO 3
        {{57, 61}},          // LFO 4
        {{62, 70}},          // ENVELOPE 3
        {{71, 82}},          // MODULATION
        {{83, 92}},          // MOD CONTROLS
        {{93, 95}},          // UNISON
        {{96, 98}},          // PUSH BUTTON
        {{99, 100}},         // LAYER KEY MODE
        {{101, 106}},        // ARP  / SEQ
        {{107, 110}},        // SEQUENCE MOD
        {},                  // PARAM KNOBS
        {{120, 135}},        // SEQUENCER 1
        {{136, 151}},        // SEQUENCER 2
        {{152, 167}},        // SEQUENCER 3
        {{168, 183}},        // SEQUENCER 4
        {{184, 199}},        // PROGRAM NAME
    };
    return table;
}

} // namespace

QByteArray Set_Data(int bank, int slot, int base)
{
    using namespace Declaration_Module;
    if (slot < 0 || slot >= BankSlots)
        return {};
    if (base == 0 || base == Rodev_program::LayerSize) {
        if (bank < 0 || bank >= ProgramBanks)
            return {};
        const ProgramRef &program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
        if (!program)
            return {};
        // Padding with zeros or cutting makes the layer part exactly ImageSize bytes, so the name
        // that follows starts at a fixed position.
        return program->GetLayer(base).leftJustified(Rodev_program::ImageSize, '\0', true) + program->Name();
    }
    // A result below 0 means that the base is no voice.
    if (Rodev_Combo::voiceStart(base) >= 0) {
        const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(slot)];
        if (!combo)
            return {};
        return combo->GetVoice(base).leftJustified(Rodev_program::ImageSize, '\0', true) + combo->Name();
    }
    return {};
}

int parentBase(int bank, int index, int current)
{
    if (bank >= 0 && bank < Declaration_Module::ProgramBanks) {
        if (index == 0)
            return 0;
        if (index == 1)
            return Rodev_program::LayerSize;
        return current;
    }
    // Button 2 gives 0x200 + 0x200 = 0x400, the third voice.
    if (bank == ComboBank && index >= 0 && index <= 3)
        return 0x200 + 0x100 * index;
    return current;
}

std::vector<int> groupOffsets(int group)
{
    std::vector<int> offsets;
    if (group < 0 || group >= GroupCount)
        return offsets;
    // Group 0 gives 0 to 14 and then 16; group 15 has no ranges and gives nothing.
    for (const Range &range : groups()[static_cast<size_t>(group)]) {
        for (int i = range.first; i <= range.last; ++i)
            offsets.push_back(i);
    }
    return offsets;
}

QString rowNumber(int k)
{
    // Three digits are a minimum: 0 gives "001" and 999 gives "1000".
    return QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'));
}

} // namespace Genetics
