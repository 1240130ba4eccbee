#include "ParameterRecord.h"

#include "Catalogue.h"
#include "GlobalParameterTable.h"
#include "ParameterMaps.h"
#include "RecordNames.h"
#include "Stores.h"
#include "ValueCaptions.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int LayerBBase = 200;
constexpr int CategoryOffset = 117;
constexpr int FirstStepOffset = 120;
constexpr int LastStepOffset = 183;
// Values are bytes: a caption list is searched this far.
constexpr int ValueLimit = 256;

// Note names as the knobs and menus show them: a synth note v is entry v + 24
// of the note names; the split point names the key number itself.
QString noteCaption(int value)
{
    return Key_Piano_Module::noteName(value + 24);
}

QString keyCaption(int value)
{
    return Key_Piano_Module::noteName(value);
}

QString categoryCaption(int value)
{
    if (value < 0 || value > 23)
        return {};
    return RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<std::size_t>(value)]);
}

// The caption list of each layer offset that has one.
struct Captioned
{
    int firstOffset;
    int lastOffset;
    ParameterRecord::CaptionList captions;
};

constexpr auto CaptionedOffsets = std::to_array<Captioned>({
    {0, 0, noteCaption},                      // OSC1 frequency
    {2, 2, Module_ValCaps::Par_Lab_2},        // shape / pulse width
    {6, 6, noteCaption},                      // OSC2 frequency
    {8, 8, Module_ValCaps::Par_Lab_2},
    {13, 13, Module_ValCaps::Par_Lab_11},     // glide mode
    {15, 15, Module_ValCaps::Par_Lab_93},     // pitch-bend range
    {42, 42, Module_ValCaps::Par_Lab_37},     // LFO 1 frequency, shape, destination
    {43, 43, Module_ValCaps::Par_Lab_38},
    {45, 45, Module_ValCaps::Par_Lab_40},
    {47, 47, Module_ValCaps::Par_Lab_37},     // LFO 2
    {48, 48, Module_ValCaps::Par_Lab_38},
    {50, 50, Module_ValCaps::Par_Lab_40},
    {52, 52, Module_ValCaps::Par_Lab_37},     // LFO 3
    {53, 53, Module_ValCaps::Par_Lab_38},
    {55, 55, Module_ValCaps::Par_Lab_40},
    {57, 57, Module_ValCaps::Par_Lab_37},     // LFO 4
    {58, 58, Module_ValCaps::Par_Lab_38},
    {60, 60, Module_ValCaps::Par_Lab_40},
    {62, 62, Module_ValCaps::Par_Lab_40},     // envelope 3 destination
    {71, 71, Module_ValCaps::Par_Lab_65},     // modulation 1-4: source, destination
    {73, 73, Module_ValCaps::Par_Lab_40},
    {74, 74, Module_ValCaps::Par_Lab_65},
    {76, 76, Module_ValCaps::Par_Lab_40},
    {77, 77, Module_ValCaps::Par_Lab_65},
    {79, 79, Module_ValCaps::Par_Lab_40},
    {80, 80, Module_ValCaps::Par_Lab_65},
    {82, 82, Module_ValCaps::Par_Lab_40},
    {84, 84, Module_ValCaps::Par_Lab_40},     // mod wheel, pressure, breath, velocity, foot destinations
    {86, 86, Module_ValCaps::Par_Lab_40},
    {88, 88, Module_ValCaps::Par_Lab_40},
    {90, 90, Module_ValCaps::Par_Lab_40},
    {92, 92, Module_ValCaps::Par_Lab_40},
    {93, 93, Module_ValCaps::Par_Lab_96},     // unison mode
    {94, 94, Module_ValCaps::Par_Lab_95},     // unison key assignment
    {96, 96, noteCaption},                    // play note
    {98, 98, Module_ValCaps::Par_Lab_113},    // push-button mode
    {99, 99, keyCaption},                     // split point
    {100, 100, Module_ValCaps::Par_Lab_119},  // layer key mode
    {102, 102, Module_ValCaps::Par_Lab_92},   // clock divide
    {103, 103, Module_ValCaps::Par_Lab_97},   // arpeggiator mode
    {105, 105, Module_ValCaps::Par_Lab_94},   // sequencer trigger
    {107, 107, Module_ValCaps::Par_Lab_40},   // sequence 1-4 destinations
    {108, 108, Module_ValCaps::Par_Lab_401},
    {109, 109, Module_ValCaps::Par_Lab_40},
    {110, 110, Module_ValCaps::Par_Lab_402},
    {111, 114, Module_ValCaps::Par_Lab_105},  // knob assignments
    {CategoryOffset, CategoryOffset, categoryCaption},
    {FirstStepOffset, LastStepOffset, Module_ValCaps::Par_Lab_120}, // sequencer steps
});

// The offsets each group heading covers, as genetics excludes them; offsets
// 15, 17-19 and 111-119 belong to none.
struct Grouped
{
    int firstOffset;
    int lastOffset;
    int group;
};

constexpr auto GroupedOffsets = std::to_array<Grouped>({
    {0, 14, 0},     // OSC 1-2
    {16, 16, 0},
    {20, 31, 1},    // FILTER ENVELOPE
    {32, 41, 2},    // VCA ENVELOPE
    {42, 46, 3},    // LFO 1
    {47, 51, 4},    // LFO 2
    {52, 56, 5},    // LFO 3
    {57, 61, 6},    // LFO 4
    {62, 70, 7},    // ENVELOPE 3
    {71, 82, 8},    // MODULATION
    {83, 92, 9},    // MOD CONTROLS
    {93, 95, 10},   // UNISON
    {96, 98, 11},   // PUSH BUTTON
    {99, 100, 12},  // LAYER KEY MODE
    {101, 106, 13}, // ARP  / SEQ
    {107, 110, 14}, // SEQUENCE MOD
    {120, 135, 16}, // SEQUENCER 1-4
    {136, 151, 17},
    {152, 167, 18},
    {168, 183, 19},
    {184, 199, 20}, // PROGRAM NAME
});

template <typename Run, std::size_t N>
const Run *runOf(const std::array<Run, N> &runs, int offset)
{
    const auto at = std::find_if(runs.begin(), runs.end(),
                                 [offset](const Run &run) { return offset >= run.firstOffset && offset <= run.lastOffset; });
    return at == runs.end() ? nullptr : &*at;
}

} // namespace

QString ParameterRecord::groupName() const
{
    if (group < 0 || group >= static_cast<int>(Declaration_Module::SndGroup.size()))
        return {};
    return Declaration_Module::SndGroup[static_cast<std::size_t>(group)];
}

QString ParameterRecord::caption(int value) const
{
    return captions ? captions(value) : QString::number(value);
}

int ParameterRecord::captionCount() const
{
    if (!captions)
        return 0;
    for (int value = ValueLimit - 1; value >= 0; --value) {
        if (!captions(value).isEmpty())
            return value + 1;
    }
    return 0;
}

namespace Parameters {

ParameterRecord ofLayer(int offset, int base)
{
    ParameterRecord record;
    record.offset = offset;
    if (offset < 0 || offset >= LayerOffsets || std::find(Bases.begin(), Bases.end(), base) == Bases.end())
        return record;
    record.name = Declaration_Module::parameterLabel(offset);
    if (!record.exists())
        return record;
    const auto limit = static_cast<std::size_t>(base == LayerBBase ? LayerBBase + offset : offset);
    record.minimum = Declaration_Module::sp_min[limit];
    record.maximum = Declaration_Module::sp_max[limit];
    if (const Grouped *run = runOf(GroupedOffsets, offset))
        record.group = run->group;
    if (const Captioned *run = runOf(CaptionedOffsets, offset))
        record.captions = run->captions;
    record.nrpn = MapModule::outgoingNrpn(base + offset);
    return record;
}

ParameterRecord ofGlobal(int index)
{
    ParameterRecord record;
    record.offset = index;
    record.name = PGlobals_Module::parameterName(index);
    if (!record.exists())
        return record;
    if (const auto range = PGlobals_Module::controlRange(index)) {
        record.minimum = range->min;
        record.maximum = range->max;
    }
    record.captions = PGlobals_Module::popUpCaptions(index);
    record.nrpn = PGlobals_Module::nrpnNumber(index);
    return record;
}

} // namespace Parameters
