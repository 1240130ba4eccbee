#pragma once

// Asking before a load, a receive or a transmit replaces sounds that only the
// computer's banks hold: a slot marked as changed on the computer and not
// sent to the synth since (SlotMarks.h). Whether the sound is also in a file
// the program does not know, and the question does not say.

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
// bank ("12 slots of Program Bank D hold sounds changed on the computer and
// not sent to the synth. Replace them?"); empty when no marked slot is among
// them.
QString question(const std::vector<Bank> &banks);

// What a question about replacing whole banks in memory says is lost:
// "Sounds changed on the computer and not sent to the synth are lost unless
// they were saved to a file."
QString lossText();

// The questions before replacing whole banks in memory (OK / NO / Cancel in
// the question box; only OK replaces): restoring the factory presets, and
// initialising program bank 0-3 or, for -1, the combo bank. Each says what
// is lost and that NO keeps the banks as Cancel does.
QString factoryPresetsQuestion();
QString initializeQuestion(int programBank);

// True when no marked slot would be replaced, or the user answered OK to the
// question (OK / Cancel). Cancel replaces nothing.
bool mayReplace(const std::vector<Bank> &banks);

// The banks that a bulk receive of the kind replaces (MIDI_Module::
// Receive_TYPE: 1-4 program bank A-D, 7 all data, 9 the combo bank); none for
// any other kind.
std::vector<Bank> receivedBanks(int receiveType);

// The bank slots whose sound on the computer a transmit of the prepared
// queue would replace with another (a phantom bank dumped to a synth bank);
// none when the queue holds the banks' own sounds.
std::vector<Bank> transmittedBanks();

} // namespace ReplaceMarked
