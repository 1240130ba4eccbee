#pragma once

// The skin pictures, drawn in code once at their fixed sizes and kept for the
// whole run. Our own artwork: dark hardware panels with amber accents, on the
// panel colour 0x221E1E.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <array>

class QPainter;

namespace Skin {

inline constexpr QRgb PanelColour = 0xFF221E1E;

// The pictures drawn when the program is built keep their pixels in the
// program's resources in this format, row after row, picture after picture:
// the format the program draws with, so that start-up takes the pixels where
// they lie, converting nothing. Its words are in the byte order of the
// machine that built the program, which draws them as part of the build.
inline constexpr QImage::Format PictureResourceFormat = QImage::Format_ARGB32_Premultiplied;

// Knob source pictures sknb0 .. sknb56: the knob from its lowest position (0)
// to its highest (56), over a 290-degree sweep; 51 x 54, knob centre at
// (25.5, 29.5). The start-up takes each one's area from (0, 8), 51 x 46.
inline constexpr int KnobPositions = 57;
inline constexpr QSize KnobSourceSize{51, 54};
const QImage &sknb(int position);

// The knob frames as the start-up composes them (KNOBimg 0..57): 51 x 48, frame
// i from sknb(i) (frame 57 repeats 56), the rows from y = 43 down in the panel
// colour, where a knob's value text is drawn.
// They are drawn once, when the program is built (make_skin_pictures draws
// drawKnobFrames 0..56 into the program's resource ":/skin/knobs.rgba"), and
// read from there.
inline constexpr int KnobFrameCount = 58;
inline constexpr QSize KnobFrameSize{51, 48};
const std::array<QImage, KnobFrameCount> &knobFrames();
// The knob frames as the code draws them.
std::array<QImage, KnobFrameCount> drawKnobFrames();

// Draws a knob centred at centre at scale (1: the frames' size), its pointer
// at angleDegrees from straight up, clockwise (-145 lowest .. 145 highest).
void paintKnob(QPainter &painter, QPointF centre, double scale, double angleDegrees);

// The splash artwork p08spl, 557 x 276, with its shape applied: pixels outside
// the shape (and pure white ones) are transparent. Premultiplied ARGB.
// It is drawn once, when the program is built (make_skin_pictures draws
// drawSplashPicture into the program's resource ":/skin/p08spl.rgba"), and
// read from there.
inline constexpr QSize SplashSize{557, 276};
const QImage &p08spl();
// The splash artwork as the code draws it, with its shape applied, in
// ARGB32 (not premultiplied); needs the application's fonts.
QImage drawSplashPicture();
// The shape p08splmask, 557 x 276 greyscale: black shows, white hides.
const QImage &p08splmask();

// Button edges: the left edge with the body, stretched to a button's width in
// the up and down looks and drawn at its own size in the hover look (128 x 18,
// wider than any button), and the right edges drawn at their own size 5 pixels
// before a button's right edge (5 x 18). "_Dn"/"_dn": pressed.
inline constexpr QSize ButtonLeftSize{128, 18};
inline constexpr QSize ButtonRightSize{5, 18};
const QImage &TButt_Left();
const QImage &TButt_Right();
const QImage &TButt_Left_Dn();
const QImage &TButt_Right_dn();

// LED switch pictures, off and on, 20 x 11.
inline constexpr QSize LedSize{20, 11};
const QImage &IledR0();
const QImage &IledR1();

// The small arrow at the right end of a value box, 9 x 6.
inline constexpr QSize SmallArrSize{9, 6};
const QImage &SmallArr();

// The background of an envelope graph, 216 x 68 (the graph's own size).
inline constexpr QSize EnvBkSize{216, 68};
const QImage &EnvBk();

// The 128 keys as one miniature keyboard strip, 25 pixels an octave from key 0
// at x = 0 (key 127 ends at x = 266), 269 x 18: dark, and bright for the keys
// of a zone.
inline constexpr QSize KeyStripSize{269, 18};
inline constexpr int KeyStripOctaveWidth = 25;
const QImage &uOct127drk();
const QImage &uOct127();

// The window knob's vertical strip and its thumb, drawn 4 pixels from the
// strip's left. The strip fits the V-Piano's strips' place (18 x 90 in a
// window 120 pixels high); the thumb travels the strip's height less its own,
// 78 pixels.
inline constexpr QSize SliderVBlueSize{18, 90};
inline constexpr QSize ThumbBlueSize{10, 12};
const QImage &SliderVBlue();
const QImage &ThumbBlue();

// The view arrows of the editor toolbar, 10 x 10, blue: pointing right
// (ButArrBlueRt) and pointing down (ButArrBlueDn).
inline constexpr QSize ButArrBlueSize{10, 10};
const QImage &ButArrBlueRt();
const QImage &ButArrBlueDn();

} // namespace Skin
