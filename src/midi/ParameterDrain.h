#pragma once

#include "core/GlobalParameterTable.h"
#include "core/ViewRegistry.h"
#include "midi/MidiViews.h"

#include <QObject>
#include <QTimer>

// Applies what the synth sent as NRPN: the receive dispatch queues each
// completed NRPN in MIDI_Module::PRMC and asks for a drain; PArMIDITimer runs
// about 10 ms later and applies the whole queue, in arrival order, with
// Declarations::GONOT set, so nothing received is sent back to the synth.
//
// One instance lives for the whole run, owned by the application object, and
// registers itself as the ParameterDrainHandler. No window owns it: closing a
// window never drops a pending drain.
class ParameterDrain : public QObject, public ParameterDrainHandler
{
    Q_OBJECT

public:
    static constexpr int DelayMs = 10;
    // Numbers 384-407 are the synth's global parameters 0-23.
    static constexpr int FirstGlobal = PGlobals_Module::FirstReceivedNrpn;
    static constexpr int LastGlobal = PGlobals_Module::LastReceivedNrpn;

    // Made once, at start-up, after the application object and before the
    // MIDI ports open; later calls only register it again. Returns the
    // instance, or nullptr when there is no application object yet.
    static ParameterDrain *install();
    // The instance, or nullptr before install().
    static ParameterDrain *instance();

    // Arms PArMIDITimer (single-shot, 10 ms from now), as the receive
    // dispatch's slot follow-up does for a program change: whichever of the
    // two kinds arrived last is applied last, so a program change followed by
    // an NRPN keeps the NRPN, and an NRPN followed by a program change ends
    // with the selected slot.
    void startParameterDrain() override;

    // The timer's action: applies every queued NRPN with FirePar and removes
    // it, GONOT set from before the first to after the last.
    static void PArMIDITimer_Action();

    // Applies one received NRPN (number, value, MIDI channel): shows it on the
    // bank browser's StatR label, then hands it on: 384-407 to the registered
    // GlobalParameterHandler, the numbers of a program layer or combo voice,
    // translated back to record offsets (MapModule::receivedOffset), to
    // Program_Module::PRG_Parameter for the part that listens on the channel.
    // Dropped without effect: a channel that no part listens on, a value above
    // 255, a number outside the record of the current mode, and a number the
    // editor never sends (102, 103, 104, 109 of a block).
    static void FirePar(int number, int value, int channel);

    // The part that a received channel addresses: the current part when its
    // channel (Key_Piano_Module::MIDI_CH) matches; in multi mode otherwise the
    // lowest part on that channel; -1 for any other channel.
    static int partOfChannel(int channel);

    // The 10 ms single-shot follow-up timer; the MIDI Setup window only shows it.
    QTimer PArMIDITimer;

private:
    explicit ParameterDrain(QObject *parent);
    ~ParameterDrain() override;

    Views::Registration<ParameterDrainHandler> m_registration;
};
