/*
 * Checks the label, the LED, the mode selector and the key zone strip, first alone and then inside
 * a hosted panel over the parameter stores and a fake synth. The standalone tests construct a
 * widget, paint it on a blank picture and look at the pixels that changed. The hosted tests change
 * a program's mode or split point and read the lit LEDs or bright keys back from the rendered
 * panel. Clicks run the other way, from a press on the panel to the message sent, the stored byte
 * and the LED shown.
 */
#include "ControlFixture.h"

#include "editor/LabelClass_V.h"
#include "editor/LedClass_V.h"
#include "editor/ParaLedClass_V.h"
#include "editor/ZoneKeyClass_V.h"
#include "platform/SkinPictures.h"
#include "support/ControlHost.h"
#include "support/OwnerPictures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using OwnerPictures::changedArea;
using OwnerPictures::Sentinel;

QImage ownerPicture(QSize size = {1200, 700})
{
    return OwnerPictures::blank(size);
}

// A repaint requester that remembers what it was asked.
struct Owner : ControlOwner
{
    std::vector<QRect> repainted;
    float ownerScale() const override { return 1.0f; }
    // Requests are kept in order, so a test can check how many there were as well as which area
    // each one named.
    void repaintArea(const QRect &area) override { repainted.push_back(area); }
    std::optional<int> popUpMenu(const ValueMenuItem &, QPoint) override { return std::nullopt; }
    QPoint pointerScreenPosition() const override { return {}; }
    QRect windowGeometry() const override { return {}; }
};

TEST(DrawnWidgets, HitTestsAreStrictAndNeedVisibility)
{
    LabelClass_V label;
    label.Constructor(100, 50, 40, 20, "x", 11, 0xFFFFFF, 0, false, false, true);
    LedClass_V led;
    led.Constructor(100, 50, 40, 20, true);
    ParaLedClass_V selector;
    selector.Constructor(100, 50, 40, 20, true);
    ZoneKeyClass_V strip;
    strip.Constructor(100, 50, 40, 20, true); // measures 269 x 18 whatever it is given
    EXPECT_EQ(strip.area(), QRect(100, 50, 269, 18));

    struct Case
    {
        QPoint at;
        bool inside; // for the 40 x 20 rectangles
    };
    // Both borders are excluded: of x 100 to 140 only 101 to 139 hit, and of y 50 to 70 only 51 to
    // 69.
    const Case cases[] = {{{100, 60}, false}, {{101, 60}, true},  {{139, 60}, true}, {{140, 60}, false},
                          {{120, 50}, false}, {{120, 51}, true},  {{120, 69}, true}, {{120, 70}, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(label.IsMe(c.at.x(), c.at.y()), c.inside) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(led.IsMe(c.at.x(), c.at.y()), c.inside);
        EXPECT_EQ(selector.IsMe(c.at.x(), c.at.y()), c.inside);
    }
    // 368 = 100 + 268 and 67 = 50 + 17 are the strip's last column and row; 369 and 68 are the
    // first beyond.
    EXPECT_TRUE(strip.IsMe(368, 67));
    EXPECT_FALSE(strip.IsMe(369, 60));
    EXPECT_FALSE(strip.IsMe(200, 68));

    label.Visible = led.Visible = selector.Visible = strip.Visible = false;
    EXPECT_FALSE(label.IsMe(120, 60));
    EXPECT_FALSE(led.IsMe(120, 60));
    EXPECT_FALSE(selector.IsMe(120, 60));
    EXPECT_FALSE(strip.IsMe(200, 60));
    LedClass_V unused;
    // This is the form given to a widget that a panel does not have. It must not catch a press at
    // the origin.
    unused.Constructor(0, 0, 0, 0, false);
    EXPECT_FALSE(unused.IsMe(0, 0));
}

TEST(DrawnWidgets, ALedIsDrawnAtItsPlaceAtTheOwnersScale)
{
    LedClass_V led;
    led.Constructor(656, 107, 60, 14, true);
    struct Case
    {
        float scale;
        QRect area;
    };
    // The LED changes 20 x 11 pixels although its rectangle is 60 x 14, so the rectangle does not
    // set the drawn size. At 0.40 the fractions are dropped: 656 * 0.4 = 262.4 gives 262, 42.8
    // gives 42 and 4.4 gives 4.
    const Case cases[] = {{1.0f, {656, 107, 20, 11}}, {0.40f, {262, 42, 8, 4}}};
    for (const Case &c : cases) {
        QImage owner = ownerPicture();
        QPainter g(&owner);
        led.Paint(g, c.scale);
        g.end();
        EXPECT_EQ(changedArea(owner), c.area) << c.scale;
    }
}

TEST(DrawnWidgets, ALedHiddenOrDisabledKeepsStill)
{
    Owner owner;
    LedClass_V led;
    led.Constructor(10, 10, 20, 11, false);
    led.SetValue(true, owner); // stored, not drawn
    EXPECT_TRUE(led.mValue);
    EXPECT_TRUE(owner.repainted.empty());
    led.MouseDown(owner); // an invisible LED does not flip
    EXPECT_TRUE(led.mValue);
    led.Visible = true;
    QImage picture = ownerPicture({60, 40});
    QPainter g(&picture);
    led.Paint(g, 1.0f);
    g.end();
    // Picture pixel (20, 15) is pixel (10, 5) of an LED placed at (10, 10). It is lit, so the
    // value stored while hidden appears at the first paint.
    EXPECT_EQ(picture.pixel(20, 15), Skin::IledR1().pixel(10, 5));
    led.MouseDown(owner);
    EXPECT_FALSE(led.mValue);
    // One entry for the whole test so far: neither the value set nor the press made while the LED
    // was hidden asked for a repaint.
    EXPECT_EQ(owner.repainted, (std::vector<QRect>{QRect(10, 10, 20, 11)}));
    led.Enabled = false;
    led.MouseDown(owner);
    EXPECT_FALSE(led.mValue);
}

TEST(DrawnWidgets, ALabelWithABackColourFillsItsRectangle)
{
    LabelClass_V label;
    label.Constructor(830, 145, 230, 13, QString(), 11, 0xCEFDFD, 0x2E3335, true, false, true);
    QImage owner = ownerPicture();
    QPainter g(&owner);
    label.Paint(g, 1.0f);
    g.end();
    // The text is empty, so the changed pixels come from the fill alone and must match the
    // rectangle exactly.
    EXPECT_EQ(changedArea(owner), QRect(830, 145, 230, 13));
    EXPECT_EQ(owner.pixel(830, 145), 0xFF2E3335);
}

// The lowest row of text pixels of a label whose text has no descender.
int lowestTextRow(const LabelClass_V &label, float scale)
{
    QImage owner = ownerPicture({400, 200});
    QPainter g(&owner);
    label.Paint(g, scale);
    g.end();
    int lowest = -1;
    // Rows are scanned downwards, so the last match is the lowest one, and -1 remains if no text
    // was drawn. The green threshold keeps the strong pixels of white text and passes over faint
    // smoothed edges; the sentinel is ruled out separately.
    for (int y = 0; y < owner.height(); ++y)
        for (int x = 0; x < owner.width(); ++x)
            if (qGreen(owner.pixel(x, y)) > 0xC0 && owner.pixel(x, y) != Sentinel)
                lowest = y;
    return lowest;
}

TEST(DrawnWidgets, ALabelsBaselineSitsAQuarterOfItsTextSizeAboveItsBottom)
{
    LabelClass_V label;
    label.Constructor(20, 106, 200, 13, "HEH", 11, 0xFFFFFF, 0, false, true, true);
    // 106 + 13 - 11 / 4 = 116.25 puts the baseline at 116, and the letters' lowest pixels lie in
    // the row above it.
    EXPECT_EQ(lowestTextRow(label, 1.0f), 115); // baseline 116
    LabelClass_V big = label;
    big.TextSize = 40;
    big.Height = 60;
    EXPECT_EQ(lowestTextRow(big, 1.0f), 155); // baseline (106 + 60 - 10) = 156
}

class ModeSelectorAndZones : public ControlFixture
{
protected:
    void TearDown() override
    {
        // The host goes before the base fixture is torn down, because it shows the stores and
        // talks to the synth set up there. Left to the member's destructor, it would outlive that
        // teardown.
        host.reset();
        ControlFixture::TearDown();
    }

    ControlHost &panel(int layerBase)
    {
        // Replaces the previous host, so there is one panel at a time and a reference from an
        // earlier call is no longer valid.
        host.emplace(layerBase);
        // Only the panels of layer A (base 0) and layer B (base 200) get a selector and a strip;
        // for other bases both are empty and invisible.
        if (layerBase == 0 || layerBase == 200) {
            host->selector.Constructor(732, 107, 85, 36, true);
            host->zones.Constructor(599, 141, 269, 28, true);
        } else {
            host->selector.Constructor(0, 0, 0, 0, false);
            host->zones.Constructor(0, 0, 0, 0, false);
        }
        return *host;
    }

    // Which LEDs the panel shows lit: upper, lower.
    std::pair<bool, bool> litLeds()
    {
        const QImage image = host->rendered();
        // Compares one pixel, (10, 5) of the LED picture, at each LED's place; the lower LED sits
        // 20 pixels below the upper.
        auto lit = [&](int top) { return image.pixel(732 + 10, top + 5) == Skin::IledR1().pixel(10, 5); };
        return {lit(107), lit(127)};
    }

    // The strip columns that show the bright keys.
    std::pair<int, int> brightColumns()
    {
        const QImage image = host->rendered();
        int first = -1;
        int last = -1;
        // A column counts as bright when at least one of its 18 rows differs from the dark strip
        // picture. With no such column the result is (-1, -1).
        for (int x = 0; x < 269; ++x) {
            bool bright = false;
            for (int y = 0; y < 18; ++y)
                if (image.pixel(599 + x, 141 + y) != Skin::uOct127drk().pixel(x, y))
                    bright = true;
            if (bright) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }

    std::optional<ControlHost> host;
};

TEST_F(ModeSelectorAndZones, TheModeLedsShowAProgramsMode)
{
    ControlHost &layerA = panel(0);
    // The step from 2 back to 1 checks that the lower LED goes out again.
    const std::pair<int, std::pair<bool, bool>> cases[] = {
        {0, {false, false}}, {1, {true, false}}, {2, {false, true}}, {1, {true, false}}};
    for (const auto &[mode, leds] : cases) {
        // Written straight into the store, so the panel learns of it only through
        // showStoredValues, and showing a value must not send it.
        Declaration_Module::T4_PRGE[0]->Data[100] = static_cast<char>(mode);
        layerA.showStoredValues();
        EXPECT_EQ(layerA.selector.Value, mode);
        EXPECT_EQ(litLeds(), leds) << mode;
    }
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ModeSelectorAndZones, AClickOnAModeLedSendsTheMode)
{
    ControlHost &layerA = panel(0);
    struct Case
    {
        int shownMode;
        QPoint at; // relative to the selector
        std::optional<int> sends;
    };
    // The upper LED stands for mode 1 and the lower for mode 2. Pressing the lit one sends 0,
    // while pressing the other sends its own mode without a 0 in between.
    const Case cases[] = {
        {0, {5, 10}, 1}, {1, {5, 10}, 0}, {1, {5, 25}, 2}, {2, {5, 25}, 0}, {2, {5, 10}, 1},
        {0, {5, 20}, 1},                        // 20 below the top: still the upper LED
        {0, {5, 21}, 2},                        // 21: the lower one
        {0, {40, 10}, std::nullopt},            // the caption
        {0, {Skin::IledR1().width() + 2, 10}, 1}, // the LED column's last pixel
        {0, {Skin::IledR1().width() + 3, 10}, std::nullopt},
    };
    for (const Case &c : cases) {
        Program_Module::PRG_Parameter(0, 100, c.shownMode);
        // Clears whatever setting the starting mode may have sent, so that only the press is
        // counted.
        world->clearSent();
        layerA.press(QPointF(732 + c.at.x(), 107 + c.at.y()));
        std::vector<std::pair<int, int>> expected;
        if (c.sends)
            expected.push_back(sent(100, *c.sends));
        EXPECT_EQ(sentParameters(), expected) << c.shownMode << " at " << c.at.x() << "," << c.at.y();
        if (c.sends) {
            EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(100), *c.sends);
            EXPECT_EQ(litLeds(), std::make_pair(*c.sends == 1, *c.sends == 2));
        }
    }
}

TEST_F(ModeSelectorAndZones, TheLayerBPanelSendsTheModeUnshifted)
{
    ControlHost &layerB = panel(200);
    // 300 is 200 + 100, the byte that a shift by the layer base would hit. The mode belongs to the
    // whole program, so the press must go to 100 and leave this byte as it was.
    const int layerBByte = Declaration_Module::T4_PRGE[0]->byteAt(300);
    layerB.press(QPointF(732 + 5, 107 + 10));
    EXPECT_EQ(sentParameters(), (std::vector{sent(100, 1)}));
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(100), 1);
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(300), layerBByte);
}

TEST_F(ModeSelectorAndZones, ASelectorRepaintsOnlyANewMode)
{
    ControlHost &layerA = panel(0);
    layerA.selector.SetValue(1, layerA);
    // Forgets the first change, whatever mode the selector held before it.
    layerA.repaintedAreas.clear();
    layerA.selector.SetValue(1, layerA);
    EXPECT_TRUE(layerA.repaintedAreas.empty());
    layerA.selector.SetValue(2, layerA);
    EXPECT_EQ(layerA.repaintedAreas.size(), 1u);
    layerA.selector.SetValue(7, layerA); // stored, no LED drawn
    EXPECT_EQ(litLeds(), std::make_pair(false, false));
}

TEST_F(ModeSelectorAndZones, TheZoneStripShowsAProgramsSplit)
{
    struct Case
    {
        int layerBase;
        int split;
        std::pair<int, int> columns;
    };
    // Layer A is bright up to the split and layer B from the split up, so split 60 gives columns 0
    // to 125 and 125 to 265. One column stays bright at the extremes: split 0 on layer A leaves
    // column 0, and split 127 on layer B leaves column 265.
    const Case cases[] = {
        {0, 127, {0, 265}}, {0, 0, {0, 0}},     {0, 59, {0, 125}}, {0, 60, {0, 125}},
        {0, 61, {0, 128}},  {200, 60, {125, 265}}, {200, 0, {0, 265}}, {200, 127, {265, 265}},
        // A split above 127 (from the synth or a file) shows as 127.
        {200, 128, {265, 265}}, {200, 200, {265, 265}}, {200, 255, {265, 265}},
        {0, 128, {0, 265}},     {0, 255, {0, 265}},
    };
    for (const Case &c : cases) {
        ControlHost &shown = panel(c.layerBase);
        // Where char is signed, 200 is stored as -56. The strip has to read the byte as unsigned
        // to arrive at 127 and not at the low end.
        Declaration_Module::T4_PRGE[0]->Data[99] = static_cast<char>(c.split);
        shown.showStoredValues();
        EXPECT_EQ(brightColumns(), c.columns) << c.layerBase << " split " << c.split;
    }
    // A received split point reaches both layers' strips.
    ControlHost &layerB = panel(200);
    // No showStoredValues here: the parameter change alone must move the strip that is on show.
    Program_Module::PRG_Parameter(0, 99, 72);
    EXPECT_EQ(layerB.zones.KeyL, 72);
    EXPECT_EQ(layerB.zones.KeyR, 127);
}

TEST(ZoneStrip, KeyEdges)
{
    struct Case
    {
        int keyL, keyR;
        int xL, xR;
    };
    // Right edges are exclusive: key 61 ends at 129, and the last bright column for split 61 is
    // 128. Neighbouring keys can overlap, as 59 ends at 126 while 60 starts at 125. Key -1 gives
    // 0, but key 140 gives 295, beyond the 269 wide strip, so keys have to be limited to 127
    // before this step.
    const Case cases[] = {{0, 127, 0, 266}, {0, 0, 0, 1}, {60, 127, 125, 266}, {0, 59, 0, 126},
                          {0, 61, 0, 129},  {13, 23, 28, 51}, {-1, 140, 0, 295}};
    for (const Case &c : cases) {
        EXPECT_EQ(ZoneKeyClass_V::leftEdge(c.keyL), c.xL) << c.keyL;
        EXPECT_EQ(ZoneKeyClass_V::rightEdge(c.keyR), c.xR) << c.keyR;
    }
}

TEST_F(ModeSelectorAndZones, ComboVoicePanelsHaveNeither)
{
    // The presses land where a layer panel has its upper mode LED and its strip, and here must
    // neither send nor count as a zone click.
    ControlHost &voice = panel(0x300);
    voice.press(QPointF(732 + 5, 107 + 10));
    voice.press(QPointF(650, 150));
    EXPECT_TRUE(sentParameters().empty());
    EXPECT_EQ(voice.zoneClicks, 0);
    const QImage image = voice.rendered();
    // (742, 112) is the pixel that litLeds probes for the upper LED; it shows plain background.
    EXPECT_EQ(image.pixel(742, 112), 0xFF2E3335);
}

} // namespace
