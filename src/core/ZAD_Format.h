#pragma once

#include "Rodev_Combo.h"
#include "Rodev_program.h"

#include <QByteArray>
#include <QList>

// The bulk-transmit queue: complete program and combo dumps in the order in
// which the Transmit window sends them, or a bank file writer writes them.
namespace ZAD_Format {

extern QList<QByteArray> Q_BANK_Q;

// Starts a new, empty queue; the old one and its items are dropped.
void newQueue();

// Append the dump of one sound. A record that does not give a complete dump
// (the wrong size) is not queued, so no malformed message reaches the synth.
void Format_Program_Set(const Rodev_program &program, int bank, int number);
void Format_Combo_Set(const Rodev_Combo &combo, int bank, int number);

// Append the 128 dumps of a bank, after starting a new queue when asked.
// Empty slots are skipped.
void Format_Program_Bank(int bank, bool startNewQueue);
void Format_Combo_Bank(int bank, bool startNewQueue);

// Queue item `index` (from 0) went out to the synth: the bank slot it wrote
// holds on the computer the sound that was queued (a new record, and its rows
// shown anew, only where the slot held something else, as after a phantom
// bank's dump), and the slot's mark clears (SlotMarks.h) where it surely
// reached the synth (`reached`): one that left while the MIDI service was
// interrupted keeps the slot marked. An item that the functions above did
// not queue changes nothing.
void Item_Sent(int index, bool reached = true);

// A bank slot of the computer's banks: program bank 0-3, or the combo bank (0).
struct QueuedSlot
{
    bool combo = false;
    int bank = 0;
    int slot = 0;
};
// The slots whose sound on the computer a transmit of the whole queue would
// replace with another sound (Item_Sent), in queue order: none for a queue
// of the banks' own sounds.
QList<QueuedSlot> slotsReplacedBySending();

} // namespace ZAD_Format
