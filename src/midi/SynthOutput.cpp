// Messages handed to the synth output and the virtual source: at once or at
// their due time, armed requests, and the account of every message for the
// synth (sent, or not and why).

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "midi/MidiState.h"
#include "midi/SendFailures.h"

namespace MIDI_OSX_Module {

namespace {

using MidiPlatform::Output;

// The due time that a SendsDueAt in force gives what is sent now.
std::optional<MidiPlatform::MidiClock::time_point> &sendsDue()
{
    static std::optional<MidiPlatform::MidiClock::time_point> due;
    return due;
}

// Hands the message to the output, at its due time where one is in force
// and the backend can keep it.
MidiPlatform::SendResult handOver(MidiPlatform::MidiBackend *midi, Output output, const QByteArray &message)
{
    if (!midi)
        return MidiPlatform::SendResult::NoPort;
    if (sendsDue() && midi->timesSends())
        return midi->sendAt(output, message, *sendsDue());
    return midi->send(output, message);
}

} // namespace

namespace {

quint64 &lastHeld()
{
    static quint64 number = 0;
    return number;
}

// The last message for the synth was kept by the MIDI service, which tells
// when it leaves.
bool &lastTold()
{
    static bool told = false;
    return told;
}

} // namespace

bool sendToSynth(MidiPlatform::MidiBackend *midi, const QByteArray &message)
{
    if (const quint64 number = holdWhileOpening(message, sendsDue())) {
        lastHeld() = number;
        lastTold() = false;
        return true;
    }
    return sendToSynthNow(midi, message).isEmpty();
}

QString sendToSynthNow(MidiPlatform::MidiBackend *midi, const QByteArray &message)
{
    lastHeld() = 0;
    const MidiPlatform::SendResult result = handOver(midi, Output::Synth, message);
    lastTold() = result == MidiPlatform::SendResult::Sent && sendsDue() && midi->timesSends()
                 && midi->tellsKeptSendsLeaving();
    QString why;
    // A port chosen but not connected (gone, or cut by another program) is
    // named; with none chosen, no port is open.
    if (result == MidiPlatform::SendResult::NoPort)
        why = MIDI_Module::MIDI_OUT_STRING.isEmpty() ? MIDI_Module::noOutputPortReason()
                                                     : MIDI_Module::notConnectedReason(MIDI_Module::MIDI_OUT_STRING);
    else if (result == MidiPlatform::SendResult::Failed)
        why = MIDI_Module::refusedReason(midi->lastSendError());
    MIDI_Module::noteSendToSynth(message, result == MidiPlatform::SendResult::Sent, why);
    return why;
}

quint64 lastHeldNumber()
{
    return lastHeld();
}

bool lastSendToldAsItLeaves()
{
    return lastTold();
}

bool keptSendsToldAsTheyLeave()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->tellsKeptSendsLeaving();
}

SendsDueAt::SendsDueAt(MidiPlatform::MidiClock::time_point due)
    : m_outer(sendsDue())
{
    sendsDue() = due;
}

SendsDueAt::~SendsDueAt()
{
    sendsDue() = m_outer;
}

bool timesSends()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->timesSends();
}

void withdrawTimedSends()
{
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->withdrawTimedSends();
}

bool armsRequests()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->armsRequests();
}

bool armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                std::chrono::nanoseconds pause)
{
    MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->armsRequests()
        && midi->armRequest(request, replyHead, replyLength, pause) == MidiPlatform::SendResult::Sent;
}

void disarmRequest()
{
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->disarmRequest();
}

int withdrawArmedRequests()
{
    MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->withdrawArmedRequests() : 0;
}

std::optional<MidiPlatform::MidiClock::time_point> armedRequestSetOff()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->armedRequestSetOff() : std::nullopt;
}

bool MSBMIDIActionOutSYX(bool echo, const QByteArray &data)
{
    MidiPlatform::MidiBackend *midi = backend();
    const bool sent = sendToSynth(midi, data);
    if (midi && echo && MIDI_Module::VsysexOn)
        handOver(midi, Output::VirtualSource, data);
    return sent;
}

void echoToVirtualSource(const QByteArray &data)
{
    MidiPlatform::MidiBackend *midi = backend();
    if (midi && MIDI_Module::VsysexOn)
        handOver(midi, Output::VirtualSource, data);
}

QByteArray shortMessage(int status, int data1, int data2)
{
    auto dataByte = [](int v) { return v >= 0 && v <= 0x7F; };
    int dataBytes = 0;
    if ((status >= 0x80 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF) || status == 0xF2)
        dataBytes = 2;
    else if ((status >= 0xC0 && status <= 0xDF) || status == 0xF1 || status == 0xF3)
        dataBytes = 1;
    else if (status == 0xF6 || (status >= 0xF8 && status <= 0xFF && status != 0xF9 && status != 0xFD))
        dataBytes = 0;
    else
        return {}; // not the status of a short message
    if ((dataBytes >= 1 && !dataByte(data1)) || (dataBytes == 2 && !dataByte(data2)))
        return {};
    QByteArray message;
    message.reserve(3);
    message.append(static_cast<char>(status));
    if (dataBytes >= 1)
        message.append(static_cast<char>(data1));
    if (dataBytes == 2)
        message.append(static_cast<char>(data2));
    return message;
}

bool MSBMIDIActionOutCC(bool echo, int b0, int b1, int b2)
{
    const QByteArray message = shortMessage(b0, b1, b2);
    if (message.isEmpty())
        return false;
    MidiPlatform::MidiBackend *midi = backend();
    const bool sent = sendToSynth(midi, message);
    if (midi && echo)
        handOver(midi, Output::VirtualSource, message);
    return sent;
}

} // namespace MIDI_OSX_Module
