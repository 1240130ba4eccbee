#pragma once

#include <array>

// The step values that the sequencer page shows.
namespace Seq_Module {

constexpr int Steps = 64;

// Step index 16 x track + position (tracks 0-3, positions 0-15).
extern std::array<int, Steps> SEQ_PARM;

// Module initialiser: every step 0.
void initialize();

} // namespace Seq_Module
