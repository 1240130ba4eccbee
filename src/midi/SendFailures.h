#pragma once

// Messages for the synth that did not go out: why, and who tells the user.
//
// The port layer accounts for every message it is given for the synth. A
// window that sends on the user's word (a transmit, a receive's requests, a
// write to a slot, an OS update) watches its sends with a SendWatch and says
// itself what went wrong. Any other failed send (a knob, a selection, a mode
// switch) is reported once, in a plain message shown after the event that
// sent it; further failures stay quiet until a message goes out again or
// another output port is chosen; a failure a window reported counts as
// reported. With no output port chosen at all, only the windows and the
// commands that watch their sends say so.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MIDI_Module {

// The reasons, as the reports word them.
QString noOutputPortReason();
QString refusedReason(const QString &serviceWords);
// The synth's port of that name is chosen but not connected.
QString notConnectedReason(const QString &port);
// A message taken for the synth whose destination went away before it left.
QString lostOnTheWayReason();
// A message held while the MIDI service opened, which then did not open.
QString notOpenedReason();
// Messages held while the MIDI service opened, dropped as it closed before
// it had opened: by MIDI Setup's Reset, by quitting, or on any other road.
QString resetBeforeOpenedReason();
QString quitBeforeOpenedReason();
QString closedBeforeOpenedReason();
// Messages the MIDI service had taken and not sent (a JACK server that hung
// kept them) when MIDI Setup's Reset closed it.
QString resetBeforeSentReason();
// The same when Rodev quit, or on any other road.
QString quitBeforeSentReason();
QString closedBeforeSentReason();
// A held message withdrawn by whoever sent it (a stopped transmit).
QString withdrawnReason();

// The message that tells the user a message did not go out, and why.
QString notSentText(const QString &why);
// The message that tells the user which slots' dumps, held while the MIDI
// service opened, did not go out, and why: the slots stay marked. Each slot
// is named once, however often it was written.
QString heldNotSentText(const QStringList &written, const QString &why);

// The port layer's account of one message for the synth: sent, or not and why.
void noteSendToSynth(const QByteArray &message, bool sent, const QString &why);
// A new output port was chosen: its first failure is reported again.
void forgetReportedSendFailure();

// Watches the sends to the synth made while it lives. Watches nest, and each
// sees every send made in its life. A failure that a watch sees is its
// owner's to report.
class SendWatch
{
public:
    SendWatch();
    ~SendWatch();
    SendWatch(const SendWatch &) = delete;
    SendWatch &operator=(const SendWatch &) = delete;

    bool allSent() const { return m_failure.isEmpty(); }
    // Why the first failed send failed; empty while every send went out.
    const QString &failure() const { return m_failure; }

private:
    friend void noteSendToSynth(const QByteArray &, bool, const QString &);
    SendWatch *m_outer;
    QString m_failure;
};

// Shows the text to the user in a plain message, after the event being
// handled (a box in the middle of it would run the event loop under it).
void tellUserLater(const QString &text);

// The user has been told already why nothing goes out (the MIDI service
// stopped, say): the next failures stay quiet until a message goes out
// again or another output port is chosen.
void countAsReported();

// Shows the text to the user now; it counts as the report of the failure, so
// the general report stays quiet until a message goes out again.
void reportSendFailure(const QString &text);

} // namespace MIDI_Module
