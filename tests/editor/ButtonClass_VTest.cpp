/*
 * Checks a drawn push button: where its caption starts, which points hit it, which pixels of its
 * owner's image it changes, and when it raises its callbacks. The fixture puts one button over an
 * image filled with a sentinel colour, so a pixel that no longer holds the sentinel was drawn by
 * the call under test. Tests that read the image end their painter first, so that drawing is
 * finished when the pixels are compared.
 */
#include "controls/ButtonLook.h"
#include "editor/ButtonClass_V.h"
#include "support/OwnerPictures.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using OwnerPictures::changedArea;
using OwnerPictures::Sentinel;

class DrawnButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.Constructor(606, 83, 67, 18, QStringLiteral("Voice"), 11, 0xE8BC39, 0, 96, 96, 96, 100, true);
        owner.fill(Sentinel);
    }

    QImage owner{1100, 200, QImage::Format_ARGB32_Premultiplied};
    ButtonClass_V button;
};

TEST(ButtonCaption, LeftEdge)
{
    struct Case
    {
        int width;
        const char *caption;
        int textSize;
        int offset;
        int left;
    };
    // The centred results fit six pixels a character: (67 - 5 * 6) / 2 = 18, and (20 - 9 * 6) / 2
    // = -17, so a caption wider than its button starts left of it. At sizes 9 and 13, or with
    // offset 1, the caption is not centred, and offset -3 ends at 0.
    const Case cases[] = {
        {67, "Voice", 11, 0, 18},   {67, "Voice", 10, 0, 18},  {67, "Voice", 12, 0, 18}, {67, "Voice", 9, 0, 0},
        {67, "Voice", 13, 0, 0},    {67, "Voice", 9, 1, 1},    {67, "Voice", 11, 1, 1},  {67, "Voice", 9, -3, 0},
        {20, "Sequencer", 11, 0, -17},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ButtonLook::captionLeft(c.width, QString::fromLatin1(c.caption), c.textSize, c.offset), c.left)
            << c.caption << " size " << c.textSize << " offset " << c.offset;
}

TEST_F(DrawnButton, HitTestIsStrict)
{
    // Both borders are excluded: x must lie in 607 to 672 and y in 84 to 100, so the first drawn
    // column and row do not hit.
    EXPECT_FALSE(button.IsMe(606, 90));
    EXPECT_TRUE(button.IsMe(607, 90));
    EXPECT_TRUE(button.IsMe(672, 90));
    EXPECT_FALSE(button.IsMe(673, 90));
    EXPECT_FALSE(button.IsMe(620, 83));
    EXPECT_TRUE(button.IsMe(620, 84));
    EXPECT_FALSE(button.IsMe(620, 101));
    button.Visible = false;
    EXPECT_FALSE(button.IsMe(620, 90));
}

TEST_F(DrawnButton, DrawsAtTheOwnersZoom)
{
    QPainter g(&owner);
    button.Paint(g, 1.5f);
    g.end();
    // 606 * 1.5 = 909 and 18 * 1.5 = 27 are exact; 124.5 and 100.5 lose their halves.
    EXPECT_EQ(changedArea(owner), QRect(909, 124, 100, 27));
}

TEST_F(DrawnButton, DrawsAtItsPlaceUnscaled)
{
    QPainter g(&owner);
    button.PicDn(g, 1.0f);
    g.end();
    EXPECT_EQ(changedArea(owner), QRect(606, 83, 67, 18));
}

TEST_F(DrawnButton, InvisibleDrawsNothing)
{
    button.Visible = false;
    QPainter g(&owner);
    button.Paint(g, 1.0f);
    button.PicDn(g, 1.0f);
    button.SetValue(true, g, 1.0f);
    g.end();
    EXPECT_TRUE(changedArea(owner).isNull());
    // The value is stored even though nothing was drawn for it.
    EXPECT_TRUE(button.mValue);
}

TEST_F(DrawnButton, ReleaseRaisesClickOnlyInside)
{
    int clicks = 0;
    button.Click = [&clicks] { ++clicks; };
    QPainter g(&owner);
    // MouseUp takes coordinates relative to the button, and unlike IsMe it counts the borders as
    // inside: (67, 18) clicks, (0, 19) does not.
    button.MouseUp(-1, 5, g, 1.0f);
    EXPECT_EQ(clicks, 0);
    button.MouseUp(67, 18, g, 1.0f);
    EXPECT_EQ(clicks, 1);
    button.MouseUp(0, 19, g, 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DrawnButton, PressDrawsTheDownLookUnlessMenuSetTakesIt)
{
    QPainter g(&owner);
    EXPECT_TRUE(button.MouseDown(620, 90, g, 1.0f));
    g.end();
    EXPECT_FALSE(changedArea(owner).isNull());

    owner.fill(Sentinel);
    // Returning true claims the press, so MouseDown returns false and leaves the image alone.
    button.MenuSet = [](int x, int y) { return x == 620 && y == 90; };
    QPainter g2(&owner);
    EXPECT_FALSE(button.MouseDown(620, 90, g2, 1.0f));
    g2.end();
    EXPECT_TRUE(changedArea(owner).isNull());
}

TEST_F(DrawnButton, HoverNeedsAnAlternateColour)
{
    QPainter g(&owner);
    button.E_MouseEnter(g, 1.0f);
    button.E_MouseExit(g, 1.0f);
    g.end();
    EXPECT_TRUE(changedArea(owner).isNull());

    button.altTextColor = 0xCDF0FE;
    QPainter g2(&owner);
    button.E_MouseEnter(g2, 1.0f);
    g2.end();
    EXPECT_FALSE(changedArea(owner).isNull());
}

TEST_F(DrawnButton, LooksDiffer)
{
    // Refills the image before each draw, so that no look shows through the next one.
    auto look = [this](void (ButtonClass_V::*draw)(QPainter &, float)) {
        owner.fill(Sentinel);
        QPainter g(&owner);
        (button.*draw)(g, 1.0f);
        g.end();
        return owner.copy(606, 83, 67, 18);
    };
    button.altTextColor = 0xCDF0FE;
    const QImage up = look(&ButtonClass_V::PicUp);
    const QImage down = look(&ButtonClass_V::PicDn);
    const QImage alternate = look(&ButtonClass_V::PicAlt);
    EXPECT_NE(up, down);
    EXPECT_NE(up, alternate);
}

TEST_F(DrawnButton, IconReplacesTheCaption)
{
    QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
    icon.fill(0xFFFF0000);
    button.Set_Picture(icon);
    EXPECT_TRUE(button.Pic_ON);
    QPainter g(&owner);
    button.PicDn(g, 1.0f);
    g.end();
    // Centred: ((67 - 8) / 2, (18 - 8) / 2) = (29, 5), also in the down look.
    EXPECT_EQ(owner.pixel(606 + 29, 83 + 5), 0xFFFF0000);
    // 36 = 29 + 7 and 12 = 5 + 7 are the icon's last column and row; column 28 lies just outside.
    EXPECT_EQ(owner.pixel(606 + 36, 83 + 12), 0xFFFF0000);
    EXPECT_NE(owner.pixel(606 + 28, 83 + 5), 0xFFFF0000);
}

} // namespace
