#pragma once

// The sequencer page as the editor window that hosts it sees it. The page
// (SeqAE, in the sequencer's folder) is a widget of 1148 x 694 that its host
// places and shows (RestoreMe) or hides (HideMe). The host builds it for the
// current layer or voice with InitializeMe, places its small voice panel with
// placeMiniPanel and, when it shows a record, hands it to displayShownRecord.
// What lies above the page (the command router for the layer bar, the way
// back to the voice panels, the status line's control names) it reaches
// through the Host callbacks.
//
// The sequencer's own controls (tempo, clock divide, trigger, on/off and the
// four tracks' destinations) are drawn controls of the editor's control
// table: the host hands each to the page with setControl, and the page paints
// them, finds the one under the pointer and passes it presses, drags and
// wheel turns.
//
// The host makes its page through a maker that the application installs
// (EditX::makeSequencerPage); without one it has no page. A page may build
// what it shows only when it is first initialised or restored (InitializeMe,
// RestoreMe); until then it follows the roads all the same.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

// The small voice panel of the page: a voice panel at 0.40 of its size,
// showing the same layer or voice as the page.
struct SequencerMiniPanel
{
    virtual ~SequencerMiniPanel() = default;
    virtual void Disp_Param(int number, int value, int part) = 0;
    virtual void LCD_M_Set_Cat(const QString &category) = 0;
    virtual void LCD_M_Set_Prg(const QByteArray &name) = 0;
    // Shows the control row `index` (0-3) on the layer or voice `layerBase`.
    virtual void SetMe(int index, int layerBase)
    {
        (void)index;
        (void)layerBase;
    }
};

// One drawn control of the page. It has no window area of its own: the page
// paints it in its place and hands it the mouse. Its edits take the parameter
// road for the layer or voice base the press or wheel turn came with; a value
// from the record reaches it through setValue, which never sends.
struct SequencerPageControl
{
    virtual ~SequencerPageControl() = default;
    // Its place on the page.
    virtual QRect bounds() const = 0;
    // An invisible control is neither drawn nor hit.
    virtual bool isVisible() const = 0;
    // Shows a value; true when its look changed.
    virtual bool setValue(int value) = 0;
    // A press at (x, y) relative to the control's top-left corner; true asks
    // for the following drags.
    virtual bool mouseDown(int layerBase, int x, int y) = 0;
    virtual void mouseDrag(int x, int y) = 0;
    // A wheel turn: deltaY +1 scrolled down (towards the user), -1 up; the
    // same for deltaX (+1 right). The answer is the page's.
    virtual bool mouseWheel(int layerBase, int x, int y, int deltaX, int deltaY) = 0;
    // Draws itself in its place into the page's painter.
    virtual void paint(QPainter &g, float scale) const = 0;
};

class HostedSequencerPage
{
public:
    static constexpr int PageWidth = 1148;
    static constexpr int PageHeight = 694;

    // What the page reaches above itself; an empty callback does nothing.
    struct Host
    {
        // The command router: 900 (layer 0-1) and 901 (voice 0-3).
        std::function<void(int code, int arg)> command;
        // Back to the voice panels.
        std::function<void()> showPanels;
        // The status line names the control at (row, offset) and its value:
        // the text, or empty when no control stands there.
        std::function<QString(int row, int offset)> controlStatus;
    };

    virtual ~HostedSequencerPage() = default;

    // The page's widget, which the host places, shows and hides.
    virtual QWidget *pageWidget() = 0;
    virtual void setHost(Host host) = 0;
    // Where the small voice panel stands on the page.
    virtual QPoint miniPanelPlace() const = 0;
    // The page's small voice panel; null until the voice panels provide one.
    // A widget handed with it takes the place of the panel's empty stand-in
    // and becomes the page's child.
    virtual void setMiniPanel(SequencerMiniPanel *panel, QWidget *widget = nullptr) = 0;
    // The drawn control of parameter p (101, 102, 105-110), or null to take
    // it away; the host keeps it alive while the page has it.
    virtual void setControl(int p, SequencerPageControl *control) = 0;
    // The control-table row the page's small panel shows (0-3).
    virtual int panelRow() const = 0;
    // The page's zoom factor, at which its controls are drawn.
    virtual float pageScale() const = 0;

    // Building, showing and hiding.
    virtual void InitializeMe() = 0;
    virtual void RestoreMe() = 0;
    virtual void HideMe() = 0;
    virtual void CloseMe() = 0;
    // Places the small voice panel on a layer or voice: program layer A row
    // 0, layer B row 1, combo voice v row v - 1.
    virtual void placeMiniPanel(int layerBase) = 0;
    // What a record shown while the page is up refreshes (nothing is sent):
    // the steps and the sequencer controls of the shown layer or voice.
    virtual void displayShownRecord() = 0;
};
