/*
 * Turns a layer or voice base plus an offset into an index into a record's Data and returns that
 * byte as 0 to 255, so that -1 stays free to mean no such byte.
 */
#include "EditBufferBytes.h"

#include "core/Stores.h"

namespace EditBufferBytes {

namespace {
constexpr int LayerSize = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int Voices = 4;
} // namespace

int storedByte(int part, int layerBase, int offset)
{
    using namespace Declaration_Module;
    if (layerBase == 0 || layerBase == LayerSize) {
        if (offset < 0 || offset >= LayerSize || part < 0 || part >= static_cast<int>(T4_PRGE.size()))
            return -1;
        const ProgramRef &program = T4_PRGE[static_cast<size_t>(part)];
        const int at = layerBase + offset;
        return program && at < program->Data.size() ? static_cast<unsigned char>(program->Data[at]) : -1;
    }
    // Base 0x300 gives voice 1, and offset 5 then reads index 0x105; a base such as 0x280 fails
    // the remainder test.
    const int voice = (layerBase - ComboBase) / VoiceSpan;
    if (layerBase < ComboBase || (layerBase - ComboBase) % VoiceSpan != 0 || voice >= Voices)
        return -1;
    if (offset < 0 || offset >= VoiceSpan || !T4_CMBE)
        return -1;
    const int at = layerBase - ComboBase + offset;
    return at < T4_CMBE->Data.size() ? static_cast<unsigned char>(T4_CMBE->Data[at]) : -1;
}

} // namespace EditBufferBytes
