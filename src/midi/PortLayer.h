#pragma once

#include "platform/MidiBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MIDIInVirtual;

// The port layer: one output to the synth, one input from the synth, one
// input from a controller keyboard, the virtual source "Rodev V-Output Port"
// and the virtual destination "Rodev V-Input Port", on a MidiBackend (the
// computer's MIDI service unless a test installs another). Ports are listed under display names and
// found again by name at every initialisation. PortLayerShared.h says which
// of the layer's files holds which job.
namespace MIDI_OSX_Module {

extern const QString VirtualSourceName;      // "Rodev V-Output Port"
extern const QString VirtualDestinationName; // "Rodev V-Input Port"

// The endpoints of the last listing (backend ids), index = port number.
extern QList<QString> realSources;
extern QList<QString> realDestinations;
// The endpoints connected to the synth output, the synth input and the
// keyboard input; empty for none.
extern QString currentDest;
extern QString currentSource;
extern QString currentSourceKBD;
// The virtual destination's receiver, made anew at every initialisation.
extern std::unique_ptr<MIDIInVirtual> outportVIR;

using BackendFactory = std::function<std::unique_ptr<MidiPlatform::MidiBackend>()>;
// The backend that each initialisation makes; an empty factory restores the
// computer's MIDI service (MidiPlatform::SystemMidiBackend).
void setBackendFactory(BackendFactory factory);
// The backend of the last initialisation, or null.
MidiPlatform::MidiBackend *backend();
// Destroys the backend (the virtual destination with it), and a JACK
// client opened that nothing took. For the end of the run and
// for tests; KillMIDI_OSX alone keeps the virtual destination.
void releaseBackend();

// Reads the MIDI settings file, opens the MIDI service with the virtual
// ports, lists the ports and reconnects the ports saved by name.
void Initialize_MIDI_OSX();
// The same for start-up: where the MIDI service opens off the GUI thread
// (JACK), nothing waits for it, and its opening begins `after` that long.
// The virtual ports are made, the ports listed and the saved ports
// connected once it reports that it opened; a failure is said then.
// Meanwhile MIDI is off, no chosen port counts as connected, and what is
// sent to the synth waits for it. Elsewhere it is Initialize_MIDI_OSX.
void openMidiWithoutWaiting(std::chrono::milliseconds after = std::chrono::milliseconds(0));
// Where the MIDI service stopped, or never opened: opens it again, makes the
// virtual ports and connects the chosen ports by name. True when it opened
// now. A service that reopens by itself (JACK) is only asked to try now, off
// the GUI thread, and what opens is connected when it tells so (false here):
// nothing waits for a server that does not answer. Elsewhere a server that
// does not answer is waited for at most a few seconds and said so. MIDI
// Setup calls it when it is shown and on "Poll".
bool reviveMidiService();
// What the user is told when the JACK server stops, or does not answer, or
// is not running when the program opens JACK.
QString serverStoppedText();
QString serverNotAnsweringText();
QString noJackServerText();
// What the user is told when the MIDI service did not open, by why.
QString openFailureText(MidiPlatform::OpenFailure failure);
// Why the synth is not connected, for the editor's status line: the MIDI
// service off (the cause its message named), no synth port chosen in MIDI
// Setup (the program sends to that port only, whatever else its output is
// connected to), or the chosen port not connected.
QString synthNotConnectedText();
// Writes the MIDI settings file, closes the MIDI service and the virtual
// source, disconnects the ports.
void KillMIDI_OSX();
// The same without writing the MIDI settings file (written already).
void closePorts();

// Lists destinations, then sources.
void GetDeviceNamesOSX();
void MSBSetupDestinations();
void MSBSetupSources();

// Connect the port to the endpoint whose number the caller has put into
// MIDI_OUT_NUMBER, MIDI_IN_NUMBER or MIDI_KBD_NUMBER, and record its name;
// a number below 0 connects nothing and empties the name; a number past the
// list connects nothing, sets the number to -1 and keeps the name.
void MIDI_OUT_OSX_ACTIVATE();
void MIDI_IN_OSX_ACTIVATE();
void MIDI_KBD_OSX_ACTIVATE();
// After a listing (GetDeviceNamesOSX): each chosen port (a saved name) that
// is still connected stays so; one whose endpoint is listed again is
// connected again by name; one whose endpoint is not listed is disconnected.
// Its number is then the row of its endpoint, or -1 when it is not
// connected, so that -1 means exactly "not connected"; the names stay.
void ReconnectChosenPorts();
// True while an output port to the synth is open: what is sent can reach it.
// Where the MIDI service cannot tell whether the port is still connected,
// an open port counts as open: that is never taken for "no synth".
// Every change is told to the SynthOutputView listeners.
bool synthOutputOpen();

// Disconnect the port; the choice variables stay as they are.
void MIDI_OUT_OSX_DEACTIVATE();
void MIDI_IN_OSX_DEACTIVATE();
void MIDI_KBD_OSX_DEACTIVATE();

// Sends the bytes as one message to the synth and, with echo while VsysexOn,
// to the virtual source. True when the synth output took it, or holds it
// while the MIDI service opens (lastSendHeld: it leaves once the service has
// opened, and has not been sent); a message that did not go out is
// accounted for (MIDI_Module::noteSendToSynth).
bool MSBMIDIActionOutSYX(bool echo, const QByteArray &data);
// Sends the bytes to the virtual source alone, while VsysexOn: the echo of
// a message that left for the synth by other means (an armed request).
void echoToVirtualSource(const QByteArray &data);
// Sends one short message to the synth and, with echo, to the virtual source.
// It carries the status byte and as many data bytes as that status takes;
// a status or needed data byte out of range sends nothing (false). True when
// the synth output took it, or holds it as MSBMIDIActionOutSYX does.
bool MSBMIDIActionOutCC(bool echo, int b0, int b1, int b2);

// The short message for a status byte and two data bytes, or empty.
QByteArray shortMessage(int status, int data1, int data2);

// Whether the MIDI service can hold a message until its due time, off the
// GUI thread (JACK can; see MidiPlatform::MidiBackend::timesSends).
bool timesSends();
// While one lives, what goes to the synth (and its echo) leaves no earlier
// than `due`, where the MIDI service times its sends; where it does not, at
// once. They nest.
class SendsDueAt
{
public:
    explicit SendsDueAt(MidiPlatform::MidiClock::time_point due);
    ~SendsDueAt();
    SendsDueAt(const SendsDueAt &) = delete;
    SendsDueAt &operator=(const SendsDueAt &) = delete;

private:
    std::optional<MidiPlatform::MidiClock::time_point> m_outer;
};
// Messages handed over with a due time that have not left yet do not leave
// (an armed request neither).
void withdrawTimedSends();

// Whether the MIDI service tells when a message for the synth that it kept
// has left (JACK; see MidiPlatform::MidiBackend::tellsKeptSendsLeaving): one
// sent while a SendsDueAt is in force, and an armed request. Such a message
// may never leave (withdrawn); one that leaves is logged on the MIDI monitor
// then, and only then (MIDI_Module::keptSysexLeft).
bool keptSendsToldAsTheyLeave();
// Whether the last message for the synth is such a message, kept by the MIDI
// service until it leaves.
bool lastSendToldAsItLeaves();

// Whether the MIDI service can arm a request, to leave by itself once its
// reply has come (JACK can; see MidiPlatform::MidiBackend::armRequest).
bool armsRequests();
// Arms that request for the synth; true when it is armed. Nothing is
// reported where it is not: the caller then sends it itself.
bool armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                std::chrono::nanoseconds pause);
// The armed requests do not leave, unless they have left already.
void disarmRequest();
// As disarmRequest(), after which none of them can leave any more: how many
// of those armed since the last withdrawal left, the first ones armed
// (their replies may still come).
int withdrawArmedRequests();
// While a received message is handled: when the armed request that it set
// off leaves; empty where it set off none.
std::optional<MidiPlatform::MidiClock::time_point> armedRequestSetOff();

// The delivery number of the last message the synth output took (0 where a
// message has left when it is taken), and what became of a message of that
// number; see MidiPlatform::MidiBackend::delivery. A message held while the
// MIDI service opens has a number of its own: Pending while it is held, then
// as the backend says once it was handed over, Lost when it was not.
quint64 lastSendNumber();
MidiPlatform::Delivery delivery(quint64 number);
// Why the message of that number (Lost) did not reach the synth.
QString lostReason(quint64 number);
// How often the MIDI service was interrupted (JACK's xruns) since it opened.
quint64 interruptions();
// Whether the last message for the synth is held while the MIDI service
// opens: it has not been sent.
bool lastSendHeld();
// The message of that number, where it is still held while the MIDI
// service opens, does not leave: it is Lost from now on, and whoever follows
// it is told that it did not reach the synth. True when it was held; a
// message the MIDI service took already is not touched.
bool withdrawHeldSend(quint64 number);
// Where the last message for the synth is held while the MIDI service opens,
// `neverLeft` is called once it is known that it never leaves: withdrawn,
// dropped (the service did not open, or MIDI Setup's Reset or quitting closed
// it first), or not sent as the service opened (the synth's port not there).
// Nothing is called for a message that was not held, nor once one leaves.
void whenLastHeldNeverLeaves(std::function<void()> neverLeft);
// The same for `left`, called once the held message has left for the
// synth's port, as the service opened.
void whenLastHeldLeaves(std::function<void()> left);
// Where the last message for the synth is held while the MIDI service opens,
// its sender says itself when it is not sent as the service opens (a
// transmit's status line, a receive's): the user gets no other report of it.
void senderSaysIfLastHeldNeverLeaves();
// Everything held while the MIDI service opens does not leave, for `why`
// (MIDI Setup's Reset, quitting): the one message that names the slots whose
// dumps were held and says that they stay marked, empty where none were.
QString withdrawHeldSends(const QString &why);
// The MIDI service was closed (MIDI Setup's Reset): what it had taken for
// the synth and not sent by then (a JACK server that hung keeps it) never
// leaves, since its ports are gone. Each message followed that had not left
// is settled as not reached, whatever the service answers later. The one
// message that names the slots those wrote and says that they stay marked,
// for `why`; empty where none did.
QString settleWhatTheClosedServiceKept(const QString &why);
// Before the banks are saved at quitting: the slots whose dumps the MIDI
// service took and has not sent yet (a JACK server that hung keeps them)
// are marked, as not sent, and named; a dump that leaves after all (the quit
// cancelled) takes its slot's mark away again.
QStringList markWhatStillWaits();
// Follows the last message for the synth where what becomes of it is not
// known yet, and calls `settled` on the GUI thread once it is: with false
// when it did not reach the synth's connected port after all (lost on the
// way, which is said to the user once; or held and then not sent), with
// true when a held message has left for that port. `slot` names the slot
// that a held message writes, for the one message that tells what was not
// sent. Nothing for a message that has left already.
void followLastSend(const QString &slot, std::function<void(bool reached)> settled);
// While a received message is handled: when it arrived, where the MIDI
// service tells; empty otherwise.
std::optional<MidiPlatform::MidiClock::time_point> arrivalOfCurrentInput();

} // namespace MIDI_OSX_Module
