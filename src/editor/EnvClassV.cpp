/*
 * Turns an envelope's stored bytes into a five-point line and turns drags of its handles back into
 * parameter edits. ValueX holds segment lengths and ValueY levels; SetValueX and SetValueY store
 * one of them and work out the pixel places XX and YY, which both painting and hit testing read.
 * E_Open has to run first, since it sets the scale, the starting point and which points have
 * handles. A drag depends on the state E_MouseDown saved: the held point, the press position and
 * the values at that moment.
 */
#include "EnvClassV.h"

#include "ControlOwner.h"
#include "EditBufferBytes.h"

#include "controls/ControlEvents.h"
#include "controls/DrawnScale.h"
#include "core/ParameterRoads.h"
#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr QRgb AreaColour = 0xFF5F4405;
constexpr QRgb LineColour = 0xFFC9910E;
constexpr QRgb TextColour = 0xFFF4CFA6;
constexpr int TextSize = 9;
// Keeps the value text from running off the top when the held point is near the upper edge.
constexpr int LowestTextBaseline = 15;
// No parameter sets the length of the sustain segment, so it gets this fixed one, in value units.
constexpr int SustainLength = 80;
constexpr int GrabReach = 6;

// The parameters of each envelope's points: attack, decay, sustain, release.
struct EnvelopeParameters
{
    int attack, decay, sustain, release;
};
// Indexed by TypeX. DrawEnvSnd repeats these offsets in its cases, so the two must be changed
// together.
constexpr std::array<EnvelopeParameters, 3> Parameters{{{28, 29, 30, 31}, {36, 37, 38, 39}, {66, 67, 68, 69}}};

} // namespace

void EnvClassV::E_Open()
{
    Initialize(0, 0, Skin::EnvBkSize.width(), Skin::EnvBkSize.height(), 3);
}

void EnvClassV::Initialize(int Eleft_, int ETop_, int EWidth_, int EHeight_, int)
{
    Eleft = Eleft_;
    ETop = ETop_;
    EWidth = EWidth_;
    EHeight = EHeight_;
    NumberOfLines = 3;
    SkipY[1] = SkipY[3] = SkipY[4] = true;
    Box[1] = Box[2] = Box[4] = true;
    MaxX = 127;
    MinY = 0;
    MaxY = 127;
    // At 68 pixels high this is 56 / 127, about 0.44 pixels a unit. With the three dragged lengths
    // at 127 and the sustain at 80, the last point stands near x 213, still inside the 216-pixel
    // width.
    Scale = static_cast<float>(static_cast<double>(EHeight - 12) / (MaxY - MinY));
    // Scale and this start must be set before the calls below, because every later x is added up
    // from XX[0].
    XX[0] = 10;
    SetValueY(1, 127);
    SetValueX(3, SustainLength);
}

void EnvClassV::SetValueX(int point, int value)
{
    if (point <= 0 || point >= static_cast<int>(ValueX.size()))
        return;
    ValueX[static_cast<size_t>(point)] = value;
    // Each x builds on the one before, so a longer attack pushes all later points right. Attack 64
    // and decay 32 give x 38 and 52, with fractions cut off at each step.
    for (size_t k = 1; k <= 10; ++k)
        XX[k] = static_cast<int>(XX[k - 1] + shownX(k) * static_cast<double>(Scale));
}

void EnvClassV::SetValueY(int point, int level)
{
    if (point < 0 || point >= static_cast<int>(ValueY.size()))
        return;
    ValueY[static_cast<size_t>(point)] = level - offset;
    // Point 3 copies the sustain level of point 2, which keeps the sustain segment flat; a level
    // set for point 3 itself is overwritten here.
    ValueY[3] = ValueY[2];
    // Level 0 stands 5 pixels above the bottom edge and higher levels go up: at height 68, level
    // 64 gives y 34.
    for (size_t k = 0; k <= 10; ++k)
        YY[k] = static_cast<int>((EHeight - 5) - shownY(k) * static_cast<double>(Scale));
}

int EnvClassV::shownX(size_t point) const
{
    return ControlEvents::nearestInRange(ValueX[point], 0, MaxX);
}

int EnvClassV::shownY(size_t point) const
{
    // The range applies to the parameter value, so the offset is added for the limit and taken off
    // again.
    return ControlEvents::nearestInRange(ValueY[point] + offset, MinY, MaxY) - offset;
}

int EnvClassV::parameterX(int point) const
{
    if (TypeX < 0 || TypeX >= static_cast<int>(Parameters.size()))
        return -1;
    const EnvelopeParameters &p = Parameters[static_cast<size_t>(TypeX)];
    switch (point) {
    case 1: return p.attack;
    case 2: return p.decay;
    case 4: return p.release;
    // Points 0 and 3 have no length parameter; -1 makes ValueChangedX send nothing.
    default: return -1;
    }
}

int EnvClassV::parameterY(int point) const
{
    if (TypeX < 0 || TypeX >= static_cast<int>(Parameters.size()) || point != 2)
        return -1;
    return Parameters[static_cast<size_t>(TypeX)].sustain;
}

void EnvClassV::ValueChangedX(int point, int value)
{
    const int parameter = parameterX(point);
    // LayerID is the base added to the offset: the VCA decay of voice 0x300 goes out as 0x300 +
    // 37.
    if (parameter >= 0)
        Program_Module::PRG_Parameter(VoiceX, parameter + LayerID, value);
}

void EnvClassV::ValueChangedY(int point, int level)
{
    const int parameter = parameterY(point);
    if (parameter >= 0)
        Program_Module::PRG_Parameter(VoiceX, parameter + LayerID, level);
}

void EnvClassV::DrawEnvSnd(int param, ControlOwner &owner)
{
    const int value = EditBufferBytes::storedByte(VoiceX, LayerID, param);
    // A negative result moves no point, but the graph is still repainted.
    if (value >= 0) {
        switch (param) {
        case 28: case 36: case 66: SetValueX(1, value); break;
        case 29: case 37: case 67: SetValueX(2, value); break;
        case 30: case 38: case 68: SetValueY(2, value); break;
        case 31: case 39: case 69: SetValueX(4, value); break;
        default: break;
        }
    }
    owner.repaintArea(area());
}

bool EnvClassV::showsOffset(int offset) const
{
    switch (TypeX) {
    case 0: return offset >= 28 && offset <= 31;
    // 35 here and 65 below match no case in DrawEnvSnd, so they bring a repaint without moving a
    // point.
    case 1: return offset >= 35 && offset <= 39;
    case 2: return offset >= 65 && offset <= 69;
    default: return false;
    }
}

bool EnvClassV::E_MouseDown(int x, int y)
{
    DragOn = false;
    // Where handles overlap, the lower point wins: with decay 0 and sustain 127, points 1 and 2
    // coincide and the attack is grabbed.
    for (int i = 0; i <= NumberOfLines + 1; ++i) {
        const size_t p = static_cast<size_t>(i);
        const bool inX = XX[p] + Eleft - GrabReach < x && x < XX[p] + Eleft + GrabReach;
        const bool inY = YY[p] + ETop - GrabReach < y && y < YY[p] + ETop + GrabReach;
        if (inX && inY && Box[p]) {
            DownIndex = i;
            Down = true;
            CurrentY = y;
            CurrentX = x;
            DragOn = true;
            // A value outside the range (from the synth or a file) is drawn
            // at the nearer end: the drag counts from there.
            DValX = shownX(p);
            DvalY = shownY(p);
            return true;
        }
    }
    return false;
}

void EnvClassV::E_MouseDrag(int x, int y)
{
    if (!DragOn)
        return;
    // One mouse pixel counts as one value unit, not one graph pixel: from 40, a drag 30 pixels
    // right gives 70, while the point moves about 13 pixels.
    const size_t held = static_cast<size_t>(DownIndex);
    if (x != xxx) {
        xxx = x;
        // Where the point already stands changes nothing: a value outside the
        // range is kept until the drag moves the point into it.
        const int nextX = std::clamp(DValX + (x - CurrentX), 0, MaxX);
        if (nextX == shownX(held))
            return;
        SetValueX(DownIndex, nextX);
        ValueChangedX(DownIndex, ValueX[held]);
    }
    if (y != yyy) {
        if (SkipY[held])
            return;
        yyy = y;
        // Screen y grows downward, so the difference is reversed to make an upward drag raise the
        // level.
        const int nextY = std::clamp(DvalY + (CurrentY - y) + offset, MinY, MaxY);
        if (nextY == shownY(held) + offset)
            return;
        SetValueY(DownIndex, nextY);
        ValueChangedY(DownIndex, ValueY[held] + offset);
    }
}

void EnvClassV::E_MouseUp(int, int, ControlOwner &owner)
{
    DragOn = false;
    Down = false;
    // The repaint comes after Down is cleared, so the value text disappears.
    owner.repaintArea(area());
}

bool EnvClassV::IsMe(int x, int y) const
{
    return Left < x && x < Left + HitWidth && Top < y && y < Top + HitHeight;
}

QRect EnvClassV::area() const
{
    return {Left + Eleft, Top + ETop, EWidth, EHeight};
}

void EnvClassV::ParEnvel(QPainter &g, float scale) const
{
    g.save();
    if (DrawnScale::mapOnto(g, area(), scale))
        paintGraph(g);
    g.restore();
}

void EnvClassV::paintGraph(QPainter &p) const
{
    p.drawImage(QRect(0, 0, EWidth, EHeight), Skin::EnvBk());
    const int last = NumberOfLines + 1;
    QPolygon shape;
    for (int i = 0; i <= last; ++i)
        shape << QPoint(XX[static_cast<size_t>(i)], YY[static_cast<size_t>(i)]);
    // The polygon closes itself from the last point to the first. The fill has no pen, so that
    // closing edge gets no line; the envelope's own segments are drawn separately below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(AreaColour));
    p.drawPolygon(shape);

    p.setPen(QColor::fromRgb(LineColour));
    for (int i = 0; i < last; ++i)
        p.drawLine(shape.point(i), shape.point(i + 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(LineColour));
    for (int i = 0; i <= last; ++i)
        if (Box[static_cast<size_t>(i)])
            p.drawEllipse(QRect(shape.point(i) - QPoint(2, 2), QSize(4, 4)));

    if (Down) {
        const size_t held = static_cast<size_t>(DownIndex);
        p.setFont(Skin::font(QString(), TextSize));
        p.setPen(QColor::fromRgb(TextColour));
        // The text gives the stored numbers, even when they lie outside the range and the point is
        // drawn at its end.
        const QString text = QString::number(ValueX[held]) + QStringLiteral(" , ") + QString::number(ValueY[held] + offset);
        p.drawText(QPoint(XX[held] + 5, std::max(YY[held], LowestTextBaseline)), text);
    }
}
