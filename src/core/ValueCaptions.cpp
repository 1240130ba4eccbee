/*
 * Turns a raw parameter value into the text shown for it. PARAM_LAB picks one caption function by
 * kind; most of those index a fixed table through listEntry, which turns a value outside the table
 * into the empty text, while a few compute their text or ask the catalogue for it. The code here
 * keeps no state of its own, so a caption depends on its two arguments and, for notes and some
 * knob destinations, on the catalogue's contents.
 */
#include "ValueCaptions.h"

#include "Catalogue.h"

#include <array>
#include <cstddef>

namespace {

// The upper bound comes from the array's own type, so the accepted range follows the table when
// its declared size changes.
template <std::size_t N>
QString listEntry(const std::array<const char *, N> &list, int value)
{
    // Tested while still signed: cast first, -1 would become a huge index.
    if (value < 0 || value >= static_cast<int>(N))
        return {};
    return QString::fromLatin1(list[static_cast<std::size_t>(value)]);
}

constexpr std::array<const char *, 4> OscillatorShapes{"OFF", "SAW", "TRI", "SAW/TRI"};

constexpr std::array<const char *, 4> GlideModes{"Fixed Rate", "Fixed Rate Auto", "Fixed Time", "Fixed Time Auto"};

// Added to a table index to get the value: 151 is index 0 (32 st), 159 is index 8 (1 st) and 166
// is index 15 (1/16 st).
constexpr int FirstLfoRate = 151;
constexpr std::array<const char *, 16> LfoRates{
    "32 st", "16 st", "8 st",   "6 st",   "4 st",   "3 st",   "2 st",   "1.5 st",
    "1 st",  "2/3 st", "1/2 st", "1/3 st", "1/4 st", "1/6 st", "1/8 st", "1/16 st",
};

constexpr std::array<const char *, 5> LfoShapes{"Triangle", "Reverse Sawtooth", "Sawtooth", "Pulse (square)", "Random"};

// The position in the table is the value, so inserting an entry in the middle would rename each
// destination after it. The last index is 47, which leaves 48 free for the slew captions.
constexpr std::array<const char *, 48> ModulationDestinations{
    "Off",           "Osc 1 Freq",   "Osc 2 Freq",   "Osc All Freq",     "Osc Mix",
    "Noise Level",   "Osc 1 Pulse Width", "Osc 2 Pulse Width", "Osc All PW", "Low Pass",
    "Resonance",     "Audio Mod",    "VCA Level",    "Output Pan",       "LFO 1 Freq",
    "LFO 2 Freq",    "LFO 3 Freq",   "LFO 4 Freq",   "LFO All Freq",     "LFO 1 Amt",
    "LFO 2 Amt",     "LFO 3 Amt",    "LFO 4 Amt",    "LFO All Amt",      "Env 1 Amt",
    "Env 2 Amt",     "Env 3 Amt",    "Env All Amounts", "Env 1 Attack",  "Env 2 Attack",
    "Env 3 Attack",  "Env All Attacks", "Env 1 Decay", "Env 2 Decay",    "Env 3 Decay",
    "Env All Decays", "Env 1 Release", "Env 2 Release", "Env 3 Release", "Env All Releases",
    "Mod 1 Amt",     "Mod 2 Amt",    "Mod 3 Amt",    "Mod 4 Amt",        "Feedback Vol",
    "Sub Osc 1",     "Sub Osc 2",    "Feedback Gain",
};

// The extra destination of sequences 2 and 4.
constexpr int SlewDestination = 48;

constexpr std::array<const char *, 23> ModulationSources{
    "Off",          "Sequence Track 1", "Sequence Track 2", "Sequence Track 3", "Sequence Track 4",
    "LFO 1",        "LFO 2",            "LFO 3",            "LFO 4",            "Filter Envelope",
    "Amp Envelope", "Envelope 3",       "Pitch Bend",       "Mod Wheel",        "Pressure",
    "MIDI Breath",  "MIDI Foot",        "MIDI Expression",  "Velocity",         "Note Number",
    "Noise",        "Env Follow",       "Peak Hold",
};

constexpr std::array<const char *, 13> ClockDivides{
    "Half Note", "Quarter Note", "8th Note", "8th N 1/2S", "8th N FS", "8th N T",  "16th N",
    "16th N 1/2S", "16th N S",   "16th N T", "32nd N",     "32nd N T", "64th N T",
};

constexpr int HighestBendRange = 12;

constexpr std::array<const char *, 6> SequencerTriggers{"Normal", "No Reset", "No Gate", "No G/R", "Key Step", "Feedback Vol"};

// The trailing spaces in two entries are part of the caption, so a comparison with these texts has
// to include them.
constexpr std::array<const char *, 6> UnisonAssignments{
    "Low Note ", "Low Note RT", "High Note ", "High Note RT", "Last Note Hit", "Last Note Hit RT",
};

constexpr std::array<const char *, 5> UnisonModes{"1 voice", "All voices", "All detune 1", "All detune 2", "All detune 3"};

// Five patterns repeated for one, two and three octaves: value 7 is 5 + 2, the third pattern of
// the second group, 2 Oct Up/Down.
constexpr std::array<const char *, 15> ArpeggiatorModes{
    "Up",           "Down",          "Up/Down",        "Assign",       "Random",
    "2 Oct Up",     "2 Oct Down",    "2 Oct Up/Down",  "2 Oct Assign", "2 Oct Random",
    "3 Oct Up",     "3 Oct Down",    "3 Oct Up/Down",  "3 Oct Assign", "3 Oct Random",
};

// Knob-assign destinations with a text of their own; the others are named by
// the parameter description of the layer offset.
struct OwnText
{
    int value;
    const char *text;
};
// Searched from front to back by value, so gaps are allowed and the order is free as long as no
// value occurs twice.
constexpr std::array<OwnText, 13> KnobAssignTexts{{
    {1, "OSC1 Fine Freq"},
    {4, "OSC1 Keyboard"},
    {7, "OSC2 Fine Freq"},
    {10, "OSC2 Keyboard"},
    {22, "Filter Kbd Amt"},
    {23, "Filter Audio Mod"},
    {24, "Filter Config"},
    {25, "Filter Env Amt"},
    {96, "PushItSw Note"},
    {97, "PushItSw Velocity"},
    {98, "PushItSw Mode"},
    {99, "Key Mode"},
    {100, "KeyMode Mode"},
}};
// Offsets 111-119 lie between the two captioned ranges and give the empty text, so here an empty
// caption does not prove that higher values have none.
constexpr int LastKnobParameter = 110;
constexpr int FirstKnobStep = 120;
constexpr int LastKnobOffset = 199;

constexpr std::array<const char *, 2> PushButtonModes{"NORMAL", "TOGGLE"};

constexpr std::array<const char *, 3> LayerKeyModes{"8 Voice", "Stack", "Split"};

constexpr int StepRest = 126;
constexpr int StepReset = 127;

// A note value v is named by note-name entry v + 24 (value 0 is "C0").
constexpr int NoteNameShift = 24;

} // namespace

namespace Module_ValCaps {

// Never gives the empty text, so a loop over this list needs its own upper bound. Values after the
// four shapes are pulse widths counted from 4: 4 gives PW 00, 13 gives PW 09 and 103 gives PW 99.
QString Par_Lab_2(int value)
{
    if (value >= 0 && value < static_cast<int>(OscillatorShapes.size()))
        return QString::fromLatin1(OscillatorShapes[static_cast<std::size_t>(value)]);
    const qint64 width = static_cast<qint64>(value) - 4; // no overflow at the integer limit
    // Only widths 0-9 are padded; a negative value keeps its sign, so -1 gives PW -5.
    return QStringLiteral("PW ") + (width >= 0 && width < 10 ? QStringLiteral("0") : QString())
           + QString::number(width);
}

QString Par_Lab_11(int value)
{
    return listEntry(GlideModes, value);
}

QString Par_Lab_37(int value)
{
    if (value < FirstLfoRate)
        return QString::number(value);
    return listEntry(LfoRates, value - FirstLfoRate);
}

QString Par_Lab_38(int value)
{
    return listEntry(LfoShapes, value);
}

QString Par_Lab_40(int value)
{
    return listEntry(ModulationDestinations, value);
}

QString Par_Lab_65(int value)
{
    return listEntry(ModulationSources, value);
}

QString Par_Lab_92(int value)
{
    return listEntry(ClockDivides, value);
}

QString Par_Lab_93(int value)
{
    if (value < 0 || value > HighestBendRange)
        return {};
    return QStringLiteral("Range   ") + QString::number(value);
}

QString Par_Lab_94(int value)
{
    return listEntry(SequencerTriggers, value);
}

QString Par_Lab_95(int value)
{
    return listEntry(UnisonAssignments, value);
}

QString Par_Lab_96(int value)
{
    return listEntry(UnisonModes, value);
}

QString Par_Lab_97(int value)
{
    return listEntry(ArpeggiatorModes, value);
}

QString Par_Lab_105(int value)
{
    // The own texts must be tried first: their values lie inside 0-110, so the range test below
    // would accept them too and return the catalogue's label.
    for (const OwnText &own : KnobAssignTexts)
        if (own.value == value)
            return QString::fromLatin1(own.text);
    if ((value >= 0 && value <= LastKnobParameter) || (value >= FirstKnobStep && value <= LastKnobOffset))
        return Declaration_Module::parameterLabel(value);
    return {};
}

QString Par_Lab_113(int value)
{
    return listEntry(PushButtonModes, value);
}

QString Par_Lab_119(int value)
{
    return listEntry(LayerKeyModes, value);
}

QString Par_Lab_120(int value)
{
    if (value == StepRest)
        return QStringLiteral("REST");
    if (value == StepReset)
        return QStringLiteral("RESET");
    return QString::number(value);
}

// Value 48 is caught before the shared table is asked, because that table ends at 47 and would
// give the empty text; 49 still does.
QString Par_Lab_401(int value)
{
    return value == SlewDestination ? QStringLiteral("Seq 1 Slew") : Par_Lab_40(value);
}

QString Par_Lab_402(int value)
{
    return value == SlewDestination ? QStringLiteral("Seq 3 Slew") : Par_Lab_40(value);
}

QString PARAM_LAB(int kind, int value)
{
    switch (kind) {
    case 2: return Par_Lab_2(value);
    case 11: return Par_Lab_11(value);
    case 37: return Par_Lab_37(value);
    case 38: return Par_Lab_38(value);
    case 40: return Par_Lab_40(value);
    case 65: return Par_Lab_65(value);
    case 77: return Par_Lab_40(value);
    case 78: return Par_Lab_401(value);
    case 79: return Par_Lab_40(value);
    case 80: return Par_Lab_402(value);
    case 92: return Par_Lab_92(value);
    case 93: return Par_Lab_93(value);
    case 94: return Par_Lab_94(value);
    case 95: return Par_Lab_95(value);
    case 96: return Par_Lab_96(value);
    case 97: return Par_Lab_97(value);
    case 105: return Par_Lab_105(value);
    // Valid values run from -24, which reads entry 0, up to the list's size less 25, which reads
    // its last entry.
    case 111:
        // Checked before the shift, so that no value can overflow it.
        if (value < -NoteNameShift
            || value >= static_cast<int>(Key_Piano_Module::KeyListCol.size()) - NoteNameShift)
            return {};
        return Key_Piano_Module::noteName(value + NoteNameShift);
    case 113: return Par_Lab_113(value);
    case 119: return Par_Lab_119(value);
    case 120: return Par_Lab_120(value);
    default: return QString::number(value);
    }
}

} // namespace Module_ValCaps
