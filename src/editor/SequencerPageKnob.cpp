/*
 * Passes the sequencer page's calls on to a control looked up in the control table, and answers
 * that control's own requests for scale, repaint, menus and pointer position from the page.
 * Because the lookup is repeated, a change of the page's row takes effect at the next call. With
 * no control in the slot, queries return an empty rectangle or false and actions do nothing.
 */
#include "SequencerPageKnob.h"

#include "KvrCon.h"
#include "Par_Module.h"
#include "ValueMenus.h"

#include "controls/DrawnScale.h"

#include <QCursor>
#include <QWidget>

SequencerPageKnob::SequencerPageKnob(HostedSequencerPage &page, int offset)
    : m_page(page)
    , m_offset(offset)
{
}

KvrCon *SequencerPageKnob::control() const
{
    return Par_Module::sequencerControl(m_page.panelRow(), m_offset);
}

QRect SequencerPageKnob::bounds() const
{
    const KvrCon *c = control();
    return c ? c->bounds() : QRect();
}

bool SequencerPageKnob::isVisible() const
{
    const KvrCon *c = control();
    return c && c->Visible;
}

bool SequencerPageKnob::setValue(int value)
{
    KvrCon *c = control();
    return c && c->SetValue(value);
}

bool SequencerPageKnob::mouseDown(int layerBase, int x, int y)
{
    KvrCon *c = control();
    // Passes itself as the owner, which is how the control gets back to the page while it handles
    // the press.
    return c && c->E_MouseDown(*this, layerBase, x, y);
}

void SequencerPageKnob::mouseDrag(int x, int y)
{
    if (KvrCon *c = control())
        c->E_MouseDrag(x, y);
}

bool SequencerPageKnob::mouseWheel(int layerBase, int x, int y, int deltaX, int deltaY)
{
    KvrCon *c = control();
    return c && c->E_MouseWheel(layerBase, x, y, deltaX, deltaY);
}

void SequencerPageKnob::paint(QPainter &g, float scale) const
{
    if (const KvrCon *c = control())
        c->ImageG(g, scale);
}

float SequencerPageKnob::ownerScale() const
{
    return m_page.pageScale();
}

void SequencerPageKnob::repaintArea(const QRect &unscaledArea)
{
    // Controls report areas unscaled, but QWidget::update wants widget pixels, so the area is
    // scaled first.
    m_page.pageWidget()->update(DrawnScale::scaledRect(unscaledArea, ownerScale()));
}

std::optional<int> SequencerPageKnob::popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft)
{
    return ValueMenus::exec(menu, screenTopLeft);
}

QPoint SequencerPageKnob::pointerScreenPosition() const
{
    return QCursor::pos();
}

QRect SequencerPageKnob::windowGeometry() const
{
    // This is the geometry of the top-level window that holds the page, not of the page widget.
    return m_page.pageWidget()->window()->geometry();
}
