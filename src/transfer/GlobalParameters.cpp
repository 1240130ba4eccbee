/*
 * Keeps one array of raw parameter values in step with the synth, the settings window and the part
 * channels. Input comes as a whole dump through Main_Dump or as a single value through
 * MAIN_Parameter, and both drop a value outside its control's range before storing it. GONOT
 * decides the direction in MAIN_Parameter: set, the value is shown; clear, it is sent. The window
 * is reached only through registered views, so this code holds no pointer to it. installDumpReader
 * connects Main_Dump to the incoming dumps.
 */
#include "transfer/GlobalParameters.h"

#include "core/ReceivedBytes.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/DumpRequests.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/KeyPianoState.h"
#include "transfer/GlobalsViews.h"


namespace Declaration_Module {
int Win_Main = 0;
} // namespace Declaration_Module

namespace PGlobals_Module {

std::array<int, ParameterCount> MAIN_PAR{};
bool DumpReceived = false;
bool ChannelReceived = false;

namespace {

// Where each dump value is stored; -1: not stored.
constexpr std::array<int, DumpValues> DumpToIndex = {
    0, 1, 2, 4, 6, 7, 10, 11, 22, 3, 23, 5, 16, 20, -1, 30, 31, 32, 33, -1, -1, -1, -1, -1, -1,
};

constexpr int Parts = 4;

bool validIndex(int index)
{
    return index >= 0 && index < ParameterCount;
}

bool inControlRange(int index, int value)
{
    const std::optional<ValueRange> range = controlRange(index);
    // An index without a control range accepts any value, which from a dump means 0 to 255.
    return !range || (value >= range->min && value <= range->max);
}

template <typename Call>
void onWindow(Call &&call)
{
    Views::notify<GlobalSettingsView>(call);
}

// The channel item on the window's pop-up and, once the MIDI Setup window
// exists, on its channel pop-up.
void showChannel(int item, bool onWindow_)
{
    if (onWindow_)
        onWindow([&](GlobalSettingsView &w) { w.selectItem(ChannelIndex, item); });
    if (MIDI_Module::Win_MIDI_IO == 1)
        Views::notify<MidiSetupChannelView>([&](MidiSetupChannelView &v) { v.selectGlobalChannel(item); });
}

int readoutOffset(int index)
{
    switch (index) {
    case 0:
        return 12;
    case 1:
        return 50;
    default:
        return 14; // balances 30-33
    }
}

// Sets slider and readout together, because the window's own handler returns early under GONOT and
// would leave the old number standing. Raw 10 at index 30 moves the slider to 10 and shows -4.
void showSlider(int index, int value)
{
    onWindow([&](GlobalSettingsView &w) {
        w.setSlider(index, value);
        w.setReadout(index, value - readoutOffset(index));
    });
}

bool isSlider(int index)
{
    return index == 0 || index == 1 || (index >= 30 && index <= 33);
}

bool isPopUp(int index)
{
    switch (index) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 16:
    case 20:
    case 22:
        return true;
    default:
        return false;
    }
}

bool isCheckBox(int index)
{
    return index == 5 || index == 10 || index == 11 || index == 23;
}

// Adapter that lets the sysex dispatch reach the free function Main_Dump through the
// GlobalDumpHandler interface.
struct DumpReader : GlobalDumpHandler
{
    void Main_Dump(const QByteArray &message) override { PGlobals_Module::Main_Dump(message); }
};

} // namespace

void initialize()
{
    MAIN_PAR = {};
    DumpReceived = false;
    ChannelReceived = false;
    Declaration_Module::Win_Main = 0;
}

int dumpValueIndex(int k)
{
    if (k < 0 || k >= DumpValues)
        return -1;
    // The table goes by position in the dump, not by parameter: value 3 is stored at index 4,
    // value 9 at index 3.
    return DumpToIndex[static_cast<size_t>(k)];
}

void partChannelsFrom(int channelValue)
{
    if (channelValue < 0 || channelValue >= ChannelItems)
        return;
    auto &channels = Key_Piano_Module::MIDI_CH;
    // Values 0 and 1 both put part 0 on 0. A value of 5 gives the parts 4, 5, 6 and 7; a value of
    // 16 gives part 0 15 and leaves the other three alone.
    channels[0] = channelValue == 0 ? 0 : channelValue - 1;
    // 12 is the highest start that fits: 12 + 3 = 15, the last MIDI channel counted from 0.
    if (channels[0] < 13) {
        for (int part = 1; part < Parts; ++part)
            channels[static_cast<size_t>(part)] = channels[0] + part;
    }
}

void Main_Dump(const QByteArray &message)
{
    const ReceivedBytes in(message);
    // The exact length keeps the reads below inside the message: value 24 uses bytes 52 and 53,
    // and byte 54 is the final F7.
    if (in.length() != GlobalDumpLength || !in.startsWith({0xF0, 0x01, 0x26, 0x0F}) || in.last() != 0xF7)
        return;
    // Keeps GONOT set to the end of the function: Display_Main needs it, and it stops the
    // controls' handlers from sending the values back to the synth.
    const Declarations::ShowingGuard showing;
    constexpr int DataStart = 4;
    bool channelTaken = false;
    for (int k = 0; k < DumpValues; ++k) {
        const int index = dumpValueIndex(k);
        if (index < 0)
            continue;
        // Data bytes 04 01 give 4 + 16 * 1 = 20.
        const int value = (in.at(DataStart + 2 * k) & 0x0F) + 16 * (in.at(DataStart + 2 * k + 1) & 0x0F);
        if (!inControlRange(index, value))
            continue;
        MAIN_PAR[static_cast<size_t>(index)] = value;
        channelTaken = channelTaken || index == ChannelIndex;
    }
    DumpReceived = true;
    // Once set it stays set: a later dump whose channel is out of range does not undo a channel
    // received before.
    ChannelReceived = ChannelReceived || channelTaken;
    if (channelTaken) {
        partChannelsFrom(MAIN_PAR[ChannelIndex]);
        // Not left to Display_Main alone, which does nothing while the settings window is closed;
        // the MIDI Setup pop-up has to follow then too.
        showChannel(MAIN_PAR[ChannelIndex], Declaration_Module::Win_Main > 0);
    }
    Display_Main();
}

void Display_Main()
{
    if (!Declarations::GONOT || Declaration_Module::Win_Main == 0)
        return;
    auto value = [](int index) { return MAIN_PAR[static_cast<size_t>(index)]; };
    onWindow([](GlobalSettingsView &w) { w.showReceived(DumpReceived); });
    showSlider(0, value(0));
    showSlider(1, value(1));
    if (ChannelReceived) {
        partChannelsFrom(value(ChannelIndex));
        showChannel(value(ChannelIndex), true);
    } else {
        // Not the synth's channel: the parts keep theirs, and MIDI Setup too.
        onWindow([&](GlobalSettingsView &w) { w.selectItem(ChannelIndex, value(ChannelIndex)); });
    }
    for (int index : {4, 6, 7, 22, 3, 16, 20})
        onWindow([&](GlobalSettingsView &w) { w.selectItem(index, value(index)); });
    // Only a stored 1 counts as on; any other value clears the tick.
    for (int index : {10, 11, 23, 5})
        onWindow([&](GlobalSettingsView &w) { w.setTicked(index, value(index) == 1); });
    for (int index = 30; index <= 33; ++index)
        showSlider(index, value(index));
}

void MAIN_Parameter(int index, int value)
{
    if (!validIndex(index) || !inControlRange(index, value))
        return;
    // Stored before the direction is looked at, so a value received while the window is closed is
    // kept and appears when the window next opens.
    MAIN_PAR[static_cast<size_t>(index)] = value;
    if (Declarations::GONOT) {
        // Received from the synth.
        ChannelReceived = ChannelReceived || index == ChannelIndex;
        if (Declaration_Module::Win_Main < 1)
            return;
        if (isSlider(index)) {
            showSlider(index, value);
        } else if (index == ChannelIndex) {
            partChannelsFrom(value);
            showChannel(value, true);
        } else if (isPopUp(index)) {
            onWindow([&](GlobalSettingsView &w) { w.selectItem(index, value); });
        } else if (isCheckBox(index)) {
            onWindow([&](GlobalSettingsView &w) { w.setTicked(index, value == 1); });
        }
        return;
    }
    // This is the user's own change, which the window already shows, so only the sending is left.
    MIDI_Module::Send_NRPN(nrpnNumber(index), value);
}

void SetMidiChan(int listIndex)
{
    if (listIndex < 0 || listIndex >= ChannelItems)
        return;
    // Taken before partChannelsFrom overwrites the part channels, since the first four messages
    // have to go out on the old channel.
    const int oldStatus = 0xB0 + MIDI_Module::currentPartChannel();
    partChannelsFrom(listIndex);
    const int number = nrpnNumber(ChannelIndex);
    MIDI_Module::Send_CC(true, oldStatus, 99, number / 128);
    MIDI_Module::Send_CC(true, oldStatus, 98, number % 128);
    // Controllers 6 and 38 carry the high and low seven bits of the value; positions end at 16, so
    // the high part is 0.
    MIDI_Module::Send_CC(true, oldStatus, 6, 0);
    MIDI_Module::Send_CC(true, oldStatus, 38, listIndex);
    for (int channel = 0; channel < 16; ++channel) {
        MIDI_Module::Send_CC(true, 0xB0 + channel, 6, 0);
        MIDI_Module::Send_CC(true, 0xB0 + channel, 38, listIndex);
    }
}

void requestGlobals()
{
    ZAD_MIDI_Module::Dump_Reqest(0x0E, 0, 0);
}

void installDumpReader()
{
    // Both are static because the registration goes on referring to the reader after this function
    // returns; the reader is constructed first and so destroyed last.
    static DumpReader reader;
    static Views::Registration<GlobalDumpHandler> registration;
    registration.reset(&reader);
}

} // namespace PGlobals_Module
