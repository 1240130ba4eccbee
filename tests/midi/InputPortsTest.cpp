/*
 * Feeds raw bytes into the synth, keyboard and virtual destination inputs of a fake MIDI world and
 * checks what the program does with them: state changed by the receive dispatch, keys lit on the
 * piano, and messages passed on to the synth and the virtual source. The fixture connects a
 * keyboard first; a test then sets global switches such as ClockOn, injects bytes and compares the
 * sends that the world recorded. Those records pile up, so the table tests clear them before each
 * row.
 */
#include "midi/InputPorts.h"
#include "midi/PortLayer.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using MidiPlatform::Input;
using TestMidi::hex;

class InputPorts : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, because it provides the world that the keyboard is added
        // to. The device names are read after that, so that number 1, an index counted from 0, can
        // pick the added source.
        MidiFixture::SetUp();
        // A keyboard on its own source.
        world->sources.append({QStringLiteral("keys"), QStringLiteral("Keys:out")});
        MIDI_OSX_Module::GetDeviceNamesOSX();
        MIDI_Module::MIDI_KBD_NUMBER = 1;
        MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
        world->clearSent();
    }
    void fromKeyboard(const char *bytes) { world->inject(Input::Keyboard, hex(bytes)); }
    void fromOtherProgram(const QByteArray &bytes) { world->inject(Input::VirtualDestination, bytes); }
};

TEST_F(InputPorts, TheSynthInputFeedsTheReceiveDispatchInOrder)
{
    Declarations::DebugOn = true;
    fromSynth(hex("F0 01 26 31 F7"));
    fromSynth(hex("B0 26 05"));
    fromSynth(hex("F0 01 26 30 F7"));
    // The fourth byte becomes the mode: 0x31 is 49 and 0x30 is 48. The controller between the two
    // adds one entry to PRMC and switches nothing.
    EXPECT_EQ(modeSwitch.calls, (std::vector<std::pair<int, bool>>{{49, false}, {48, false}}));
    EXPECT_EQ(MIDI_Module::PRMC.Count, 1);
}

TEST_F(InputPorts, TheKeyboardIsAThruToTheSynthAndTheVirtualSource)
{
    struct Case
    {
        const char *in;
        bool clockOn;
        const char *out; // "" for nothing
    };
    const Case cases[] = {
        {"90 3C 64", false, "90 3C 64"},
        {"81 3C 00", false, "81 3C 00"},
        {"B3 07 64 00", false, "B3 07 64"}, // bytes after the third are not forwarded
        {"C2 05", false, "C2 05"},
        {"E0 00 40", false, "E0 00 40"},
        {"F8", false, ""},
        {"F8", true, "F8"},
        {"FA", true, "FA"},
        {"F0 43 12 00 F7", true, ""}, // sysex is no short message
        {"12 34", false, ""},
        {"90 3C", false, ""}, // incomplete
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        world->clearSent();
        MIDI_Module::ClockOn = c.clockOn;
        fromKeyboard(c.in);
        // An empty out must become an empty list; passing it through hex would give a list holding
        // one empty message, which does not equal "nothing sent".
        const QList<QByteArray> expected = *c.out ? QList<QByteArray>{hex(c.out)} : QList<QByteArray>{};
        EXPECT_EQ(toSynth(), expected);
        EXPECT_EQ(toVirtualSource(), expected);
    }
}

TEST_F(InputPorts, KeyboardNotesOnThePartsChannelLightKeys)
{
    Key_Piano_Module::MIDI_CH[0] = 1;
    fromKeyboard("91 3C 64"); // before the V-Piano was opened
    Key_Piano_Module::VPiano_Win = 1;
    fromKeyboard("91 3C 64");
    fromKeyboard("91 3C 00"); // velocity 0: the note ends
    fromKeyboard("91 3E 64");
    fromKeyboard("81 3E 00");
    fromKeyboard("90 3E 64"); // another channel: sent, but no key
    // 0x3C is 60 and 0x3E is 62. Four of the six messages touch a key: the first came too early,
    // and the last is on channel 0 while MIDI_CH[0] is 1.
    EXPECT_EQ(piano.keys, (std::vector<std::pair<int, bool>>{{60, true}, {60, false}, {62, true}, {62, false}}));
    EXPECT_EQ(toSynth().size(), 6);
    EXPECT_EQ(toSynth()[2], hex("91 3C 00")) << "passed on to the synth as it came";
}

TEST_F(InputPorts, OtherProgramsReachTheSynthWithoutAnEcho)
{
    struct Case
    {
        const char *in;
        bool clockOn;
        bool vsysexOn;
        const char *out;
    };
    const Case cases[] = {
        {"90 3C 64", false, false, "90 3C 64"},
        {"B0 07 64", false, false, "B0 07 64"},
        {"C0 05", false, false, "C0 05"},
        {"F8", false, false, ""},
        {"F8", true, false, "F8"},
        {"F0 01 26 06 F7", false, false, ""},
        {"F0 01 26 06 F7", false, true, "F0 01 26 06 F7"},
        {"F0 01 26 86 F7", false, true, ""}, // a status byte inside: no sysex
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        world->clearSent();
        MIDI_Module::ClockOn = c.clockOn;
        MIDI_Module::VsysexOn = c.vsysexOn;
        fromOtherProgram(hex(c.in));
        EXPECT_EQ(toSynth(), *c.out ? QList<QByteArray>{hex(c.out)} : QList<QByteArray>{});
        EXPECT_TRUE(toVirtualSource().isEmpty());
    }
}

TEST_F(InputPorts, SysexFromOtherProgramsIsSentOnceWhenComplete)
{
    MIDI_Module::VsysexOn = true;
    fromOtherProgram(hex("F0 01 26"));
    // The clock byte between two pieces neither ends the message nor ends up inside it.
    fromOtherProgram(hex("F8"));
    fromOtherProgram(hex("02 03"));
    EXPECT_TRUE(toSynth().isEmpty());
    fromOtherProgram(hex("04 F7"));
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 02 03 04 F7")});

    // A new start drops the unfinished message; after a message is sent, a
    // continuation has nothing to belong to.
    world->clearSent();
    fromOtherProgram(hex("F0 11"));
    fromOtherProgram(hex("F0 22 F7"));
    fromOtherProgram(hex("33 F7"));
    fromOtherProgram(hex("F7"));
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 22 F7")});

    // An endless message is dropped whole.
    world->clearSent();
    // One start byte plus MaxSysexLength data bytes goes one byte past the limit. The tail with F7
    // that follows must not be sent as its end.
    fromOtherProgram(QByteArray(1, '\xF0') + QByteArray(MIDIInVirtual::MaxSysexLength, '\x01'));
    fromOtherProgram(hex("01 F7"));
    EXPECT_TRUE(toSynth().isEmpty());
}
