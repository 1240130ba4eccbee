#pragma once

// One of the sequencer page's own controls (tempo, clock divide, trigger,
// on/off and the four tracks' destinations: offsets 101, 102, 105-110) as
// the page takes it: the control of the control table's sequencer row that
// the page's small panel stands on, found anew at each call, so the page
// always works the row of the layer or voice it shows. The page draws it and
// hands it the mouse; its value menus pop up from the page.

#include "ControlOwner.h"

#include "core/HostedSequencerPage.h"

#include <array>

class KvrCon;

class SequencerPageKnob : public SequencerPageControl, public ControlOwner
{
public:
    SequencerPageKnob(HostedSequencerPage &page, int offset);

    // SequencerPageControl
    QRect bounds() const override;
    bool isVisible() const override;
    bool setValue(int value) override;
    bool mouseDown(int layerBase, int x, int y) override;
    void mouseDrag(int x, int y) override;
    bool mouseWheel(int layerBase, int x, int y, int deltaX, int deltaY) override;
    void paint(QPainter &g, float scale) const override;

    // ControlOwner
    float ownerScale() const override;
    void repaintArea(const QRect &unscaledArea) override;
    std::optional<int> popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft) override;
    QPoint pointerScreenPosition() const override;
    QRect windowGeometry() const override;

    // The control of the page's row, or null before the table is made.
    KvrCon *control() const;

    // The offsets of the page's controls.
    static constexpr std::array<int, 8> Offsets{101, 102, 105, 106, 107, 108, 109, 110};

private:
    HostedSequencerPage &m_page;
    int m_offset;
};
