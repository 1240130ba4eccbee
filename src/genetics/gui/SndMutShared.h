#pragma once

// What the parts of the genetics window share (SndMut*.cpp): the mode in
// force, the parent banks' names, the list rows' sizes, the entries of the
// Top Offspring stores and the audition of a record.

#include "core/SoundSenders.h"
#include "core/Stores.h"

#include <vector>

namespace SndMutShared {

inline constexpr int ListRowHeight = 16;
inline constexpr int KidListHeight = 300;

inline constexpr const char *motherBanks[] = {"Bank A", "Bank B", "Bank C", "Bank D", "Combo Bank"};
inline constexpr const char *fatherBanks[] = {"Program Bank A", "Program Bank B", "Program Bank C", "Program Bank D",
                                              "Combo Bank"};

inline bool programMode()
{
    return Program_Module::Rodev_Mode == Program_Module::ModeProgram;
}

inline bool comboMode()
{
    return Program_Module::Rodev_Mode == Program_Module::ModeCombo;
}

inline bool isProgramBank(int bank)
{
    return bank >= 0 && bank < Declaration_Module::ProgramBanks;
}

template <typename Ref>
Ref entryAt(const std::vector<Ref> &store, int count, int index)
{
    if (index < 0 || index >= count || index >= static_cast<int>(store.size()))
        return {};
    return store[static_cast<size_t>(index)];
}

// Auditions a record: the synth's edit buffer and the editor's take it. The
// record display that the sender runs keeps its own refresh from echoing.
inline void auditionProgram(Rodev_program &program)
{
    ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
}

inline void auditionCombo(Rodev_Combo &combo)
{
    ZZZZZ::Send_Edit_Combo(combo, Declaration_Module::LIVEEDIT);
}

} // namespace SndMutShared
