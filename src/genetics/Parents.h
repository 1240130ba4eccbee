#pragma once

// The parents of a breeding run and the groups of parameters that the user
// can keep out of it.

#include <QByteArray>
#include <QString>

#include <vector>

namespace Genetics {

// Parent banks: 0-3 the program banks A-D, 4 the combo bank.
constexpr int ComboBank = 4;
constexpr int GroupCount = 21;

// The parent data of one layer or voice: for base 0 or 200 the 184 bytes of
// that layer of program EVL_PROG (bank, slot) followed by the program's
// name; for base 0x200-0x500 the 184 bytes of that voice of combo
// TRT_COMB (0, slot), whatever the bank, followed by the combo's name. Any
// other base, a bank or slot outside the stores, or an empty slot give the
// empty data (which breeds as 200 zero bytes).
QByteArray Set_Data(int bank, int slot, int base);

// The layer or voice base that layer/voice button `index` (0-3) chooses for
// a parent from `bank`: program banks 0 (A) and 200 (B), where buttons 2 and
// 3 keep `current`; the combo bank 0x200-0x500 for voices 1-4. Any other
// bank or index keeps `current`.
int parentBase(int bank, int index, int current);

// The layer or voice offsets of exclusion group g (0-20), in increasing
// order; empty for a group without offsets or outside 0-20.
std::vector<int> groupOffsets(int group);

// The caption of a parent list row: k + 1 in three digits.
QString rowNumber(int k);

} // namespace Genetics
