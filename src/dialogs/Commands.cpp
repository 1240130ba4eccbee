#include "Commands.h"

#include <array>

namespace Access_Module {

namespace {

std::array<Opener, WindowCount> &openers()
{
    static std::array<Opener, WindowCount> table;
    return table;
}

} // namespace

void setWindowOpener(Window window, Opener opener)
{
    const int index = static_cast<int>(window);
    if (index < 0 || index >= WindowCount)
        return;
    openers()[static_cast<size_t>(index)] = std::move(opener);
}

bool hasWindowOpener(Window window)
{
    const int index = static_cast<int>(window);
    return index >= 0 && index < WindowCount && static_cast<bool>(openers()[static_cast<size_t>(index)]);
}

void openWindow(Window window)
{
    if (!hasWindowOpener(window))
        return;
    // A copy: the opener may replace itself while it runs.
    const Opener opener = openers()[static_cast<size_t>(window)];
    opener();
}

} // namespace Access_Module
