#include "ControlFixture.h"

#include "support/ControlHost.h"

#include <gtest/gtest.h>

namespace {

using Points = std::array<QPoint, 5>;

Points points(const EnvClassV &envelope)
{
    Points p;
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = QPoint(envelope.XX[i], envelope.YY[i]);
    return p;
}

// The filter envelope (type 0) of a panel, at the compact layout's place.
class Envelope : public ControlFixture
{
protected:
    void TearDown() override
    {
        host.reset();
        Program_Module::SyncV = {};
        ControlFixture::TearDown();
    }

    EnvClassV &panel(int layerBase, int part = 0, int type = 0)
    {
        host.emplace(layerBase, part);
        return host->addEnvelope(type, 348, 181);
    }

    // Stores attack, decay, sustain, release of the filter envelope of the
    // layer or voice at base in part `part`, and shows them on the panel.
    void store(int base, std::array<int, 4> adsr, int part = 0)
    {
        for (int i = 0; i < 4; ++i) {
            const int at = 28 + i;
            if (base >= 0x200)
                Declaration_Module::T4_CMBE->Data[base - 0x200 + at] = static_cast<char>(adsr[static_cast<size_t>(i)]);
            else
                Declaration_Module::T4_PRGE[static_cast<size_t>(part)]->Data[base + at] =
                    static_cast<char>(adsr[static_cast<size_t>(i)]);
        }
        host->showStoredValues();
    }

    // Mouse on the envelope's box pixels.
    void press(const EnvClassV &e, int x, int y) { host->press(QPointF(e.Left + x, e.Top + y)); }
    void drag(const EnvClassV &e, int x, int y) { host->drag(QPointF(e.Left + x, e.Top + y)); }
    void release(const EnvClassV &e, int x, int y) { host->release(QPointF(e.Left + x, e.Top + y)); }

    std::optional<ControlHost> host;
};

TEST_F(Envelope, PointsFollowTheStoredValues)
{
    EnvClassV &envelope = panel(0);
    struct Case
    {
        std::array<int, 4> adsr;
        Points at;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {{{10, 63}, {10, 7}, {10, 63}, {45, 63}, {45, 63}}}},
        {{64, 64, 64, 64}, {{{10, 63}, {38, 7}, {66, 34}, {101, 34}, {129, 63}}}},
        {{127, 127, 127, 127}, {{{10, 63}, {65, 7}, {120, 7}, {155, 7}, {210, 63}}}},
        {{127, 127, 0, 127}, {{{10, 63}, {65, 7}, {120, 63}, {155, 63}, {210, 63}}}},
        // A level past 127 (from the synth or a file) is drawn at the top.
        {{0, 0, 200, 0}, {{{10, 63}, {10, 7}, {10, 7}, {45, 7}, {45, 63}}}},
    };
    for (const Case &c : cases) {
        store(0, c.adsr);
        EXPECT_EQ(points(envelope), c.at) << c.adsr[0] << " " << c.adsr[1] << " " << c.adsr[2] << " " << c.adsr[3];
    }
    EXPECT_TRUE(toSynth().isEmpty());
}

// A time or a sustain level above 0-127 (from the synth or a file) is drawn
// at the range's end and stays stored, sending nothing; a drag of its point
// starts from that end: a pixel inwards sends the next value in, a pixel
// outwards changes nothing, and the other value of the point is left alone.
TEST_F(Envelope, AValueAboveTheRangeIsDrawnAndDraggedFromTheEnd)
{
    EnvClassV &envelope = panel(0);
    struct Case
    {
        const char *what;
        size_t at;    // in attack, decay, sustain, release
        int stored;
        int point;    // the point it moves
        QPoint inwards, outwards; // a pixel's drag
    };
    const QPoint left(-1, 0), right(1, 0), up(0, -1), down(0, 1);
    const Case cases[] = {
        {"attack", 0, 128, 1, left, right},  {"attack", 0, 255, 1, left, right},
        {"decay", 1, 208, 2, left, right},   {"decay", 1, 129, 2, left, right},
        {"sustain", 2, 208, 2, down, up},    {"sustain", 2, 128, 2, down, up},
        {"release", 3, 200, 4, left, right}, {"release", 3, 255, 4, left, right},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.stored));
        std::array<int, 4> adsr{64, 64, 64, 64};
        adsr[c.at] = 127;
        store(0, adsr);
        const Points atTheEnd = points(envelope);
        store(0, {64, 64, 64, 64}); // another sound between
        adsr[c.at] = c.stored;
        store(0, adsr);
        EXPECT_EQ(points(envelope), atTheEnd);
        EXPECT_TRUE(sentParameters().empty());

        const int parameter = 28 + static_cast<int>(c.at);
        const auto point = static_cast<size_t>(c.point);
        for (const QPoint &move : {c.outwards, c.inwards}) {
            const QPoint from(envelope.XX[point], envelope.YY[point]);
            press(envelope, from.x(), from.y());
            EXPECT_EQ(envelope.DownIndex, c.point);
            // The first event of a drag looks at the time only; the level
            // follows from the second (see DraggingPointsEditsTheirParameters).
            drag(envelope, from.x() + move.x(), from.y());
            drag(envelope, from.x() + move.x(), from.y() + move.y());
            release(envelope, from.x() + move.x(), from.y() + move.y());
        }
        EXPECT_EQ(sentParameters(), (std::vector{sent(parameter, 126)}));
        EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(parameter), 126);
        world->clearSent();
    }
}

TEST_F(Envelope, APressGrabsAHandleWithinReach)
{
    EnvClassV &envelope = panel(0);
    store(0, {64, 64, 64, 64});
    struct Case
    {
        QPoint at;
        bool grabs;
        int point;
    };
    const Case cases[] = {
        {{38 + 5, 7 + 5}, true, 1},  {{38 - 5, 7 - 5}, true, 1},  {{38 + 6, 7}, false, 0},
        {{38, 7 + 6}, false, 0},     {{10, 63}, false, 0},        {{101, 34}, false, 0}, // points 0 and 3 have no handle
        {{66, 34}, true, 2},         {{129, 63}, true, 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(envelope.E_MouseDown(c.at.x(), c.at.y()), c.grabs) << c.at.x() << "," << c.at.y();
        if (c.grabs) {
            EXPECT_EQ(envelope.DownIndex, c.point);
        }
        envelope.E_MouseUp(0, 0, *host);
    }
    // Attack and decay at 0: points 1 and 2 share their x; the lower index wins.
    store(0, {0, 0, 0, 0});
    EXPECT_TRUE(envelope.E_MouseDown(10, 9));
    EXPECT_EQ(envelope.DownIndex, 1);
    EXPECT_TRUE(envelope.E_MouseDown(10, 60));
    EXPECT_EQ(envelope.DownIndex, 2);
}

TEST_F(Envelope, DraggingPointsEditsTheirParameters)
{
    EnvClassV &envelope = panel(0);
    store(0, {64, 64, 64, 64});
    // Point 1 moves in time only.
    press(envelope, 38, 7);
    drag(envelope, 38, 30);
    EXPECT_TRUE(sentParameters().empty());
    drag(envelope, 48, 30);
    release(envelope, 48, 30);
    // Point 2 up 10 pixels raises the sustain by 10, though it moves about 4.
    const QPoint decay(envelope.XX[2], envelope.YY[2]);
    press(envelope, decay.x(), decay.y());
    drag(envelope, decay.x(), decay.y() - 4); // x differs from the last drag's: this event looks no further
    drag(envelope, decay.x(), decay.y() - 6);
    drag(envelope, decay.x(), decay.y() - 10);
    release(envelope, decay.x(), decay.y() - 10);
    // Point 4 dragged right past 127 stops there and sends nothing more.
    const QPoint release4(envelope.XX[4], envelope.YY[4]);
    press(envelope, release4.x(), release4.y());
    drag(envelope, release4.x() + 70, release4.y());
    drag(envelope, release4.x() + 80, release4.y());
    release(envelope, release4.x() + 80, release4.y());
    const auto sustainSteps = std::vector{sent(28, 74), sent(30, 70), sent(30, 74), sent(31, 127)};
    EXPECT_EQ(sentParameters(), sustainSteps);
    EXPECT_EQ(envelope.YY[2], 30);
    const QByteArray &layer = Declaration_Module::T4_PRGE[0]->Data;
    EXPECT_EQ(std::vector<int>({layer[28], layer[29], layer[30], layer[31]}), (std::vector<int>{74, 64, 74, 127}));
}

TEST_F(Envelope, ADiagonalDragAtTheEndOfTheDecayHoldsTheSustain)
{
    EnvClassV &envelope = panel(0);
    store(0, {64, 127, 64, 64});
    const QPoint decay(envelope.XX[2], envelope.YY[2]);
    press(envelope, decay.x(), decay.y());
    drag(envelope, decay.x() + 5, decay.y() - 5); // decay held at 127: the sustain waits
    EXPECT_TRUE(sentParameters().empty());
    drag(envelope, decay.x() + 5, decay.y() - 8); // x unchanged: the sustain catches up
    EXPECT_EQ(sentParameters(), (std::vector{sent(30, 72)}));
}

TEST_F(Envelope, AnEditGoesToTheEnvelopesOwnLayerOrVoiceAndPartOnly)
{
    struct Case
    {
        int mode, layerBase, part, type;
        int storedAt; // in the part's program, or the combo
    };
    const int program = Program_Module::ModeProgram;
    const Case cases[] = {
        {program, 0, 0, 0, 28},
        {program, 200, 0, 0, 228},
        {program, 200, 0, 1, 236}, // the VCA envelope
        {program, 0, 0, 2, 66},    // envelope 3
        {Program_Module::ModeCombo, 0x400, 0, 0, 0x200 + 28}, // voice 3
        {Program_Module::ModeMulti, 0, 2, 0, 28}, // the panel of part 2 edits part 2
    };
    for (const Case &c : cases) {
        Program_Module::Rodev_Mode = c.mode;
        Program_Module::SyncV = {true, true, true, true}; // links do not reach envelopes
        EnvClassV &envelope = panel(c.layerBase, c.part, c.type);
        host->showStoredValues();
        const std::vector<QByteArray> before = [] {
            std::vector<QByteArray> all;
            for (const ProgramRef &p : Declaration_Module::T4_PRGE)
                all.push_back(p->Data);
            all.push_back(Declaration_Module::T4_CMBE->Data);
            return all;
        }();
        world->clearSent();
        const int attack = envelope.ValueX[1];
        press(envelope, envelope.XX[1], envelope.YY[1]);
        drag(envelope, envelope.XX[1] + 3, envelope.YY[1]);
        release(envelope, envelope.XX[1], envelope.YY[1]);

        ASSERT_EQ(sentParameters().size(), 1u) << c.layerBase << " part " << c.part;
        for (int p = 0; p < 5; ++p) {
            QByteArray expected = before[static_cast<size_t>(p)];
            const bool edited = c.mode == Program_Module::ModeCombo ? p == 4 : p == c.part;
            if (edited)
                expected[c.storedAt] = static_cast<char>(attack + 3);
            const QByteArray now =
                p == 4 ? Declaration_Module::T4_CMBE->Data : Declaration_Module::T4_PRGE[static_cast<size_t>(p)]->Data;
            EXPECT_EQ(now, expected) << "buffer " << p << " for base " << c.layerBase << " part " << c.part;
        }
        EXPECT_EQ(envelope.ValueX[1], attack + 3); // read back from the part it shows
    }
}

TEST_F(Envelope, AnEnvelopeShowsThePartItBelongsTo)
{
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    EnvClassV &envelope = panel(0, 3);
    Declaration_Module::T4_PRGE[0]->Data[28] = 10;
    Declaration_Module::T4_PRGE[3]->Data[28] = 100;
    Program_Module::PRG_Parameter(3, 28, 100);
    EXPECT_EQ(envelope.ValueX[1], 100);
}

TEST_F(Envelope, TheValueTextShowsWhileAPointIsHeld)
{
    EnvClassV &envelope = panel(0);
    store(0, {0, 64, 64, 64});
    auto textPixels = [&] {
        const QImage image = host->rendered();
        int count = 0;
        const QRect area = envelope.area();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 0xE0 && c.green() > 0xB0)
                    ++count;
            }
        return count;
    };
    EXPECT_EQ(textPixels(), 0);
    press(envelope, 10, 7);
    drag(envelope, 10, 8); // point 1 does not move vertically: nothing sent, text shown
    EXPECT_GT(textPixels(), 0);
    release(envelope, 10, 8);
    EXPECT_EQ(textPixels(), 0);
    EXPECT_TRUE(sentParameters().empty());
}

TEST_F(Envelope, ADelayChangeRedrawsWithoutMovingAPoint)
{
    EnvClassV &vca = panel(0, 0, 1);
    store(0, {64, 64, 64, 64});
    const Points before = points(vca);
    host->repaintedAreas.clear();
    Program_Module::PRG_Parameter(0, 35, 90); // VCA delay
    EXPECT_EQ(points(vca), before);
    EXPECT_EQ(host->repaintedAreas, (std::vector<QRect>{vca.area()}));
}

} // namespace
