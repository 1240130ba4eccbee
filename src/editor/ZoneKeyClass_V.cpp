#include "ZoneKeyClass_V.h"

#include "ControlOwner.h"

#include "controls/ControlEvents.h"
#include "controls/DrawnScale.h"
#include "platform/SkinPictures.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 12> NoteLeft{0, 3, 5, 8, 9, 10, 13, 15, 19, 21, 22, 25};
constexpr int HighestKey = 127;

// Octave and note of a key, rounding down also below 0.
int octaveOf(int key)
{
    return key >= 0 ? key / 12 : -((-key + 11) / 12);
}

int noteOf(int key)
{
    return key - 12 * octaveOf(key);
}

} // namespace

void ZoneKeyClass_V::Constructor(int Left_, int Top_, int, int, bool Visible_)
{
    Left = Left_;
    Top = Top_;
    Visible = Visible_;
    Width = Skin::KeyStripSize.width();
    Height = Skin::KeyStripSize.height();
}

int ZoneKeyClass_V::leftEdge(int key)
{
    // Keys far outside 0-127 (a damaged record) lie far off the strip all
    // the same; the bound keeps the arithmetic within range.
    key = std::clamp(key, -1200, 1200);
    return octaveOf(key) * Skin::KeyStripOctaveWidth + NoteLeft[static_cast<size_t>(noteOf(key))];
}

int ZoneKeyClass_V::rightEdge(int key)
{
    return leftEdge(key) + 1;
}

void ZoneKeyClass_V::Set_KeyZone(int keyL, int keyR, ControlOwner &owner)
{
    KeyL = keyL;
    KeyR = keyR;
    mValueL = keyL;
    mValueR = keyR;
    if (Visible)
        owner.repaintArea(area());
}

void ZoneKeyClass_V::Paint(QPainter &g, float scale) const
{
    if (!Visible)
        return;
    g.save();
    if (DrawnScale::mapOnto(g, area(), scale)) {
        g.drawImage(0, 0, Skin::uOct127drk());
        // A key beyond the strip's 128 (a split point above 127 from the
        // synth or a file) shows at its nearer end: layer B's zone from such
        // a split is key 127, as from 127 itself.
        const int keyL = ControlEvents::nearestInRange(KeyL, 0, HighestKey);
        const int keyR = ControlEvents::nearestInRange(KeyR, 0, HighestKey);
        const int xL = leftEdge(keyL);
        const int xR = rightEdge(keyR);
        if (keyL <= keyR && xR - xL >= 1) {
            const QRect bright(xL, 0, xR - xL, Height);
            g.drawImage(bright, Skin::uOct127(), bright);
        }
    }
    g.restore();
}

bool ZoneKeyClass_V::IsMe(int x, int y) const
{
    return DrawnScale::hits(Visible, Left, Top, Width, Height, x, y);
}
