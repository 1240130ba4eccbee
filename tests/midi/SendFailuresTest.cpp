#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/SendFailures.h"
#include "support/LogCapture.h"
#include "support/MidiViewFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace MIDI_Module;
using TestMidi::hex;

namespace {

// A port is chosen, but its connection is gone.
const QString PortGone = QStringLiteral(
    "Not sent to the synth: the synth's port \"Synth:in\" is not connected. Choose the synth's port in MIDI Setup.");

} // namespace

class SendFailures : public TestMidi::MidiFixture
{
protected:
    // The notice comes after the event that sent.
    static void afterTheEvent() { QCoreApplication::processEvents(); }
};

TEST_F(SendFailures, AChosenPortThatIsNotOpenIsReportedOnceUntilAMessageGoesOutAgain)
{
    world->connectedDestination.clear(); // the synth's port went away
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 100));
    EXPECT_FALSE(Send_sysex(true, hex("F0 7E 7F 06 01 F7")));
    EXPECT_FALSE(Send_NRPN(20, 64));
    EXPECT_TRUE(notice.messages.isEmpty()) << "not in the middle of the send";
    afterTheEvent();
    EXPECT_EQ(notice.messages, QStringList{PortGone});
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 101));
    afterTheEvent();
    EXPECT_EQ(notice.messages.size(), 1);

    // Back again: a message goes out, and the next failure is news.
    world->connectedDestination = QStringLiteral("synth-in");
    EXPECT_TRUE(Send_CC(true, 0xB0, 7, 102));
    world->connectedDestination.clear();
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 103));
    afterTheEvent();
    EXPECT_EQ(notice.messages, QStringList(2, PortGone));
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("B0 07 66")});
}

TEST_F(SendFailures, WithNoOutputPortChosenOnlyAWatchHearsOfIt)
{
    MIDI_OUT_STRING.clear();
    world->connectedDestination.clear();
    {
        const SendWatch watch;
        EXPECT_FALSE(Send_CC(true, 0x90, 60, 100));
        EXPECT_EQ(watch.failure(), noOutputPortReason());
    }
    EXPECT_FALSE(Send_CC(true, 0x80, 60, 0));
    afterTheEvent();
    EXPECT_TRUE(notice.messages.isEmpty());
}

TEST_F(SendFailures, ARefusedMessageIsReportedInTheServicesWordsAndLoggedOnce)
{
    TestSupport::LogCapture log("rodev.midi");
    world->failSends = QStringLiteral("device busy");
    EXPECT_FALSE(Send_sysex(true, hex("F0 7E 7F 06 01 F7")));
    EXPECT_FALSE(Send_sysex(true, hex("F0 01 26 06 F7")));
    afterTheEvent();
    EXPECT_EQ(notice.messages,
              QStringList{QStringLiteral("Not sent to the synth: the MIDI service refused it (device busy).")});
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains(QStringLiteral("f0 7e 7f 06 01 f7"))) << log.messages().first().toStdString();
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(SendFailures, AWatchTakesTheFailureOverAndItsReportCountsForTheRest)
{
    world->connectedDestination.clear();
    {
        const SendWatch outer;
        {
            const SendWatch inner;
            Send_CC(true, 0xC0, 5, 0);
            EXPECT_EQ(inner.failure(), notConnectedReason(QStringLiteral("Synth:in")));
        }
        EXPECT_FALSE(outer.allSent());
        EXPECT_EQ(outer.failure(), notConnectedReason(QStringLiteral("Synth:in")));
        reportSendFailure(QStringLiteral("The write did not reach the synth."));
    }
    EXPECT_EQ(notice.messages, QStringList{QStringLiteral("The write did not reach the synth.")});
    // Reported already: an unwatched failure right after it adds nothing.
    Send_CC(true, 0xC0, 6, 0);
    afterTheEvent();
    EXPECT_EQ(notice.messages.size(), 1);
    // Another output port chosen: its first failure is news again.
    forgetReportedSendFailure();
    Send_CC(true, 0xC0, 7, 0);
    afterTheEvent();
    EXPECT_EQ(notice.messages.last(), PortGone);
}

// A window that watched its sends says the failure itself (in its own
// status, without a message box): what fails right after it, unwatched,
// adds no box, until a message goes out again.
TEST_F(SendFailures, AFailureAWindowSaidCountsAsReported)
{
    world->connectedDestination.clear();
    {
        const SendWatch watch;
        EXPECT_FALSE(Send_sysex(true, hex("F0 01 26 06 F7")));
        EXPECT_FALSE(watch.allSent());
    }
    EXPECT_FALSE(Send_sysex(true, hex("F0 01 26 06 F7")));
    afterTheEvent();
    EXPECT_TRUE(notice.messages.isEmpty());

    world->connectedDestination = QStringLiteral("synth-in");
    EXPECT_TRUE(Send_CC(true, 0xB0, 7, 100));
    world->connectedDestination.clear();
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 101));
    afterTheEvent();
    EXPECT_EQ(notice.messages, QStringList{PortGone});
}
