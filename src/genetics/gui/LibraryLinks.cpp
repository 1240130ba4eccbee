/*
 * Holds two process-wide drag buffers, one for programs and one for combos, each a vector with a
 * separate count. A drag resets the count and appends copies, and the drop then reads entries by
 * index.
 */
#include "LibraryLinks.h"

#include "core/Stores.h"

#include <vector>

namespace LibraryLinks {

namespace {

constexpr int DragLimit = 10001;

struct Buffer
{
    std::vector<ProgramRef> programs;
    int programCount = 0;
    std::vector<ComboRef> combos;
    int comboCount = 0;
};

// Created on first use and shared by all the functions below.
Buffer &buffer()
{
    static Buffer b;
    return b;
}

template <typename Record>
bool add(std::vector<std::shared_ptr<Record>> &list, int &count, const Record &record)
{
    // The buffer gets its own copy, so the source may change while the drag is under way.
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(record);
    return Declaration_Module::appendLimited(list, count, DragLimit, std::move(copy));
}

template <typename Ref>
Ref entry(const std::vector<Ref> &list, int i)
{
    // The limit is the vector's size, not the count: an index past the count can still give an
    // older sound.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : Ref();
}

} // namespace

void resetProgramDrag()
{
    buffer().programCount = 0;
}

void resetComboDrag()
{
    buffer().comboCount = 0;
}

bool dragProgram(const Rodev_program &program)
{
    return add(buffer().programs, buffer().programCount, program);
}

bool dragCombo(const Rodev_Combo &combo)
{
    return add(buffer().combos, buffer().comboCount, combo);
}

int programDragCount()
{
    return buffer().programCount;
}

int comboDragCount()
{
    return buffer().comboCount;
}

ProgramRef programDragEntry(int i)
{
    return entry(buffer().programs, i);
}

ComboRef comboDragEntry(int i)
{
    return entry(buffer().combos, i);
}

bool programDragUsed()
{
    // Looks at the vector because a reset clears only the count.
    return !buffer().programs.empty();
}

bool comboDragUsed()
{
    return !buffer().combos.empty();
}

void addCurrentProgramToLibrary()
{
}

void addCurrentComboToLibrary()
{
}

} // namespace LibraryLinks
