#include "midi/ReceiveDispatch.h"

#include "core/ReceivedBytes.h"
#include "core/Selection.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/SysexDispatch.h"
#include "midi/KeyPianoState.h"
#include "midi/VPianoView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace MIDI_Module {

int SlotFollowUp = 0;

namespace {

QTimer *slotFollowUpTimer()
{
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(SlotFollowUpMs);
        // 10 ms: a coarse timer may fire up to 5 % late, or on a later tick.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] { followSelectedSlot(); });
    }
    return timer;
}

void armSlotFollowUp(int what)
{
    SlotFollowUp = what;
    if (QTimer *timer = slotFollowUpTimer())
        timer->start();
    else
        followSelectedSlot(); // no event loop to wait in
}

// One control change: controller c, value v, channel s.
void controlChange(int c, int v, int s)
{
    if (!ReceivedBytes::isDataByte(c) || !ReceivedBytes::isDataByte(v))
        return;
    switch (c) {
    case 99:
        PAR_MSB = v;
        break;
    case 98:
        PAR_LSB = v;
        break;
    case 6:
        VAL_MSB = v;
        break;
    case 38:
        PAR_ON = 1;
        VAL_LSB = v;
        PRMC.Add(PAR_MSB * 128 + PAR_LSB, VAL_MSB * 128 + VAL_LSB, s);
        startParameterDrain();
        break;
    case 32:
        if (Program_Module::Rodev_Mode == Program_Module::ModeProgram) {
            // The synth has banks A-D; another bank number selects nothing.
            if (v < Declaration_Module::ProgramBanks) {
                Program_Module::Cur_SBn = v;
                armSlotFollowUp(2);
            }
        } else if (Program_Module::Rodev_Mode == Program_Module::ModeCombo) {
            Program_Module::Cur_CBn = 0; // one combo bank: the value is not used
            armSlotFollowUp(3);
        }
        break;
    default:
        break;
    }
}

void programChange(int program)
{
    if (Program_Module::Rodev_Mode == Program_Module::ModeProgram) {
        Program_Module::Cur_SPr = program;
        armSlotFollowUp(2);
    } else if (Program_Module::Rodev_Mode == Program_Module::ModeCombo) {
        Program_Module::Cur_CPr = program;
        armSlotFollowUp(3);
    }
}

bool onCurrentPartChannel(int status)
{
    const int part = Program_Module::CUR_CHANNEL;
    if (part < 0 || part >= static_cast<int>(Key_Piano_Module::MIDI_CH.size()))
        return false;
    return status % 16 == Key_Piano_Module::MIDI_CH[static_cast<size_t>(part)];
}

void note(const QByteArray &block, bool on)
{
    const ReceivedBytes in(block);
    if (in.length() < 2)
        return;
    const int status = in.at(0);
    const int key = in.at(1);
    if (!in.isData(1) || (in.length() > 2 && !in.isData(2)))
        return;
    // A note-on with velocity 0 ends the note, as a note-off does.
    if (on && in.length() > 2 && in.at(2) == 0)
        on = false;
    if (Key_Piano_Module::VPiano_Win > 0 && onCurrentPartChannel(status)) {
        Views::notify<VPianoKeysView>([&](VPianoKeysView &piano) {
            if (on)
                piano.NoteON(key);
            else
                piano.NoteOFF(key);
        });
    }
    // Only the current part's notes enter sequencer steps.
    if (on && onCurrentPartChannel(status))
        Views::notify<StepEntryView>([&](StepEntryView &stepEntry) { stepEntry.ChangeByKey(key); });
}

// A complete message is dispatched once and the buffer emptied; one that
// grows past the limit is dropped.
void dispatchIfComplete()
{
    if (MIDIMes.size() > MaxSysexLength) {
        MIDIMes.clear();
        return;
    }
    if (ReceivedBytes(MIDIMes).last() == 0xF7) {
        const QByteArray message = std::exchange(MIDIMes, QByteArray());
        ZAD_MIDI_Module::MIDIExclRec(message);
    }
}

// One piece of sysex input: from an F0 up to the next F0, or a continuation.
void takeSysexPiece(const QByteArray &piece)
{
    if (static_cast<unsigned char>(piece.front()) == 0xF0) {
        // A new message: an unfinished one held before is dropped.
        MIDIMes = piece;
        dispatchIfComplete();
        return;
    }
    // A continuation only belongs to a message in progress.
    if (MIDIMes.isEmpty())
        return;
    MIDIMes.append(piece);
    dispatchIfComplete();
}

// A block of sysex input may join the end of one message with the start of
// the next, or an unfinished message with a complete one: every F0 starts a
// new message, so the block is taken piece by piece, split before each F0.
void takeSysexBlock(const QByteArray &block)
{
    qsizetype start = 0;
    while (start < block.size()) {
        const qsizetype next = block.indexOf('\xF0', start + 1);
        const qsizetype end = next < 0 ? block.size() : next;
        takeSysexPiece(block.mid(start, end - start));
        start = end;
    }
}

} // namespace

void SysexFilter(const QByteArray &block)
{
    if (block.isEmpty())
        return;
    const ReceivedBytes in(block);
    const int b0 = in.at(0);
    if (b0 >= 0xB0 && b0 <= 0xBF) {
        if (in.length() >= 4)
            SepMess(block);
        else if (in.length() == 3)
            controlChange(in.at(1), in.at(2), b0 % 16);
    } else if (b0 >= 0xC0 && b0 <= 0xCF) {
        if (in.isData(1))
            programChange(in.at(1));
    } else if (b0 >= 0x80 && b0 <= 0x8F) {
        note(block, false);
    } else if (b0 >= 0x90 && b0 <= 0x9F) {
        note(block, true);
    } else if (b0 == 0xF0 || b0 <= 0x7F || b0 == 0xF7) {
        takeSysexBlock(block);
    }
    // Clock, start, stop and every other kind: consumed.
}

void SepMess(const QByteArray &block)
{
    const ReceivedBytes in(block);
    for (qsizetype i = 0; i + 2 < in.length(); i += 3)
        controlChange(in.at(i + 1), in.at(i + 2), in.at(i) % 16);
}

void startParameterDrain()
{
    Views::notify<ParameterDrainHandler>([](ParameterDrainHandler &drain) { drain.startParameterDrain(); });
}

void followSelectedSlot()
{
    using namespace Declaration_Module;
    using namespace Program_Module;
    const int what = std::exchange(SlotFollowUp, 0);
    if (what == 2) {
        if (Cur_SBn < 0 || Cur_SBn >= ProgramBanks || Cur_SPr < 0 || Cur_SPr >= BankSlots)
            return;
        if (CUR_CHANNEL < 0 || CUR_CHANNEL >= static_cast<int>(T4_PRGE.size()))
            return;
        const ProgramRef &slot = EVL_PROG[static_cast<size_t>(Cur_SBn)][static_cast<size_t>(Cur_SPr)];
        const ProgramRef &part = T4_PRGE[static_cast<size_t>(CUR_CHANNEL)];
        if (!slot || !part)
            return;
        part->CopyFrom(*slot);
        ProgramSlotKnown = true;
        Seq_Module::dropFunctionsHistory();
        part->Display();
    } else if (what == 3) {
        if (Cur_CBn != 0 || Cur_CPr < 0 || Cur_CPr >= BankSlots)
            return;
        const ComboRef &slot = TRT_COMB[0][static_cast<size_t>(Cur_CPr)];
        if (!slot || !T4_CMBE)
            return;
        T4_CMBE->CopyFrom(*slot);
        ComboSlotKnown = true;
        Seq_Module::dropFunctionsHistory();
        T4_CMBE->Display();
    }
}

void cancelSlotFollowUp()
{
    SlotFollowUp = 0;
    if (QCoreApplication::instance()) {
        if (QTimer *timer = slotFollowUpTimer())
            timer->stop();
    }
}

} // namespace MIDI_Module
