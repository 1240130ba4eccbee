#pragma once

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QByteArray>

namespace TestRecords {

// Bytes 0..n-1 with byte i = (i * step + offset) mod 256: every top bit pattern occurs.
QByteArray pattern(int n, int step = 7, int offset = 0);

ProgramRef program(const QByteArray &data);
ProgramRef patternProgram(int seed);
ComboRef combo(const QByteArray &data);
ComboRef patternCombo(int seed);

// Resets every store and state variable through the modules' own
// initialisers, then runs the start-up of the edit buffers and the header.
void resetStores();

// Fills all four program banks and the combo bank with distinct records.
void fillBanks();

} // namespace TestRecords
