/*
 * Applies queued NRPNs once a short timer fires. startParameterDrain() arms the timer,
 * PArMIDITimer_Action() empties PRMC from the front, and FirePar() passes each entry to the
 * global-parameter handler or, once its part and block are found, to PRG_Parameter(). install()
 * must have run first, since it makes and registers the instance.
 */
#include "midi/ParameterDrain.h"

#include "core/BankBrowserViews.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<ParameterDrain> theDrain;

constexpr int Parts = 4;
constexpr int LayerBBase = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int LastComboNumber = 0x5FF;
constexpr int HighestValue = 255;

int partChannel(int part)
{
    return Key_Piano_Module::MIDI_CH[static_cast<size_t>(part)];
}

// The base of the block that a received number belongs to in the current
// mode, or -1 when the number lies outside the mode's record.
int receivedBlockBase(int number)
{
    if (Program_Module::Rodev_Mode == Program_Module::ModeCombo) {
        if (number < ComboBase || number > LastComboNumber)
            return -1;
        // Integer division rounds down to the start of the voice: 0x345 gives 0x200 + 0x145 /
        // 0x100 * 0x100 = 0x300.
        return ComboBase + (number - ComboBase) / VoiceSpan * VoiceSpan;
    }
    if (number < 0 || number >= Rodev_program::Size)
        return -1;
    return number < LayerBBase ? 0 : LayerBBase;
}

} // namespace

ParameterDrain::ParameterDrain(QObject *parent)
    : QObject(parent)
{
    PArMIDITimer.setSingleShot(true);
    PArMIDITimer.setInterval(DelayMs);
    PArMIDITimer.setTimerType(Qt::PreciseTimer);
    connect(&PArMIDITimer, &QTimer::timeout, this, [] { PArMIDITimer_Action(); });
}

ParameterDrain::~ParameterDrain() = default;

ParameterDrain *ParameterDrain::install()
{
    if (!theDrain) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        theDrain = new ParameterDrain(app);
    }
    theDrain->m_registration.reset(theDrain.data());
    return theDrain.data();
}

ParameterDrain *ParameterDrain::instance()
{
    return theDrain.data();
}

void ParameterDrain::startParameterDrain()
{
    // Starting a running timer restarts its interval, so calls less than 10 ms apart postpone the
    // drain and their entries are applied together.
    PArMIDITimer.start();
}

void ParameterDrain::PArMIDITimer_Action()
{
    using MIDI_Module::PRMC;
    MIDI_Module::PAR_ON = 0;
    const Declarations::ShowingGuard showing;
    // Count is read afresh on each pass, so an entry queued while FirePar runs is applied too.
    while (PRMC.Count > 0) {
        FirePar(PRMC.A[0], PRMC.B[0], PRMC.C[0]);
        PRMC.Remove();
    }
}

int ParameterDrain::partOfChannel(int channel)
{
    if (channel < 0 || channel > 15)
        return -1;
    // The current part wins over a lower one on the same channel: with parts 1 and 3 sharing a
    // channel and part 3 current, the result is 3.
    const int current = Program_Module::CUR_CHANNEL;
    if (current >= 0 && current < Parts && partChannel(current) == channel)
        return current;
    if (Program_Module::Rodev_Mode == Program_Module::ModeMulti) {
        for (int part = 0; part < Parts; ++part)
            if (partChannel(part) == channel)
                return part;
    }
    return -1;
}

void ParameterDrain::FirePar(int number, int value, int channel)
{
    // Shown before the checks below, so dropped NRPNs appear too.
    Views::notify<BankBrowserStatusView>([&](BankBrowserStatusView &view) {
        view.setStatR(QStringLiteral("Rec (%1) Chn: %2  Value: %3").arg(number).arg(channel + 1).arg(value));
    });

    // This applies to global parameters as well: they are dropped when no part matches the
    // channel.
    const int part = partOfChannel(channel);
    if (part < 0 || value < 0 || value > HighestValue)
        return;

    if (const int global = PGlobals_Module::indexOfReceivedNrpn(number); global >= 0) {
        Views::notify<GlobalParameterHandler>(
            [&](GlobalParameterHandler &globals) { globals.MAIN_Parameter(global, value); });
        return;
    }

    const int base = receivedBlockBase(number);
    if (base < 0)
        return;
    // The translation works within one block, so the base is taken off here and added back for
    // PRG_Parameter(). In program mode, number 250 has base 200 and is looked up as 50.
    const int offset = MapModule::receivedOffset(number - base);
    if (offset == MapModule::NoOffset)
        return;
    Program_Module::PRG_Parameter(part, base + offset, value);
}
