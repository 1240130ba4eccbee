#include "ParameterMaps.h"

namespace MapModule {

namespace {

// Every number of the table is distinct, lies in 0-119 and leaves out exactly
// 102, 103, 104, 109 and 117; the two maps are inverses of each other.
constexpr bool mapsAreInverse()
{
    int mapped = 0;
    for (int o = 0; o < MappedOffsets; ++o) {
        const int n = PMAP[static_cast<std::size_t>(o)];
        if (n < 0 || n > HighestMappedNrpn || PAMP[static_cast<std::size_t>(n)] != o)
            return false;
    }
    for (int n = 0; n < static_cast<int>(PAMP.size()); ++n)
        if (PAMP[static_cast<std::size_t>(n)] != NoOffset)
            ++mapped;
    return mapped == MappedOffsets;
}
static_assert(mapsAreInverse());
static_assert(PAMP[102] == NoOffset && PAMP[103] == NoOffset && PAMP[104] == NoOffset
              && PAMP[109] == NoOffset && PAMP[117] == NoOffset);

constexpr int CategoryOffset = 117;
constexpr int LastVoiceOffset = 255;

// Bases of the blocks whose offsets 0-114 go out through the map.
constexpr std::array<int, 6> BlockBases{0, 200, 0x200, 0x300, 0x400, 0x500};

} // namespace

bool MphMap_On = false;

void MphMap()
{
    MphMap_On = true;
}

void MphPam()
{
}

int outgoingNrpn(int number)
{
    for (int base : BlockBases) {
        const int offset = number - base;
        if (offset >= 0 && offset < MappedOffsets)
            return base + PMAP[static_cast<std::size_t>(offset)];
        // Sent as it is, the offset would change the mapped parameter that
        // owns this number.
        if (offset >= MappedOffsets && offset <= HighestMappedNrpn && PAMP[static_cast<std::size_t>(offset)] != NoOffset)
            return NoNumber;
    }
    return number;
}

int receivedOffset(int distance)
{
    if (distance < 0 || distance > LastVoiceOffset)
        return NoOffset;
    if (distance == CategoryOffset || distance > HighestMappedNrpn)
        return distance;
    return PAMP[static_cast<std::size_t>(distance)];
}

} // namespace MapModule
