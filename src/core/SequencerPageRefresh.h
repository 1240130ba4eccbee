#pragma once

// What a parameter change shows on the sequencer page while the editor shows
// it: the page's own voice panel and its status line. The page hands the
// parameter road's calls (SequencerPanelView) to the member of the mode with
// itself as the target; the rules, which pick what is shown, live here.

#include <QByteArray>
#include <QString>

// The page's voice panel and status line, as the rules reach them.
struct SequencerPageTarget
{
    virtual ~SequencerPageTarget() = default;
    // The layer or voice base the page's panel shows (0, 200, 0x200-0x500).
    virtual int panelLayer() const = 0;
    // The control-table row the panel shows (0-3).
    virtual int panelRow() const = 0;
    // The panel shows a change if it concerns its part and its layer or voice.
    virtual void Disp_Param(int number, int value, int part) = 0;
    // Category and name texts on the panel's display.
    virtual void LCD_M_Set_Cat(const QString &category) = 0;
    virtual void LCD_M_Set_Prg(const QByteArray &name) = 0;
    // The status line names the control at (row, layer offset) and the value
    // it shows now ("Tempo:   120 bpm"); nothing when no control is there.
    virtual void statusFrom(int row, int offset) = 0;
};

namespace Program_Module {

// Program mode: part 0's category and name (117, 184-199) on the display, the
// split point (99) and the shown layer's offsets 0-114 on the panel, with the
// status line.
void PS_Parameter(SequencerPageTarget &page, int part, int number, int value);
// Combo mode: offsets 0-183 of the shown voice on the panel, with the status
// line; the shown voice's name characters put its name on the display.
void CS_Parameter(SequencerPageTarget &page, int part, int number, int value);
// Multi mode: the part's name on the display; layer A and B offsets 0-183 on
// the panel, which sorts out its own, the status line for layer A's.
void MS_Parameter(SequencerPageTarget &page, int part, int number, int value);

} // namespace Program_Module
