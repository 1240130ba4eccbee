// The synth's global parameters: the dump, the display, the NRPNs sent and
// the part channels, on the fake MIDI backend.
#include "core/ShowingGuard.h"
#include "midi/SysexDispatch.h"
#include "support/MidiViewFakes.h"
#include "transfer/GlobalParameters.h"
#include "transfer/TransferFakes.h"
#include "support/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace PGlobals_Module;
using Key_Piano_Module::MIDI_CH;
using TestMidi::hex;

namespace {

// A global dump carrying the values (dump value k at k), two nibbles each.
QByteArray dumpOf(const std::map<int, int> &values)
{
    QByteArray m = hex("F0 01 26 0F");
    for (int k = 0; k < DumpValues; ++k) {
        const auto found = values.find(k);
        const int v = found == values.end() ? 0 : found->second;
        m.append(static_cast<char>(v & 0x0F));
        m.append(static_cast<char>((v >> 4) & 0x0F));
    }
    m.append('\xF7');
    return m;
}

std::array<int, 4> partChannels()
{
    return {MIDI_CH[0], MIDI_CH[1], MIDI_CH[2], MIDI_CH[3]};
}

QList<QByteArray> nrpn(int channel, int number, int value)
{
    const char status = static_cast<char>(0xB0 + channel);
    auto cc = [&](int c, int v) { return QByteArray{1, status} + static_cast<char>(c) + static_cast<char>(v); };
    return {cc(99, number / 128), cc(98, number % 128), cc(6, value / 128), cc(38, value % 128)};
}

} // namespace

class GlobalParameters : public TestMidi::MidiFixture
{
protected:
    TestTransfer::FakeGlobalSettings window;
    TestTransfer::FakeMidiSetupChannel midiSetup;
    std::optional<TestMidi::Registration<GlobalSettingsView>> rw;
    std::optional<TestMidi::Registration<MidiSetupChannelView>> rm;

    void SetUp() override
    {
        MidiFixture::SetUp();
        PGlobals_Module::initialize();
        rw.emplace(&window);
        rm.emplace(&midiSetup);
    }
    void TearDown() override
    {
        PGlobals_Module::initialize();
        MidiFixture::TearDown();
    }
    void openWindow() { Declaration_Module::Win_Main = 1; }
    // As the sysex dispatch and the received-NRPN drain call in.
    static void received(const std::function<void()> &call)
    {
        const Declarations::ShowingGuard showing;
        call();
    }
};

TEST_F(GlobalParameters, EveryDumpValueGoesToItsIndex)
{
    const std::array<int, DumpValues> expected = {0, 1, 2, 4, 6, 7, 10, 11, 22, 3, 23, 5, 16,
                                                  20, -1, 30, 31, 32, 33, -1, -1, -1, -1, -1, -1};
    for (int k = 0; k < DumpValues; ++k)
        EXPECT_EQ(dumpValueIndex(k), expected[static_cast<size_t>(k)]) << "dump value " << k;
    EXPECT_EQ(dumpValueIndex(-1), -1);
    EXPECT_EQ(dumpValueIndex(25), -1);

    // Each mapped value lands at its index and nowhere else (1 fits every control).
    for (int k = 0; k < DumpValues; ++k) {
        SCOPED_TRACE(k);
        PGlobals_Module::initialize();
        received([&] { Main_Dump(dumpOf({{k, 1}})); });
        for (int index = 0; index < ParameterCount; ++index)
            EXPECT_EQ(MAIN_PAR[static_cast<size_t>(index)], index == expected[static_cast<size_t>(k)] ? 1 : 0);
    }
}

TEST_F(GlobalParameters, PartChannelsFollowTheGlobalChannel)
{
    struct Case
    {
        int channel;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3}},  {1, {0, 1, 2, 3}},  {5, {4, 5, 6, 7}},   {13, {12, 13, 14, 15}},
        // Part 0 on channel 14-16: parts 1-3 keep their channels.
        {14, {13, 9, 9, 9}}, {15, {14, 9, 9, 9}}, {16, {15, 9, 9, 9}},
        // Not a channel value: nothing changes.
        {17, {9, 9, 9, 9}},  {-1, {9, 9, 9, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        MIDI_CH = {};
        MIDI_CH[0] = MIDI_CH[1] = MIDI_CH[2] = MIDI_CH[3] = 9;
        partChannelsFrom(c.channel);
        EXPECT_EQ(partChannels(), c.expected);
    }
}

TEST_F(GlobalParameters, ADumpIsStoredShownAndSendsNothing)
{
    openWindow();
    MIDI_Module::Win_MIDI_IO = 1;
    QByteArray dump = dumpOf({{9, 6}, {3, 2}, {14, 9}, {15, 0}, {18, 28}});
    // Data bytes 0C 00 02 03 05 00: transpose 12, fine tune 50, channel 5.
    dump.replace(4, 6, hex("0C 00 02 03 05 00"));
    received([&] { Main_Dump(dump); });

    EXPECT_EQ(MAIN_PAR[0], 12);
    EXPECT_EQ(MAIN_PAR[1], 50);
    EXPECT_EQ(MAIN_PAR[2], 5);
    EXPECT_EQ(MAIN_PAR[3], 6); // dump value 9: poly chain
    EXPECT_EQ(MAIN_PAR[4], 2); // dump value 3: clock select
    EXPECT_EQ(MAIN_PAR[33], 28);
    EXPECT_EQ(partChannels(), (std::array<int, 4>{4, 5, 6, 7}));
    EXPECT_EQ(window.readouts[0], 0);
    EXPECT_EQ(window.readouts[1], 0);
    EXPECT_EQ(window.readouts[30], -14);
    EXPECT_EQ(window.readouts[33], 14);
    EXPECT_EQ(window.items[2], 5);
    EXPECT_EQ(window.items[3], 6);
    EXPECT_EQ(window.ticks[23], false);
    EXPECT_FALSE(midiSetup.items.empty());
    EXPECT_EQ(midiSetup.items.back(), 5);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(GlobalParameters, OnlyAWholeDumpIsRead)
{
    const QByteArray good = dumpOf({{0, 7}});
    QByteArray foreign = good;
    foreign[1] = 0x41;
    QByteArray otherCommand = good;
    otherCommand[3] = 0x0E;
    QByteArray unterminated = good;
    unterminated[54] = 0x00;
    for (const QByteArray &m : {good.left(54), QByteArray(good).insert(10, '\0'), foreign, otherCommand,
                                unterminated, good.left(10) + '\xF7', QByteArray()}) {
        received([&] { Main_Dump(m); });
        EXPECT_EQ(MAIN_PAR, (std::array<int, ParameterCount>{})) << m.toHex(' ').toStdString();
    }
    received([&] { Main_Dump(good); });
    EXPECT_EQ(MAIN_PAR[0], 7);
}

TEST_F(GlobalParameters, NibblesAreMaskedAndValuesOutOfRangeAreIgnored)
{
    openWindow();
    // Upper bits of the data bytes are masked: 7C 70 is 12.
    QByteArray masked = dumpOf({{1, 60}, {2, 4}, {9, 5}, {15, 10}});
    masked[4] = 0x7C;
    masked[5] = 0x70;
    received([&] { Main_Dump(masked); });
    EXPECT_EQ(MAIN_PAR[0], 12);
    ASSERT_EQ(partChannels(), (std::array<int, 4>{3, 4, 5, 6}));
    const std::array<int, ParameterCount> held = MAIN_PAR;

    // Transpose 25, fine tune 101, channel 17, poly chain 8, balance 29, multi mode 2:
    // each beyond its control, each ignored, and the values held stay.
    window = {};
    received([&] { Main_Dump(dumpOf({{0, 25}, {1, 101}, {2, 17}, {9, 8}, {15, 29}, {10, 2}})); });
    EXPECT_EQ(MAIN_PAR[0], 12);
    EXPECT_EQ(MAIN_PAR[1], held[1]);
    EXPECT_EQ(MAIN_PAR[2], held[2]);
    EXPECT_EQ(MAIN_PAR[3], held[3]);
    EXPECT_EQ(MAIN_PAR[30], held[30]);
    EXPECT_EQ(MAIN_PAR[23], 0);
    EXPECT_EQ(partChannels(), (std::array<int, 4>{3, 4, 5, 6}));
    // What the window shows is what is held, never the value out of range.
    EXPECT_EQ(window.sliders[0], 12);
    EXPECT_EQ(window.items[2], 4);
    EXPECT_EQ(window.items[3], 5);
    EXPECT_EQ(window.sliders[30], 10);
}

TEST_F(GlobalParameters, WithTheWindowClosedADumpIsOnlyStored)
{
    received([&] { Main_Dump(dumpOf({{0, 3}, {2, 2}})); });
    EXPECT_EQ(MAIN_PAR[0], 3);
    // The channel still sets the part channels; the MIDI Setup pop-up is set only once that window exists.
    EXPECT_EQ(partChannels(), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(window.calls, 0);
    EXPECT_TRUE(midiSetup.items.empty());
    // Display_Main shows nothing without GONOT, or with the window closed.
    openWindow();
    Display_Main();
    EXPECT_EQ(window.calls, 0);
}

TEST_F(GlobalParameters, UntilTheSynthsChannelArrivesShowingTheValuesChangesNoChannel)
{
    MIDI_CH = {6, 7, 8, 9};
    openWindow();
    MIDI_Module::Win_MIDI_IO = 1;
    received([] { Display_Main(); });
    EXPECT_EQ(partChannels(), (std::array<int, 4>{6, 7, 8, 9}));
    EXPECT_EQ(window.received, std::vector<bool>{false});
    EXPECT_EQ(window.items[2], 0); // shown, with the notice beside it
    EXPECT_TRUE(midiSetup.items.empty());
    EXPECT_TRUE(toSynth().isEmpty());

    // A dump without a channel that can be taken: received, the channel still unknown.
    received([] { Main_Dump(dumpOf({{0, 13}, {2, 40}})); });
    EXPECT_EQ(window.received.back(), true);
    EXPECT_EQ(partChannels(), (std::array<int, 4>{6, 7, 8, 9}));
    // The synth's channel as its NRPN, with the window closed: it counts from now on.
    Declaration_Module::Win_Main = 0;
    received([] { MAIN_Parameter(ChannelIndex, 3); });
    openWindow();
    received([] { Display_Main(); });
    EXPECT_EQ(partChannels(), (std::array<int, 4>{2, 3, 4, 5}));
    EXPECT_EQ(midiSetup.items.back(), 3);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(GlobalParameters, AChangeIsSentAsItsNrpn)
{
    struct Case
    {
        int index, value, number;
    };
    const Case cases[] = {{0, 13, 384}, {31, 20, 408}, {30, 5, 403}, {32, 1, 409}, {33, 28, 410},
                          {23, 1, 407}, {16, 3, 400},  {11, 0, 395}, {5, 0, 389}};
    Key_Piano_Module::MIDI_CH[0] = 2;
    openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        world->clearSent();
        MAIN_Parameter(c.index, c.value);
        EXPECT_EQ(toSynth(), nrpn(2, c.number, c.value));
        EXPECT_EQ(MAIN_PAR[static_cast<size_t>(c.index)], c.value);
    }
    // Sending changes neither the window nor the part channels.
    EXPECT_EQ(window.calls, 0);
    EXPECT_EQ(MIDI_CH[1], 0);
    // NRPN 408 with value 20 on the wire.
    world->clearSent();
    Key_Piano_Module::MIDI_CH[0] = 0;
    MAIN_Parameter(31, 20);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("B0 63 03"), hex("B0 62 18"), hex("B0 06 00"), hex("B0 26 14")}));
    // An index or value outside the table sends nothing.
    world->clearSent();
    MAIN_Parameter(41, 1);
    MAIN_Parameter(-1, 1);
    MAIN_Parameter(0, 25);
    MAIN_Parameter(2, 17);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(MAIN_PAR[0], 13);
}

TEST_F(GlobalParameters, AReceivedNrpnIsStoredAndShownNeverSent)
{
    // Received 386 = 3 with the window closed: stored, part channels left.
    MIDI_CH[0] = 8;
    received([] { MAIN_Parameter(386 - 384, 3); });
    EXPECT_EQ(MAIN_PAR[2], 3);
    EXPECT_EQ(MIDI_CH[0], 8);
    EXPECT_EQ(window.calls, 0);

    openWindow();
    MIDI_Module::Win_MIDI_IO = 1;
    received([] { MAIN_Parameter(2, 3); });
    EXPECT_EQ(partChannels(), (std::array<int, 4>{2, 3, 4, 5}));
    EXPECT_EQ(window.items[2], 3);
    EXPECT_EQ(midiSetup.items, std::vector<int>{3});

    // 403 (index 19) and 392 (index 8) are stored and show on no control.
    window = {};
    received([] { MAIN_Parameter(403 - 384, 77); });
    received([] { MAIN_Parameter(392 - 384, 1); });
    EXPECT_EQ(MAIN_PAR[19], 77);
    EXPECT_EQ(MAIN_PAR[8], 1);
    EXPECT_EQ(window.calls, 0);

    received([] { MAIN_Parameter(0, 24); });
    received([] { MAIN_Parameter(10, 1); });
    received([] { MAIN_Parameter(22, 1); });
    EXPECT_EQ(window.sliders[0], 24);
    EXPECT_EQ(window.readouts[0], 12);
    EXPECT_EQ(window.ticks[10], true);
    EXPECT_EQ(window.items[22], 1);
    // A value its control cannot show is ignored: nothing stored or shown.
    window = {};
    received([] { MAIN_Parameter(22, 2); });
    received([] { MAIN_Parameter(5, 2); });
    EXPECT_EQ(MAIN_PAR[22], 1);
    EXPECT_EQ(MAIN_PAR[5], 0);
    EXPECT_EQ(window.calls, 0);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(GlobalParameters, SetMidiChanSendsItsThirtySixMessages)
{
    MAIN_PAR[2] = 4;
    MIDI_CH[0] = 0;
    MIDI_CH[1] = MIDI_CH[2] = MIDI_CH[3] = 7;
    SetMidiChan(16);
    QList<QByteArray> expected{hex("B0 63 03"), hex("B0 62 02"), hex("B0 06 00"), hex("B0 26 10")};
    for (int ch = 0; ch < 16; ++ch) {
        expected << QByteArray{1, static_cast<char>(0xB0 + ch)} + hex("06 00");
        expected << QByteArray{1, static_cast<char>(0xB0 + ch)} + hex("26 10");
    }
    EXPECT_EQ(toSynth(), expected);
    EXPECT_EQ(toSynth().size(), 36);
    EXPECT_EQ(partChannels(), (std::array<int, 4>{15, 7, 7, 7}));
    EXPECT_EQ(MAIN_PAR[2], 4);

    // The NRPN is selected on the current part's channel before the change.
    world->clearSent();
    Program_Module::CUR_CHANNEL = 1;
    SetMidiChan(0);
    EXPECT_EQ(toSynth().first(), hex("B7 63 03"));
    EXPECT_EQ(toSynth()[3], hex("B7 26 00"));
    EXPECT_EQ(toSynth().last(), hex("BF 26 00"));
    EXPECT_EQ(partChannels(), (std::array<int, 4>{0, 1, 2, 3}));

    world->clearSent();
    SetMidiChan(17);
    SetMidiChan(-1);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(partChannels(), (std::array<int, 4>{0, 1, 2, 3}));
}

TEST_F(GlobalParameters, TheRequestAndTheDispatchedDump)
{
    requestGlobals();
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 0E F7")});

    // Registered as the sysex dispatch's global-dump reader (in the fake's
    // place), with GONOT set by the dispatch.
    r4.reset();
    installDumpReader();
    openWindow();
    ZAD_MIDI_Module::MIDIExclRec(dumpOf({{0, 20}, {2, 1}}));
    EXPECT_EQ(MAIN_PAR[0], 20);
    EXPECT_EQ(window.readouts[0], 8);
    EXPECT_EQ(window.items[2], 1);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(toSynth().size(), 1);
    TestViews::forget<GlobalDumpHandler>();
}
