#pragma once

// Reading a stored parameter back from the edit buffers, for the drawn
// controls that show what is stored rather than the value they are given.
namespace EditBufferBytes {

// The byte at `offset` of the layer or voice at `layerBase`: program layers
// (bases 0 and 200) from part `part`'s edit buffer, combo voices (0x200,
// 0x300, 0x400, 0x500) from the combo edit buffer. -1 when there is no such
// byte (another base, an offset outside the layer or voice, a part outside
// 0-3, no buffer).
int storedByte(int part, int layerBase, int offset);

} // namespace EditBufferBytes
