#include "ControlFixture.h"

#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"
#include "support/OwnerPictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using OwnerPictures::changedArea;
constexpr QRgb Background = 0xFF221E1E;

QImage ownerPicture(QSize size = {1400, 800})
{
    return OwnerPictures::blank(size);
}

// The control drawn alone at its place.
QImage drawn(const KvrCon &control, float scale = 1.0f)
{
    QImage owner = ownerPicture();
    QPainter g(&owner);
    control.ImageG(g, scale);
    return owner;
}

using ControlDrawing = ControlFixture;

TEST_F(ControlDrawing, AControlCoversItsScaledRectangle)
{
    KvrCon &knob = panelControl(3);
    knob.SetValue(64);
    knob.Left = 20;
    knob.Top = 34;
    struct Case
    {
        float scale;
        QRect area;
    };
    const Case cases[] = {{1.0f, {20, 34, 65, 64}}, {1.5f, {30, 51, 97, 96}}, {0.40f, {8, 13, 26, 25}}};
    for (const Case &c : cases)
        EXPECT_EQ(changedArea(drawn(knob, c.scale)), c.area) << c.scale;

    knob.Visible = false;
    EXPECT_EQ(changedArea(drawn(knob)), QRect());
    knob.SetValue(70);
    EXPECT_EQ(knob.ValueLabel, QStringLiteral("70")); // kept current while hidden
}

TEST_F(ControlDrawing, AKnobShowsItsFrameFromTheSharedPictures)
{
    KvrCon &knob = panelControl(3); // 65 wide: the frame at x 7
    knob.ChBounds(0, 0);
    const QImage before = drawn(knob);
    // Before its first value a knob shows its caption only.
    EXPECT_EQ(before.pixel(knob.Left + 7 + 25, knob.Top + 20), Background);
    knob.SetValue(127);
    const QImage after = drawn(knob);
    const QImage &frame = Skin::knobFrames()[55];
    for (int y = 0; y < 36; y += 3)
        for (int x = 0; x < 51; x += 3)
            ASSERT_EQ(after.pixel(knob.Left + 7 + x, knob.Top + y), frame.pixel(x, y)) << x << "," << y;
}

TEST_F(ControlDrawing, AValueBoxIsFramedWithItsArrowAtTheRight)
{
    KvrCon &source = panelControl(71); // "Mod Source": 120 wide, box 118
    source.SetValue(5);
    const QImage image = drawn(source);
    const QPoint at(source.Left, source.Top);
    auto pixel = [&](int x, int y) { return image.pixel(at + QPoint(x, y)); };
    EXPECT_EQ(pixel(0, 8), 0xFF4F4648u);   // dark left edge
    EXPECT_EQ(pixel(60, 0), 0xFF4F4648u);  // dark top edge
    EXPECT_EQ(pixel(117, 8), 0xFF9B8E92u); // light right edge
    EXPECT_EQ(pixel(60, 17), 0xFF9B8E92u); // light bottom edge
    EXPECT_EQ(pixel(0, 0), 0xFF221E1Fu);   // corners
    EXPECT_EQ(pixel(117, 17), 0xFF221E1Fu);
    EXPECT_EQ(pixel(118, 8), Background);  // beyond the box
    EXPECT_EQ(pixel(60, 18), Background);
    EXPECT_EQ(pixel(100, 9), 0xFF000000u);
    EXPECT_EQ(pixel(104 + 4, 5 + 2), Skin::SmallArr().pixel(4, 2)); // the arrow from x 104
}

TEST_F(ControlDrawing, CaptionPlaces)
{
    constexpr int Centred = -1; // by the caption's width in the font it is drawn in
    struct Case
    {
        int offset;
        int capLeft;
    };
    const Case cases[] = {
        {71, Centred}, // "Mod Source", 120 wide
        {58, Centred}, // the fourth LFO's "Shape", 125 wide
        {43, 47},      // the other LFO shapes sit at 47
        {48, 47},
        {53, 47},
        {92, 7},       // "Foot Destination"
        {3, Centred},  // a knob: "Glide", 65 wide
        {24, Centred}, // an LED under its caption: "4 Pole"
        {84, Centred}, // "Mod Wheel Destination", nearly as wide as its 120
    };
    const QFontMetrics metrics(Skin::font(QStringLiteral("Arial"), 11));
    for (const Case &c : cases) {
        const KvrCon &control = panelControl(c.offset);
        if (c.capLeft != Centred) {
            EXPECT_EQ(control.CapLeft, c.capLeft) << c.offset;
            continue;
        }
        const int right = control.width - control.CapLeft - metrics.horizontalAdvance(control.Caption);
        EXPECT_GE(control.CapLeft, 0) << c.offset;
        EXPECT_LE(std::abs(right - control.CapLeft), 1) << c.offset;
    }
    EXPECT_EQ(panelControl(3).KnLeft, 7);
}

TEST_F(ControlDrawing, AnLedUnderItsCaptionIsCentred)
{
    KvrCon &pole = panelControl(24); // kind 101, 65 wide
    pole.SetValue(1);
    const QImage image = drawn(pole);
    const int ledLeft = (65 - Skin::IledR1().width()) / 2;
    EXPECT_EQ(image.pixel(pole.Left + ledLeft + 10, pole.Top + 3 + 5), Skin::IledR1().pixel(10, 5));
    pole.SetValue(0);
    EXPECT_EQ(drawn(pole).pixel(pole.Left + ledLeft + 10, pole.Top + 3 + 5), Skin::IledR0().pixel(10, 5));
}

#if defined(__GLIBC__)
// The heap in use, in bytes.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

TEST_F(ControlDrawing, AllControlsShareOneCacheOfKnobFrames)
{
    // The frames and the value boxes exist already; so do the controls.
    QImage canvas(1200, 800, QImage::Format_ARGB32_Premultiplied);
    auto showAll = [&](int value) {
        QPainter g(&canvas);
        for (auto *table : {&Par_Module::KVRPAR, &Par_Module::STQPAR})
            for (const Par_Module::ControlRow &row : *table)
                for (const std::unique_ptr<KvrCon> &control : row)
                    if (control) {
                        control->SetValue(value);
                        control->ImageG(g, 1.0f);
                    }
    };
    showAll(1);
    showAll(60);
    showAll(2);
    const size_t before = heapInUse();
    // Building all 4 x 123 controls again and showing every one of them.
    Par_Module::InitializeParameters();
    showAll(60);
    showAll(2);
    const size_t after = heapInUse();
    // One picture of a control's size alone is 16 KiB: 492 of them would be
    // 8 MiB. The controls together hold far less than a few of them.
    EXPECT_LT(after > before ? after - before : 0, size_t(64 * 1024));

    int knobs = 0;
    for (const Par_Module::ControlRow &row : Par_Module::KVRPAR)
        for (const std::unique_ptr<KvrCon> &control : row)
            if (control && control->CntType == KvrCon::KindKnob) {
                ++knobs;
                const QImage *frame = control->knobFrame();
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->cacheKey(), Skin::knobFrames()[static_cast<size_t>(control->KnobIndex)].cacheKey());
            }
    EXPECT_EQ(knobs, 4 * 62);
}
#endif

} // namespace
