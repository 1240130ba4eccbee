// Stands in for the MIDI senders until they land: only the edit-buffer copy.
#include "core/SoundSenders.h"

#include "core/Stores.h"

namespace ZZZZZ {

void Send_Edit_Program(Rodev_program &program, bool copy)
{
    const int part = Program_Module::CUR_CHANNEL;
    if (!copy || part < 0 || part >= static_cast<int>(Declaration_Module::T4_PRGE.size()))
        return;
    ProgramRef &buffer = Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
    if (!buffer)
        buffer = std::make_shared<Rodev_program>();
    buffer->CopyFrom(program);
}

void Send_Edit_Combo(Rodev_Combo &combo, bool copy)
{
    if (!copy)
        return;
    if (!Declaration_Module::T4_CMBE)
        Declaration_Module::T4_CMBE = std::make_shared<Rodev_Combo>();
    Declaration_Module::T4_CMBE->CopyFrom(combo);
}

} // namespace ZZZZZ
