#pragma once

// What the bulk Receive and Transmit windows show and ask for, by transfer
// kind (MIDI_Module::Receive_TYPE: 1-4 program bank A-D, 7 all data, 9 the
// combo bank).

#include <QByteArray>
#include <QString>

#include <optional>

namespace BulkTexts {

bool isTransferKind(int type);

// The headings; empty for any other kind (the heading then stays).
QString receiveHeading(int type);
QString transmitHeading(int type);

// The first request of a receive: the request (kind 5 or 0x21, bank,
// number), how many times it goes out, and the status text that goes with it.
struct FirstRequest
{
    int kind;
    int bank;
    int number;
    int sends;
    QString status;
};
std::optional<FirstRequest> firstRequest(int type);

// The request that follows the stored reply to the request (kind, bank,
// number) in a receive of that kind, as the dump receivers chain them
// (core/DumpReceivers); empty after the last, and where nothing follows.
struct Request
{
    int kind;
    int bank;
    int number;
};
std::optional<Request> requestAfter(int type, int kind, int bank, int number);

// The status line of a transmit while it sends `message`, one queued program
// or combo dump, and the bank-list row it refreshes. The slot, bank letter and
// name are those the message carries, so that a queue with gaps (a phantom
// bank with empty slots) names what is really sent.
struct TransmitItem
{
    QString status;
    bool combo;
    int bank;
    int slot;
};
std::optional<TransmitItem> transmitItem(int type, const QByteArray &message);

// The status line of a receive the user stopped at the time-out question:
// "Stopped: Program A005 was not received." for the request (kind 5 or 0x21,
// bank, number) it was waiting for.
QString receiveStoppedText(int kind, int bank, int number);

// The status line when every queued message has gone out.
QString transmitEndText(int type);

// The status line of a transmit stopped by a message that did not go out:
// why, and how many of the messages went out before it.
QString notSentText(const QString &why, int sent, int total);
// Why a transmit stopped when the MIDI service kept an item for too long.
QString notLeftReason();
// The same, where the item waited for the MIDI service to open.
QString notOpenedReason();
// The end of a transmit during which the MIDI service (JACK) was
// interrupted `count` times: "2 interruptions of the JACK server during the
// transfer: check the sounds or send again."
QString interruptionsText(quint64 count);
// The end of a receive that the MIDI service interrupted, whose every item
// came whole to its own request: "2 interruptions of the JACK server during
// the transfer: every item was checked, and asked for again where needed."
QString receivedAcrossInterruptionsText(quint64 count);

} // namespace BulkTexts
