#pragma once

#include <array>

// A first-in, first-out queue of integer triples (NRPN number, value, MIDI
// channel): the received-NRPN queue. The triples held are at positions
// 0 .. Count - 1 in arrival order; position 0 is the head.
class ColClass
{
public:
    // Triples it can hold; a triple added to a full queue is dropped.
    static constexpr int Capacity = 2000;

    std::array<int, Capacity + 1> A{};
    std::array<int, Capacity + 1> B{};
    int Count = 0;
    std::array<int, Capacity + 1> C{};

    // Appends a triple; false (and nothing stored) when the queue is full.
    bool Add(int a, int b, int c);
    // Drops the head triple; does nothing when the queue is empty.
    void Remove();
};
