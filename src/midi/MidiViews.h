#pragma once

// The windows and handlers that the MIDI layer reaches, registered by the
// code that owns them (a Views::Registration). With none registered, the call
// does nothing.

#include <QByteArray>
#include <QString>

// The MIDI monitor window "Debug": one line per sysex message received
// (PrintXR) or sent (PrintXS). Called only while Declarations::DebugOn is set.
struct MidiMonitorView
{
    virtual ~MidiMonitorView() = default;
    virtual void PrintXR(const QByteArray &message) = 0;
    virtual void PrintXS(const QByteArray &message) = 0;
    // A line about the message received just before (why a dump changed
    // nothing), shown under its "REC" line.
    virtual void PrintNote(const QString &text) { static_cast<void>(text); }
    // The monitor was switched off (the bank browser's "Debug On" item): its
    // window closes when it is open; none is made.
    virtual void monitorOff() {}
};

// The status line "Stat" of the MIDI Setup window, registered while the
// window exists. With no window the text goes nowhere: showing the window
// polls the synth afresh.
struct MidiSetupStatusView
{
    virtual ~MidiSetupStatusView() = default;
    virtual void setStat(const QString &text) = 0;
};

// The editor's mode switch (48 program, 49 combo, 100 multi); the sysex
// dispatch passes request false, so nothing is asked of the synth.
struct ModeSwitchHandler
{
    virtual ~ModeSwitchHandler() = default;
    virtual void Switch_Mode(int mode, bool request) = 0;
};

// The reader of the synth's global-parameter dump (command 0Fh); called with
// GONOT set and the whole message.
struct GlobalDumpHandler
{
    virtual ~GlobalDumpHandler() = default;
    virtual void Main_Dump(const QByteArray &message) = 0;
};

// The drain of the received-NRPN queue MIDI_Module::PRMC: asked to run about
// 10 ms after an NRPN was queued (a single-shot timer).
struct ParameterDrainHandler
{
    virtual ~ParameterDrainHandler() = default;
    virtual void startParameterDrain() = 0;
};

// The global-parameter handler: a received NRPN 384-407 is global parameter
// number - 384 (0-23). Called with GONOT set, so the value is stored and shown
// and not sent back.
struct GlobalParameterHandler
{
    virtual ~GlobalParameterHandler() = default;
    virtual void MAIN_Parameter(int index, int value) = 0;
};

// The sequencer's step-entry window, registered while it is open: a played
// note sets the selected step.
struct StepEntryView
{
    virtual ~StepEntryView() = default;
    virtual void ChangeByKey(int note) = 0;
};

// Plain message boxes, owned by the application shell.
struct MidiUserNotice
{
    virtual ~MidiUserNotice() = default;
    virtual void showMessage(const QString &text) = 0;
};

// Told whenever the port to the synth opens or closes (chosen in MIDI Setup,
// found again at start, lost); open is what synthOutputOpen says then.
struct SynthOutputView
{
    virtual ~SynthOutputView() = default;
    virtual void synthOutputChanged(bool open) = 0;
    // Something to say about the link to the synth for a moment (a port that
    // came back and was connected again, a MIDI service that answers again).
    virtual void synthOutputNote(const QString &text) { static_cast<void>(text); }
};

// The MIDI Setup window while it exists: the ports or their connections
// changed, so its lists show them again.
struct MidiSetupPortsView
{
    virtual ~MidiSetupPortsView() = default;
    virtual void portsChanged() = 0;
};
