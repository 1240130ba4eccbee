/*
 * Keeps three parallel arrays in step as one queue, shifting the remaining triples down on
 * removal.
 */
#include "midi/ColClass.h"

#include <algorithm>

bool ColClass::Add(int a, int b, int c)
{
    if (Count < 0 || Count >= Capacity)
        return false;
    A[static_cast<size_t>(Count)] = a;
    B[static_cast<size_t>(Count)] = b;
    C[static_cast<size_t>(Count)] = c;
    ++Count;
    return true;
}

void ColClass::Remove()
{
    if (Count <= 0)
        return;
    // With Count 3, positions 1 and 2 move to 0 and 1, and position 2 is zeroed.
    for (auto *column : {&A, &B, &C}) {
        std::copy(column->begin() + 1, column->begin() + Count, column->begin());
        (*column)[static_cast<size_t>(Count - 1)] = 0;
    }
    --Count;
}
