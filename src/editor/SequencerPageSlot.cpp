/*
 * Paints a plain titled plate and keeps the layer base and the four link LED states that the page
 * switch hands it. Nothing is drawn from that state yet, so the updates only repaint the same
 * plate.
 */
#include "SequencerPageSlot.h"

#include "core/Stores.h"

#include <QPainter>

SequencerPageSlot::SequencerPageSlot(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(PageWidth, PageHeight);
}

void SequencerPageSlot::InitializeMe()
{
    m_layer = Program_Module::Layer_ID;
    update();
}

void SequencerPageSlot::RestoreMe()
{
    setGeometry(0, 23, PageWidth, PageHeight);
    setVisible(true);
}

void SequencerPageSlot::HideMe()
{
    setVisible(false);
    // Only the left edge moves here; RestoreMe sets the full geometry again.
    move(-3000, y());
}

void SequencerPageSlot::CloseMe()
{
}

void SequencerPageSlot::placeMiniPanel(int layerBase)
{
    m_layer = layerBase;
    update();
}

void SequencerPageSlot::displayShownRecord()
{
    update();
}

void SequencerPageSlot::setSyncLed(int index, bool on)
{
    if (index < 0 || index > 3)
        return;
    SLed[static_cast<size_t>(index)] = on;
    update();
}

void SequencerPageSlot::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x2E3335));
    g.setPen(QColor(0x5C666A));
    // drawRect extends one pixel past the rectangle's width and height, so -5 against 4 leaves an
    // even 4-pixel margin.
    g.drawRect(rect().adjusted(4, 4, -5, -5));
    g.setPen(QColor(0xE8BC39));
    QFont font = g.font();
    font.setPixelSize(13);
    font.setBold(true);
    g.setFont(font);
    g.drawText(QPoint(14, 22), QStringLiteral("SEQUENCER"));
}
