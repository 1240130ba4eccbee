#pragma once

// The pictures of the two keyboard controls, drawn in code once at their
// fixed sizes and kept for the whole run: the keys of the piano keyboard
// (GrandPiano_Class) and the strip and pressed-key markers of the key-range
// strip (GrandPiano_Cl). The layouts the controls hit-test against are here
// too, so that pictures and hit zones never disagree.

#include <QImage>
#include <QSize>

#include <array>

namespace Skin {

// Piano keyboard: an octave is 126 pixels, seven white keys of 18. The left
// edge of each semitone's picture within its octave (C, C#, D ... B).
inline constexpr int PianoOctaveWidth = 126;
inline constexpr std::array<int, 12> PianoKeyLeft{0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};
inline constexpr QSize PianoWhiteKeySize{18, 96};
inline constexpr QSize PianoSharpKeySize{11, 63};

// True for the semitones C#, D#, F#, G#, A#.
constexpr bool isSharp(int semitone)
{
    return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}

// The picture of a semitone (0-11) released or pressed: key_Cu/key_Cd ...
// key_Bu/key_Bd for the white keys, key_Su/key_Sd for every sharp. A white
// key is transparent where its neighbouring sharps lie over it, so that it
// can be drawn alone without hiding them.
const QImage &pianoKey(int semitone, bool pressed);

// Key-range strip: all 128 keys in one picture of 676 x 48, white keys 9
// pixels apart (an octave is 63), sharps 8 pixels wide in rows 0-28.
inline constexpr QSize OctaveStripSize{676, 48};
inline constexpr int StripOctaveWidth = 63;
inline constexpr int StripWhiteKeyWidth = 9;
inline constexpr int StripSharpWidth = 8;
inline constexpr int StripSharpRows = 29;
// Left edge of each semitone's marker within its octave.
inline constexpr std::array<int, 12> StripMarkerLeft{0, 6, 9, 15, 18, 27, 33, 36, 42, 45, 51, 54};

// The whole strip with every key released.
const QImage &OctaveLG127();
// The pressed-key markers, by shape: C and F (keyGC), the sharps (keyGS), D,
// G and A (keyGD), E and B (keyGB).
const QImage &keyGC();
const QImage &keyGS();
const QImage &keyGD();
const QImage &keyGB();

} // namespace Skin
