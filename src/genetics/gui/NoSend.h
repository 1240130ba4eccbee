#pragma once

#include "core/Stores.h"

// While it lives, the program shows without sending (Declarations::GONOT);
// it puts back whatever was there before, so brackets nest.
class NoSend
{
public:
    NoSend()
        : previous_(Declarations::GONOT)
    {
        Declarations::GONOT = true;
    }
    ~NoSend() { Declarations::GONOT = previous_; }
    NoSend(const NoSend &) = delete;
    NoSend &operator=(const NoSend &) = delete;

private:
    bool previous_;
};
