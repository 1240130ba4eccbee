#include "SequencerSteps.h"

namespace Seq_Module {

std::array<int, Steps> SEQ_PARM{};

void initialize()
{
    SEQ_PARM = {};
}

} // namespace Seq_Module
