/*
 * Checks the identity exchange with the synth. Poll sends the request and sets the status to not
 * connected; replies fed in as incoming MIDI then set the status text and, for some families,
 * raise a warning. Replies that do not have the expected form must leave both views untouched, and
 * no reply may cause an answer to the synth.
 */
#include "midi/DeviceInquiry.h"
#include "midi/SysexDispatch.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using TestMidi::hex;

class DeviceInquiry : public TestMidi::MidiFixture
{
};

TEST_F(DeviceInquiry, PollShowsNotConnectedAndSendsTheInquiry)
{
    MIDI_Module::Poll();
    EXPECT_EQ(setupStatus.texts, QStringList{QStringLiteral("Not Connected")});
    // The universal identity request, with 7Fh addressing every device.
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 7E 7F 06 01 F7")});
}

TEST_F(DeviceInquiry, EachFamilyShowsItsTextAndTheOthersAreWarnedAbout)
{
    struct Case
    {
        const char *reply;
        const char *status;
        // Null where no warning is due; the check then expects an empty list.
        const char *message;
    };
    // The byte after 01 selects the family. In most families a version byte holds major and minor
    // in its two halves: 12h is 1.2 and 1Ah is 1.10, not 1.A. Families 20h and 22h spend a whole
    // byte on each number, minor first, so 05 01 07 02 reads 1.5 and 2.7. Device numbers 00 and
    // 10h are both accepted.
    const Case cases[] = {
        {"F0 7E 00 06 02 01 26 00 00 00 12 10 00 00 F7",
         " ZAD - Rodev Desktop- Main Software version: 1.2 Voice Software version: 1.0", nullptr},
        {"F0 7E 10 06 02 01 26 00 00 00 1A 0F 00 00 F7",
         " ZAD - Rodev Desktop- Main Software version: 1.10 Voice Software version: 0.15", nullptr},
        {"F0 7E 00 06 02 01 20 00 00 00 05 01 07 02 F7", " ZAD - Rovorar Rom Software Version : PIC 1.5 / DSP 2.7",
         "This version cannot work with the Rovorar"},
        {"F0 7E 00 06 02 01 22 00 00 00 05 01 07 02 F7", " ZAD - Rovorar Rom Software Version : PIC 1.5 / DSP 2.7",
         "This version cannot work with the Rovorar"},
        {"F0 7E 00 06 02 01 21 00 00 00 21 00 00 00 F7", " ZAD - Poly-Rovorar - Main Software version: 2.1",
         "This version cannot work with the PolyRovorar"},
        {"F0 7E 00 06 02 01 23 00 00 00 10 00 00 00 F7", " ZAD - Dovorov - Main Software version: 1.0",
         "This version cannot work with the Dovorov 08"},
        {"F0 7E 00 06 02 01 24 00 00 00 11 00 00 00 F7", " ZAD - Dovorov SE - Main Software version: 1.1",
         "This version cannot work with the Dovorov 08"},
        {"F0 7E 00 06 02 01 25 00 00 00 30 00 00 00 F7", " ZAD - Vazid Desktop - Main Software version: 3.0",
         "This version cannot work with the Vazid"},
        {"F0 7E 00 06 02 01 27 00 00 00 31 00 00 00 F7", " ZAD - Vazid Keyboard - Main Software version: 3.1",
         "This version cannot work with the Vazid"},
        {"F0 7E 00 06 02 01 28 00 00 00 31 00 00 00 F7", "Connected - Device Unknown", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Cleared for each row, so the lists must hold exactly this reply's status and warning.
        setupStatus.texts.clear();
        notice.messages.clear();
        fromSynth(hex(c.reply));
        EXPECT_EQ(setupStatus.texts, QStringList{QString::fromLatin1(c.status)});
        EXPECT_EQ(notice.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    }
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(DeviceInquiry, RepliesThatAreNotAZadIdentityChangeNothing)
{
    // An accepted reply is 15 bytes long; the short one here has 12 and the long one 16. Several
    // rows carry family 23h, which would raise a warning if it were accepted, so the empty notice
    // list is a real check.
    const char *cases[] = {
        "F0 7E 7F 06 01 F7",                             // our own inquiry coming back
        "F0 7E 00 06 02 01 26 00 00 00 12 F7",           // too short
        "F0 7E 00 06 02 01 26 00 00 00 12 10 00 00 00 F7", // too long
        "F0 7E 00 06 02 43 23 00 00 00 12 10 00 00 F7",  // another maker: no warning on its word
        "F0 7E 00 06 02 01 23 00 00 00 92 10 00 00 F7",  // a data byte of 80h or above
        "F0 7E 00 06 02 01 23 00 00 00 12 10 00 00",     // no end
    };
    Declarations::DebugOn = true;
    for (const char *reply : cases) {
        SCOPED_TRACE(reply);
        fromSynth(hex(reply));
    }
    EXPECT_TRUE(setupStatus.texts.isEmpty());
    EXPECT_TRUE(notice.messages.isEmpty());
    EXPECT_TRUE(toSynth().isEmpty());
}
