/*
 * Answers questions about a global parameter from constant tables and switches, keeping no state,
 * so the functions can be called in any order. The index is the key throughout: it finds the name,
 * the control's range, the function that captions a pop-up's values, and the NRPN number to send.
 * The way back from a received number covers one contiguous block only, so it is not a full
 * inverse of the sending side. A pop-up's range and its caption list are written separately and
 * must be changed together.
 */
#include "GlobalParameterTable.h"

#include <array>
#include <cstddef>

namespace PGlobals_Module {

namespace {

struct Named
{
    int index;
    const char *name;
};

// The indexes have gaps, so each row carries its own and a lookup searches for it; the position in
// the array means nothing.
constexpr std::array<Named, 18> Names{{
    {0, "Master Transpose"},
    {1, "Master Fine Tune"},
    {2, "MIDI Channel"},
    {3, "Poly Chain"},
    {4, "MIDI Clock Select"},
    {5, "Local Control"},
    {6, "Parameter Send"},
    {7, "Parameter Receive"},
    {10, "MIDI Controller Send/Receive"},
    {11, "MIDI Sysex Send/Receive"},
    {16, "Audio Out"},
    {20, "Pot Mode"},
    {22, "MIDI Out Select"},
    {23, "Multi Mode"},
    {30, "Balance Voice 1"},
    {31, "Balance Voice 2"},
    {32, "Balance Voice 3"},
    {33, "Balance Voice 4"},
}};

// In these lists the position is the parameter's value, so reordering items changes what a value
// is called. Eight items here match the range 0-7 of index 3.
constexpr std::array<const char *, 8> PolyChainItems{"Off",    "Out 1",   "Out 4",   "Out 8",
                                                     "Out 12", "In End",  "InOut 4", "InOut 8"};
constexpr std::array<const char *, 4> ClockItems{"Internal", "Internal with send", "External", "External with send"};
constexpr std::array<const char *, 3> ParameterSendItems{"NRPN", "CC", "Off"};
constexpr std::array<const char *, 4> ParameterReceiveItems{"All", "NRPN only", "CC only", "Off"};
constexpr std::array<const char *, 4> AudioOutItems{"Stereo", "Mono", "Quad", "Q LR34"};
constexpr std::array<const char *, 3> PotModeItems{"Relative", "PassThru", "Jump"};
constexpr std::array<const char *, 2> MidiOutItems{"MIDI Out", "MIDI Thru"};

// Taking the list as a template argument gives each one its own plain function, which fits the
// CaptionList pointer.
template <const auto &Items>
QString itemCaption(int value)
{
    // Tested before the cast, which would turn a negative value into a huge position.
    if (value < 0 || value >= static_cast<int>(Items.size()))
        return {};
    return QString::fromLatin1(Items[static_cast<std::size_t>(value)]);
}

QString channelCaption(int value)
{
    if (value == 0)
        return QStringLiteral("All Channels");
    // 16 gives "Channel 16"; 17 and negative values fall through to the empty string.
    if (value > 0 && value < ChannelItems)
        return QStringLiteral("Channel ") + QString::number(value);
    return {};
}

} // namespace

QString parameterName(int index)
{
    for (const Named &entry : Names) {
        if (entry.index == index)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<ValueRange> controlRange(int index)
{
    switch (index) {
    case 0:
        return ValueRange{0, 24};
    case 1:
        return ValueRange{0, 100};
    case ChannelIndex:
        return ValueRange{0, ChannelItems - 1};
    case 3:
        return ValueRange{0, 7};
    case 4:
    case 7:
    case 16:
        return ValueRange{0, 3};
    case 6:
    case 20:
        return ValueRange{0, 2};
    case 22:
        return ValueRange{0, 1};
    case 5:
    case 10:
    case 11:
    case 23:
        return ValueRange{0, 1};
    case 30:
    case 31:
    case 32:
    case 33:
        return ValueRange{0, 28};
    default:
        return std::nullopt;
    }
}

CaptionList popUpCaptions(int index)
{
    switch (index) {
    case ChannelIndex:
        return channelCaption;
    case 3:
        return itemCaption<PolyChainItems>;
    case 4:
        return itemCaption<ClockItems>;
    case 6:
        return itemCaption<ParameterSendItems>;
    case 7:
        return itemCaption<ParameterReceiveItems>;
    case 16:
        return itemCaption<AudioOutItems>;
    case 20:
        return itemCaption<PotModeItems>;
    case 22:
        return itemCaption<MidiOutItems>;
    // Sliders and check boxes end here too, so test the pointer before calling it.
    default:
        return nullptr;
    }
}

int nrpnNumber(int index)
{
    switch (index) {
    case 30:
        return 403;
    case 31:
        return 408;
    case 32:
        return 409;
    case 33:
        return 410;
    default:
        // Index 2 gives 386. The index is not range-checked.
        return 384 + index;
    }
}

int indexOfReceivedNrpn(int number)
{
    if (number < FirstReceivedNrpn || number > LastReceivedNrpn)
        return -1;
    // 386 gives 2. The result may be an index without a control: 392 gives 8, which has neither
    // name nor range.
    return number - FirstReceivedNrpn;
}

} // namespace PGlobals_Module
