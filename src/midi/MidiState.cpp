/*
 * Defines the globals through which the MIDI code shares its ports, options and receive state, and
 * puts them back to their start values. The definitions already carry those values; initialize()
 * assigns them again, so a repeated call does not inherit earlier state. It also calls the
 * neighbouring units that keep state of their own.
 */
#include "midi/MidiState.h"

#include "midi/CoreLink.h"
#include "midi/EditBufferRequest.h"
#include "midi/ReceiveDispatch.h"
#include "midi/SendFailures.h"

namespace MIDI_Module {

int MIDI_IN_NUMBER = 0;
int MIDI_OUT_NUMBER = 0;
int MIDI_KBD_NUMBER = 0;
bool XP_ON = false;
QString MIDI_IN_STRING;
QString MIDI_OUT_STRING;
QString MIDI_KBD_STRING;
int MIDIPORT_IN_COUNT = 0;
int MIDIPORT_OUT_COUNT = 0;
// One element more than MaxListedPorts, because a listing fills positions 1 to 64.
std::array<QString, MaxListedPorts + 1> MIDIPORT_IN_NAME;
std::array<QString, MaxListedPorts + 1> MIDIPORT_OUT_NAME;
bool ClockOn = false;
bool VsysexOn = false;
bool RealTmCnt = false;
int PAR_MSB = 0;
int PAR_LSB = 0;
int VAL_MSB = 0;
int VAL_LSB = 0;
int PAR_ON = 0;
QByteArray MIDIMes;
ColClass PRMC;
int Win_MIDI_IO = 0;

// A new variable needs its start value here as well as at its definition.
void initialize()
{
    MIDI_IN_NUMBER = 0;
    MIDI_OUT_NUMBER = 0;
    MIDI_KBD_NUMBER = 0;
    XP_ON = false;
    MIDI_IN_STRING.clear();
    MIDI_OUT_STRING.clear();
    MIDI_KBD_STRING.clear();
    MIDIPORT_IN_COUNT = 0;
    MIDIPORT_OUT_COUNT = 0;
    MIDIPORT_IN_NAME = {};
    MIDIPORT_OUT_NAME = {};
    ClockOn = false;
    VsysexOn = false;
    RealTmCnt = false;
    PAR_MSB = 0;
    PAR_LSB = 0;
    VAL_MSB = 0;
    VAL_LSB = 0;
    PAR_ON = 0;
    MIDIMes.clear();
    PRMC = ColClass();
    Win_MIDI_IO = 0;
    Declarations::DebugOn = false;
    cancelSlotFollowUp();
    Module_Conf::disarmEditBufferRequest();
    installCoreLink();
    forgetReportedSendFailure();
}

} // namespace MIDI_Module

namespace Declarations {
bool DebugOn = false;
} // namespace Declarations
