#pragma once

// One envelope of a layer or voice (filter, VCA or envelope 3) drawn as a
// small graph into its owner panel (ControlOwner.h), whose points 1, 2 and 4
// the user drags to set attack, decay, sustain and release.
//
// The panel sets TypeX (0 filter, 1 VCA, 2 envelope 3), LayerID (the base of
// the layer or voice it shows), VoiceX (the part whose record it shows, for
// program layers) and Left / Top (its layout). It hands on a press inside the
// 218 x 80 box at (Left, Top) (IsMe) and the drags and the release, in box
// pixels: unscaled panel pixels minus Left and Top.
//
// An edit goes out through Program_Module::PRG_Parameter, once per change,
// for the edited layer or voice only (an envelope does not follow the links)
// and for the part the envelope shows. The graph is not redrawn by the drag
// itself: the road's refresh reaches the panel, which calls DrawEnvSnd for
// the changed parameter; DrawEnvSnd reads the stored byte back and moves the
// point.

#include <QRect>

#include <array>

class ControlOwner;
class QPainter;

class EnvClassV
{
public:
    // The panel's hit box for an envelope, from (Left, Top).
    static constexpr int HitWidth = 218;
    static constexpr int HitHeight = 80;

    std::array<bool, 11> Box{};   // a point with a handle, which can be grabbed: 1, 2, 4
    int CurrentX = 0;             // the press that grabbed a point, box pixels
    int CurrentY = 0;
    bool Down = false;            // a point is held: its value text shows
    int DownIndex = 0;
    bool DragOn = false;
    int DValX = 0;                // the held point's values at the press, where it is drawn
    int DvalY = 0;
    int EHeight = 0;              // 68
    int Eleft = 0;                // the graph's origin within the box: 0, 0
    int ETop = 0;
    int EWidth = 0;               // 216
    int MaxX = 127;
    int MaxY = 127;
    int MinY = 0;
    int NumberOfLines = 3;        // points 0 to 4
    int offset = 0;               // parameter value = ValueY + offset
    std::array<bool, 13> SkipY{}; // a point that does not move vertically: 1, 3, 4
    int TypeX = 0;
    // The values as stored, also one outside the range (from the synth or a
    // file): such a point is drawn, grabbed and dragged from the nearer end.
    std::array<int, 13> ValueX{}; // length of the segment ending at point i
    std::array<int, 13> ValueY{}; // level of point i
    std::array<int, 13> XX{};     // point i in box pixels
    int xxx = 0;                  // the last drag position looked at
    std::array<int, 13> YY{};
    int yyy = 0;
    int LayerID = 0;              // 0, 200, 0x200, 0x300, 0x400, 0x500
    int VoiceX = 0;               // the part whose edit buffer a program-layer envelope shows and edits
    int Left = 0;                 // place on the panel, unscaled
    int Top = 0;
    float Scale = 0;              // box pixels per value unit

    // Called once by the panel after making the envelope.
    void E_Open();
    void Initialize(int Eleft_, int ETop_, int EWidth_, int EHeight_, int lines);

    // param: a layer or voice offset. Reads its stored byte, moves the
    // matching point, and repaints the graph.
    void DrawEnvSnd(int param, ControlOwner &owner);
    // Draws the graph into the panel's painter at the panel's scale.
    void ParEnvel(QPainter &g, float scale) const;

    void SetValueX(int point, int value);
    void SetValueY(int point, int level);
    void ValueChangedX(int point, int value);
    void ValueChangedY(int point, int level);

    // True when the press (box pixels) grabbed a point; the panel then hands
    // on the drags and the release.
    bool E_MouseDown(int x, int y);
    void E_MouseDrag(int x, int y);
    void E_MouseUp(int x, int y, ControlOwner &owner);

    // The offsets the panel hands to this envelope's DrawEnvSnd: 28-31 to the
    // filter envelope, 35-39 to the VCA envelope, 65-69 to envelope 3.
    // (DrawEnvSnd itself moves a point by the offset alone.)
    bool showsOffset(int offset) const;
    // The panel's hit test, in unscaled panel pixels.
    bool IsMe(int x, int y) const;
    // Where the graph is drawn, unscaled panel pixels.
    QRect area() const;
    // The parameter offset a point moves horizontally (X) or vertically (Y)
    // for this envelope, or -1.
    int parameterX(int point) const;
    int parameterY(int point) const;

private:
    // Where point i stands on the graph: its value, or the nearer end of the
    // range for one outside it.
    int shownX(size_t point) const;
    int shownY(size_t point) const;
    void paintGraph(QPainter &p) const;
};
