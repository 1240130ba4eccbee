#include "core/Catalogue.h"
#include "core/Stores.h"
#include "core/ValueCaptions.h"
#include "editor/PanelLayouts.h"
#include "editor/Par_Module.h"
#include "platform/SkinFonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Controls that no layout shows on the panel: 99 and 100 stand above it,
// 107-110 are never visible.
bool offPanel(int offset)
{
    return offset == 99 || offset == 100 || (offset >= 107 && offset <= 110);
}

class PanelLayouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Declaration_Module::initialize();
        Declarations::LoadLabels();
        Par_Module::InitializeParameters();
    }

    // The rectangles of row 0's controls in a layout; the assign knobs are
    // measured at their home in the full panel, where the push-it box shows
    // them instead of the push-it controls.
    static std::vector<std::pair<int, QRect>> placedControls(bool strip)
    {
        if (strip)
            Par_Module::InitializeParametersT4H(0);
        else
            Par_Module::InitializeParametersT4V(0);
        std::vector<std::pair<int, QRect>> placed;
        for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
            const KvrCon &c = *Par_Module::panelControl(0, offset);
            if (!offPanel(offset))
                placed.emplace_back(offset, QRect(c.Left, c.Top, c.width, c.Height));
        }
        return placed;
    }
};

// A typo in a coordinate puts a control outside its plate or over another
// control. Neighbours may share a margin of up to four pixels, as the LFOs'
// sync switches do with the knobs under them and the sub oscillators' knobs
// with the feedback knobs beside them.
TEST_F(PanelLayouts, EveryControlLiesOnOnePlateAndOverlapsNoOther)
{
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "full panel");
        const auto plates = strip ? Par_Module::stripPlates() : Par_Module::fullPanelPlates();
        const QSize panel = strip ? Par_Module::StripSize : Par_Module::FullPanelSize;
        const auto controls = placedControls(strip);
        for (const auto &[offset, area] : controls) {
            int holders = 0;
            for (const Par_Module::Plate &plate : plates)
                if (plate.caption && plate.area.contains(area))
                    ++holders;
            EXPECT_EQ(holders, 1) << "control " << offset << " at " << area.x() << ", " << area.y();
            EXPECT_TRUE(QRect(QPoint(0, 0), panel).contains(area)) << "control " << offset;
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const int a = controls[i].first;
                const int b = controls[j].first;
                // In the full panel the push-it controls and the assign knobs
                // take turns in one box.
                const bool takeTurns = !strip && ((a >= 96 && a <= 98 && b >= 111) || (b >= 96 && b <= 98 && a >= 111));
                const QRect common = controls[i].second.intersected(controls[j].second);
                if (!takeTurns && !common.isEmpty()) {
                    EXPECT_TRUE(common.width() <= 4 || common.height() <= 4) << "controls " << a << " and " << b;
                }
            }
        }
    }
}

// Every caption of both layouts stands whole in its place in the program's
// font: the control draws all of it within its own rectangle, and no other
// control's rectangle (which that control fills when it is drawn) meets it.
TEST_F(PanelLayouts, EveryCaptionIsDrawnWholeInItsPlace)
{
    const QFont font = Skin::font(QStringLiteral("Arial"), 11);
    const QRgb background = 0xFF221E1E;
    // The ink of a text: how far its pixels stand from the background.
    const auto ink = [](const QImage &image, QRect *inked) {
        long long sum = 0;
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const int d = qRed(image.pixel(x, y)) - qRed(background); d > 0) {
                    sum += d;
                    box |= QRect(x, y, 1, 1);
                }
        if (inked)
            *inked = box;
        return sum;
    };
    int captions = 0;
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "full panel");
        const auto controls = placedControls(strip);
        for (const auto &[offset, area] : controls) {
            const KvrCon &c = *Par_Module::panelControl(0, offset);
            if (c.Caption.trimmed().isEmpty())
                continue;
            ++captions;
            // Freshly built, a control draws its caption and nothing else.
            ASSERT_EQ(c.mValue, KvrCon::NotShown);
            QImage drawn(area.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(background);
            {
                QPainter p(&drawn);
                p.translate(-area.topLeft());
                c.ImageG(p, 1.0f);
            }
            QRect inked;
            const long long shown = ink(drawn, &inked);
            QImage free(QSize(area.width() + 200, area.height() + 40), QImage::Format_ARGB32_Premultiplied);
            free.fill(background);
            {
                QPainter p(&free);
                p.setFont(font);
                p.setPen(Qt::white);
                p.drawText(QPoint(50, 30), c.Caption);
            }
            const long long whole = ink(free, nullptr);
            EXPECT_GE(shown * 100, whole * 99) << "control " << offset << " \"" << c.Caption.toStdString() << "\"";
            inked.translate(area.topLeft());
            for (const auto &[other, otherArea] : controls) {
                const bool takeTurns = !strip && ((offset >= 96 && offset <= 98 && other >= 111) ||
                                                  (other >= 96 && other <= 98 && offset >= 111));
                if (other != offset && !takeTurns) {
                    EXPECT_FALSE(otherArea.intersects(inked))
                        << "control " << other << " over the caption of " << offset << " \"" << c.Caption.toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GT(captions, 150);
}

// A value menu's box shows its widest value whole, beside its arrow.
TEST_F(PanelLayouts, EveryValueMenuShowsItsWidestValueWhole)
{
    const QFontMetrics metrics(Skin::font(QStringLiteral("Arial"), 11));
    const int arrowAndMargins = 5 + 14;
    auto check = [&](const KvrCon &c, const char *where) {
        if (c.CntType != KvrCon::KindMenu || !c.Visible)
            return;
        for (int value = c.Min; value <= c.Max; ++value) {
            const QString text = Module_ValCaps::PARAM_LAB(c.Param, value);
            EXPECT_LE(metrics.horizontalAdvance(text) + arrowAndMargins, c.ValueLabWidth)
                << where << " control " << c.xIndex << " value \"" << text.toStdString() << "\"";
        }
    };
    for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset)
        if (!offPanel(offset))
            check(*Par_Module::panelControl(0, offset), "panel");
    for (const int offset : {101, 102, 105, 106, 107, 108, 109, 110})
        check(*Par_Module::sequencerControl(0, offset), "sequencer page");
}

TEST_F(PanelLayouts, EveryMoveStartsFromHomeAndTouchesOneRow)
{
    auto places = [](int row) {
        std::vector<QPoint> at;
        for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
            const KvrCon &c = *Par_Module::panelControl(row, offset);
            at.emplace_back(c.Left, c.Top);
        }
        return at;
    };
    const auto home = places(1);
    Par_Module::InitializeParametersT4H(1);
    const auto strip = places(1);
    Par_Module::InitializeParametersT4H(1);
    EXPECT_EQ(places(1), strip);
    EXPECT_EQ(places(0), places(2));
    EXPECT_EQ(places(0), home);
    Par_Module::park(*Par_Module::panelControl(1, 20));
    Par_Module::InitializeParametersT4V(1);
    EXPECT_EQ(places(1), home);
}

// Places that the strip's sections must reach, as a musician sees them.
TEST_F(PanelLayouts, StripPlacesSectionsSideBySide)
{
    struct Case { int offset; QPoint full; QPoint strip; };
    const Case cases[] = {
        {0, {20, 34}, {20, 34}},        // oscillators: not moved
        {20, {20, 194}, {1153, 30}},    // filter
        {24, {15, 274}, {1148, 110}},
        {96, {1084, 203}, {4639, 39}},  // push-it note
        {111, {1017, 194}, {4712, 30}}, // first assign knob
    };
    for (const Case &c : cases) {
        const KvrCon &control = *Par_Module::panelControl(2, c.offset);
        Par_Module::InitializeParametersT4H(2);
        EXPECT_EQ(QPoint(control.Left, control.Top), c.strip) << c.offset;
        Par_Module::InitializeParametersT4V(2);
        EXPECT_EQ(QPoint(control.Left, control.Top), c.full) << c.offset;
    }
}

} // namespace
