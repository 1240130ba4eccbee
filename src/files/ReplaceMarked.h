#pragma once

// Asking before a load or a receive replaces sounds that only the computer
// holds: a slot marked as changed on the computer and not sent (SlotMarks.h)
// holds a sound that is neither on the synth nor in a file.

#include <QString>

#include <bitset>
#include <vector>

namespace ReplaceMarked {

constexpr int Slots = 128;

// A bank about to be replaced: program bank 0-3, or the combo bank (0), and
// the slots that will be replaced (all of them unless said otherwise).
struct Bank
{
    bool combo = false;
    int bank = 0;
    std::bitset<Slots> slots = std::bitset<Slots>().set();
};

// The question about the marked slots among those, naming how many of which
// bank ("12 slots of Program Bank D hold sounds that are neither on the synth
// nor in a file. Replace them?"); empty when no marked slot is among them.
QString question(const std::vector<Bank> &banks);

// True when no marked slot would be replaced, or the user answered OK to the
// question (OK / Cancel). Cancel replaces nothing.
bool mayReplace(const std::vector<Bank> &banks);

// The banks that a bulk receive of the kind replaces (MIDI_Module::
// Receive_TYPE: 1-4 program bank A-D, 7 all data, 9 the combo bank); none for
// any other kind.
std::vector<Bank> receivedBanks(int receiveType);

} // namespace ReplaceMarked
