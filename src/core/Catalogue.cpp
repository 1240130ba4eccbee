#include "Catalogue.h"

#include "Stores.h"

#include <cstddef>

namespace Key_Piano_Module {
std::array<QString, 191> KeyListCol;
} // namespace Key_Piano_Module

namespace Declarations {
std::array<QString, 128> KeyListSeq;
} // namespace Declarations

namespace {

constexpr std::array<const char *, 12> NoteNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Highest entry of KeyListCol that holds a name.
constexpr int LastNamedNote = 155;

// The named MIDI controllers; every other one is "CC# " and its number.
struct NamedController
{
    int number;
    const char *name;
};
constexpr std::array<NamedController, 23> NamedControllers{{
    {0, "Bank Change"},
    {1, "Modulation Wh"},
    {2, "Breath Control"},
    {3, "Early DX7 Aft"},
    {4, "Foot Control"},
    {5, "PORTAMENTO Tm"},
    {6, "Data Slider"},
    {7, "Main Volume"},
    {8, "BALANCE"},
    {10, "Panpot"},
    {11, "Expression"},
    {32, "BankSelLSB"},
    {64, "Sustain Ped"},
    {65, "PORTAMENTO"},
    {66, "Sustenuto P"},
    {67, "Soft Pedal"},
    {69, "Hold 2"},
    {92, "Tremolo Depth"},
    {93, "Chorus Depth"},
    {94, "Celeste Depth"},
    {95, "Phase Depth"},
    {96, "Data Incr"},
    {97, "Data Decr"},
}};

constexpr std::array<const char *, 21> GroupHeadings{
    "OSC 1-2",        "FILTER ENVELOPE", "VCA ENVELOPE",   "LFO 1",       "LFO 2",
    "LFO 3",          "LFO 4",           "ENVELOPE 3",     "MODULATION",  "MOD CONTROLS",
    "UNISON",         "PUSH BUTTON",     "LAYER KEY MODE", "ARP  / SEQ",  "SEQUENCE MOD",
    "PARAM KNOBS",    "SEQUENCER 1",     "SEQUENCER 2",    "SEQUENCER 3", "SEQUENCER 4",
    "PROGRAM NAME",
};

// Descriptions of layer offsets 0-114.
constexpr std::array<const char *, 115> SynthParameterLabels{
    "OSC1 FREQ", // 0
    "OSC1 Fine Tune", // 1
    "OSC1 Shape", // 2
    "OSC1 Glide", // 3
    "OSC1 Kbd On/Off", // 4
    "Sub OSC 1", // 5
    "OSC2 FREQ", // 6
    "OSC2 Fine Tune", // 7
    "OSC2 Shape", // 8
    "OSC2 Glide", // 9
    "OSC2 Kbd On/Off", // 10
    "Sub OSC 2", // 11
    "Sync 2->1", // 12
    "Glide Mode", // 13
    "OSC Slop", // 14
    "P-Bend Range", // 15
    "OSC 1->2 Mix", // 16
    "Noise Level", // 17
    "Feedback Vol", // 18
    "Feedback Gain", // 19
    "Filter Frequency", // 20
    "Resonance", // 21
    "Filter Kbd Amount", // 22
    "Filter Audio Modul", // 23
    "Filter Poles", // 24
    "Filter Env Amount", // 25
    "Filter Vel Amount", // 26
    "Filter Env Delay", // 27
    "Filter Env Attack", // 28
    "Filter Env Decay", // 29
    "Filter Env Sustain", // 30
    "Filter Env Release", // 31
    "VCA Level", // 32
    "VCA Env Amount", // 33
    "VCA Vel Amount", // 34
    "VCA Env Delay", // 35
    "VCA Env Attack", // 36
    "VCA Env Decay", // 37
    "VCA Env Sustain", // 38
    "VCA Env Release", // 39
    "Pan Spread", // 40
    "Program Volume", // 41
    "LFO 1 Freq", // 42
    "LFO 1 Shape", // 43
    "LFO 1 Amount", // 44
    "LFO 1 Mod  Destin", // 45
    "LFO 1 Key Sync", // 46
    "LFO 2 Freq", // 47
    "LFO 2 Shape", // 48
    "LFO 2 Amount", // 49
    "LFO 2 Mod  Destin", // 50
    "LFO 2 Key Sync", // 51
    "LFO 3 Freq", // 52
    "LFO 3 Shape", // 53
    "LFO 3 Amount", // 54
    "LFO 3 Mod  Destin", // 55
    "LFO 3 Key Sync", // 56
    "LFO 4 Freq", // 57
    "LFO 4 Shape", // 58
    "LFO 4 Amount", // 59
    "LFO 4 Mod  Destin", // 60
    "LFO 4 Key Sync", // 61
    "Env 3 Mod Destin", // 62
    "Env 3 Amount", // 63
    "Env 3 Vel Amount", // 64
    "Env 3 Delay", // 65
    "Env 3 Attack", // 66
    "Env 3 Decay", // 67
    "Env 3 Sustain", // 68
    "Env 3 Release", // 69
    "Repeat Mode", // 70
    "Mod 1 Source", // 71
    "Mod 1 Amount", // 72
    "Mod 1 Destination", // 73
    "Mod 2 Source", // 74
    "Mod 2 Amount", // 75
    "Mod 2 Destination", // 76
    "Mod 3 Source", // 77
    "Mod 3 Amount", // 78
    "Mod 3 Destination", // 79
    "Mod 4 Source", // 80
    "Mod 4 Amount", // 81
    "Mod 4 Destination", // 82
    "Mod Wheel Amount", // 83
    "Mod Wheel  Destin", // 84
    "Pressure Amount", // 85
    "Pressure  Destin", // 86
    "Breath Amount", // 87
    "Breath  Destin", // 88
    "Velocity Amount", // 89
    "Velocity Destin", // 90
    "Foot Cntr Amount", // 91
    "Foot Cntr Destin", // 92
    "Unison Mode", // 93
    "Unison Assign", // 94
    "Unison On/Off", // 95
    "Play Note", // 96
    "Play Velocity", // 97
    "Play Mode", // 98
    "Split Point", // 99
    "A-B Mode", // 100
    "BMP Tempo", // 101
    "Clock Divide", // 102
    "Arp Mode", // 103
    "Arp On/Off", // 104
    "Sequencer Trigger", // 105
    "Sequencer On/Off", // 106
    "Sequence 1 Destin", // 107
    "Sequence 2 Destin", // 108
    "Sequence 3 Destin", // 109
    "Sequence 4 Destin", // 110
    "Knob 1", // 111
    "Knob 2", // 112
    "Knob 3", // 113
    "Knob 4", // 114
};

constexpr int CategoryOffset = 117;
constexpr int FirstStepOffset = 120;
constexpr int FirstNameOffset = 184;
constexpr int LastLayerOffset = 199;
constexpr int LayerSize = 200;

// Lowest and highest value of a run of layer offsets.
struct Limits
{
    int firstOffset;
    int lastOffset;
    int lowest;
    int highest;
};

// In offset order; every offset 0-199 is covered exactly once.
constexpr auto LayerLimits = std::to_array<Limits>({
    {0, 0, 0, 120},      // OSC1 frequency
    {1, 1, 0, 100},      // fine tune
    {2, 2, 0, 103},      // shape / pulse width
    {3, 3, 0, 127},      // glide
    {4, 4, 0, 1},        // keyboard on/off
    {5, 5, 0, 127},      // sub oscillator
    {6, 6, 0, 120},      // OSC2: the same six
    {7, 7, 0, 100},
    {8, 8, 0, 103},
    {9, 9, 0, 127},
    {10, 10, 0, 1},
    {11, 11, 0, 127},
    {12, 12, 0, 1},      // sync
    {13, 13, 0, 3},      // glide mode
    {14, 14, 0, 5},      // oscillator slop
    {15, 15, 0, 12},     // pitch-bend range
    {16, 19, 0, 127},    // mix, noise, feedback volume and gain
    {20, 20, 0, 164},    // filter frequency
    {21, 23, 0, 127},    // resonance, keyboard amount, audio modulation
    {24, 24, 0, 1},      // filter poles
    {25, 25, 0, 254},    // filter envelope amount
    {26, 41, 0, 127},    // filter velocity and envelope, VCA, pan spread, volume
    {42, 42, 0, 166},    // LFO 1: frequency, shape, amount, destination, key sync
    {43, 43, 0, 4},
    {44, 44, 0, 127},
    {45, 45, 0, 47},
    {46, 46, 0, 1},
    {47, 47, 0, 166},    // LFO 2
    {48, 48, 0, 4},
    {49, 49, 0, 127},
    {50, 50, 0, 47},
    {51, 51, 0, 1},
    {52, 52, 0, 166},    // LFO 3
    {53, 53, 0, 4},
    {54, 54, 0, 127},
    {55, 55, 0, 47},
    {56, 56, 0, 1},
    {57, 57, 0, 166},    // LFO 4
    {58, 58, 0, 4},
    {59, 59, 0, 127},
    {60, 60, 0, 47},
    {61, 61, 0, 1},
    {62, 62, 0, 47},     // envelope 3 destination
    {63, 63, 0, 254},    // envelope 3 amount
    {64, 69, 0, 127},    // envelope 3 velocity amount and envelope
    {70, 70, 0, 1},      // repeat mode
    {71, 71, 0, 22},     // modulation 1: source, amount, destination
    {72, 72, 0, 254},
    {73, 73, 0, 47},
    {74, 74, 0, 22},     // modulation 2
    {75, 75, 0, 254},
    {76, 76, 0, 47},
    {77, 77, 0, 22},     // modulation 3
    {78, 78, 0, 254},
    {79, 79, 0, 47},
    {80, 80, 0, 22},     // modulation 4
    {81, 81, 0, 254},
    {82, 82, 0, 47},
    {83, 83, 0, 254},    // mod wheel: amount, destination
    {84, 84, 0, 47},
    {85, 85, 0, 254},    // pressure
    {86, 86, 0, 47},
    {87, 87, 0, 254},    // breath
    {88, 88, 0, 47},
    {89, 89, 0, 254},    // velocity
    {90, 90, 0, 47},
    {91, 91, 0, 254},    // foot
    {92, 92, 0, 47},
    // 93-114: the range on which the editor control and its caption list agree.
    {93, 93, 0, 4},      // unison mode: "1 voice" .. "All detune 3"
    {94, 94, 0, 5},      // unison key assignment: "Low Note " .. "Last Note Hit RT"
    {95, 95, 0, 1},      // unison on/off (switch)
    {96, 96, 0, 127},    // play note (note names)
    {97, 97, 0, 127},    // play velocity
    {98, 98, 0, 1},      // push-button mode: "NORMAL", "TOGGLE"
    {99, 99, 0, 120},    // split point: up to the keyboard picker's highest key
    {100, 100, 0, 2},    // layer key mode: "8 Voice", "Stack", "Split"
    {101, 101, 30, 250}, // tempo
    {102, 102, 0, 12},   // clock divide: "Half Note" .. "64th N T"
    {103, 103, 0, 14},   // arpeggiator mode: "Up" .. "3 Oct Random"
    {104, 104, 0, 1},    // arpeggiator on/off (switch)
    {105, 105, 0, 5},    // sequencer trigger: "Normal" .. "Feedback Vol"
    {106, 106, 0, 1},    // sequencer on/off (switch)
    {107, 107, 0, 47},   // sequence 1 destination
    {108, 108, 0, 48},   // sequence 2 destination, with 48 "Seq 1 Slew"
    {109, 109, 0, 47},   // sequence 3 destination
    {110, 110, 0, 48},   // sequence 4 destination, with 48 "Seq 3 Slew"
    {111, 114, 0, 199},  // knob assignments: the layer offsets the knob-assign list names
    {115, 116, 0, 0},    // no parameter
    {117, 117, 0, 23},   // category: the 24 category names
    {118, 119, 0, 0},    // no parameter
    {120, 135, 0, 127},  // sequencer track 1 steps (127 the rest)
    {136, 183, 0, 126},  // sequencer tracks 2-4 steps
    {184, 199, 32, 127}, // name characters
});

constexpr bool coversEveryOffsetOnce()
{
    int next = 0;
    for (const Limits &run : LayerLimits) {
        if (run.firstOffset != next || run.lastOffset < run.firstOffset)
            return false;
        next = run.lastOffset + 1;
    }
    return next == LayerSize;
}
static_assert(coversEveryOffsetOnce());

QString twoDigits(int n)
{
    return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString describeOffset(int offset)
{
    if (offset >= 0 && offset < static_cast<int>(SynthParameterLabels.size()))
        return QString::fromLatin1(SynthParameterLabels[static_cast<std::size_t>(offset)]);
    if (offset == CategoryOffset)
        return QStringLiteral("Category");
    if (offset >= FirstStepOffset && offset < FirstNameOffset) {
        const int step = offset - FirstStepOffset;
        return QStringLiteral("Seq %1 Step %2").arg(step / 16 + 1).arg(step % 16 + 1);
    }
    if (offset >= FirstNameOffset && offset <= LastLayerOffset)
        return QStringLiteral("Name Character %1").arg(offset - FirstNameOffset + 1);
    return {};
}

template <std::size_t N>
QString tableEntry(const std::array<QString, N> &table, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    return table[static_cast<std::size_t>(index)];
}

} // namespace

namespace Key_Piano_Module {

QString noteName(int index)
{
    return tableEntry(KeyListCol, index);
}

} // namespace Key_Piano_Module

namespace Declaration_Module {

QString controllerName(int number)
{
    return tableEntry(CCCol, number);
}

QString parameterLabel(int offset)
{
    return tableEntry(SndLab, offset);
}

} // namespace Declaration_Module

namespace Declarations {

QString seqStepName(int value)
{
    return tableEntry(KeyListSeq, value);
}

void LoadLabels()
{
    LoadCCLabels();
    for (int i = 0; i < static_cast<int>(KeyListSeq.size()); ++i) {
        const int semitone = i / 2;
        QString name = QString::fromLatin1(NoteNames[static_cast<std::size_t>(semitone % 12)])
                       + QString::number(semitone / 12);
        if (i % 2 == 1)
            name += QLatin1Char('+');
        KeyListSeq[static_cast<std::size_t>(i)] = name;
    }
    for (int n = 0; n < static_cast<int>(Key_Piano_Module::KeyListCol.size()); ++n) {
        Key_Piano_Module::KeyListCol[static_cast<std::size_t>(n)] =
            n <= LastNamedNote ? QString::fromLatin1(NoteNames[static_cast<std::size_t>(n % 12)])
                                     + QString::number(n / 12 - 2)
                               : QString();
    }
    LoadDescriptions();
}

void LoadCCLabels()
{
    using Declaration_Module::CCCol;
    for (int n = 0; n < static_cast<int>(CCCol.size()); ++n)
        CCCol[static_cast<std::size_t>(n)] = QStringLiteral("CC# ") + twoDigits(n);
    for (const NamedController &c : NamedControllers)
        CCCol[static_cast<std::size_t>(c.number)] = QString::fromLatin1(c.name);
}

void LoadDescriptions()
{
    using namespace Declaration_Module;
    for (std::size_t i = 0; i < SndGroup.size(); ++i)
        SndGroup[i] = QString::fromLatin1(GroupHeadings[i]);
    for (int i = 0; i < static_cast<int>(SndLab.size()); ++i)
        SndLab[static_cast<std::size_t>(i)] = describeOffset(i);
    LoadMinsMaxs();
}

void LoadMinsMaxs()
{
    using namespace Declaration_Module;
    for (const Limits &run : LayerLimits) {
        for (int o = run.firstOffset; o <= run.lastOffset; ++o) {
            sp_min[static_cast<std::size_t>(o)] = run.lowest;
            sp_max[static_cast<std::size_t>(o)] = run.highest;
        }
    }
    // Layer B repeats layer A.
    for (int o = 0; o < LayerSize; ++o) {
        sp_min[static_cast<std::size_t>(o + LayerSize)] = sp_min[static_cast<std::size_t>(o)];
        sp_max[static_cast<std::size_t>(o + LayerSize)] = sp_max[static_cast<std::size_t>(o)];
    }
}

} // namespace Declarations
