#pragma once

// The sequencer page: the editor window's second page, in its slot SQQ. It
// shows and edits the four 16-step tracks of the layer or voice being edited
// (Program_Module::Layer_ID), with a Reset, a Functions and an Edit button per
// track, the layer or voice bar with the sync LEDs, the sequencer's own
// controls (tempo, clock divide, trigger, on/off, the tracks' destinations),
// a small voice panel of the same layer or voice, a status line and the
// sequence templates.
//
// Hosting: the page is a widget of 1148 x 694 that its host places and shows
// (RestoreMe) or hides (HideMe). The host builds it for the current layer or
// voice with InitializeMe, places its small voice panel with placeMiniPanel
// and, when it shows a record, hands it to displayShownRecord. What lies
// above the page (the command router for the layer bar, the way back to the
// voice panels) it reaches through the Host callbacks.
//
// The sequencer's own controls (tempo, clock divide, trigger, on/off and the
// four tracks' destinations) are drawn controls of the editor's control
// table: the host hands each to the page with setControl, and the page paints
// them, finds the one under the pointer and passes it presses, drags and
// wheel turns.
//
// The page is the road's sequencer page (SequencerPageView) and sequencer
// panel (SequencerPanelView) while it lives, and the template list's view.

#include "core/ParameterViews.h"
#include "core/SequenceTemplates.h"
#include "core/SequencerPageRefresh.h"
#include "core/ViewRegistry.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class ButtonClass;
class LedClass;
class QLabel;
class QPainter;
class QPushButton;
class QTreeWidget;
class SeqClass;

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

class SeqAE : public QWidget,
              public SequencerPageView,
              public SequencerPanelView,
              public SequencerPageTarget,
              public SequenceTemplateListView,
              public LinkFlagsView
{
    Q_OBJECT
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

    explicit SeqAE(QWidget *parent = nullptr);
    ~SeqAE() override;

    // The page, or null while there is none.
    static SeqAE *current();

    void setHost(Host host) { m_host = std::move(host); }
    // The page's small voice panel; null until the voice panels provide one.
    // A widget handed with it takes the place of EAsm's empty stand-in and
    // becomes the page's child.
    void setMiniPanel(SequencerMiniPanel *panel, QWidget *widget = nullptr);
    // The drawn control of parameter p (101, 102, 105-110), or null to take
    // it away; the host keeps it alive while the page has it.
    void setControl(int p, SequencerPageControl *control);
    SequencerPageControl *control(int p) const;

    std::array<SeqClass *, 4> SeqC{};
    std::array<ButtonClass *, 4> ButR{};
    std::array<ButtonClass *, 4> ButF{};
    std::array<ButtonClass *, 4> ButE{};
    std::array<ButtonClass *, 4> TBarL{};
    std::array<LedClass *, 4> SLed{};
    ButtonClass *TBarS = nullptr;
    ButtonClass *ButG = nullptr;
    QLabel *LayT = nullptr;
    QLabel *SyncA = nullptr;
    QLabel *LabPro = nullptr;
    QWidget *EAsm = nullptr;
    QTreeWidget *LBGrid = nullptr;
    QPushButton *BevelB = nullptr;       // "Load From..."
    QPushButton *BevelButton2 = nullptr; // "Save"
    QPushButton *BevelButton3 = nullptr; // "Add"

    int Cur_Cnt = 0;
    float ScaleWN = 1.0f;
    int VoiceNo = 0;
    int StepWidth = 0;

    // Building, showing and hiding.
    void InitializeMe();
    void Display_Sequencer();
    void RestoreMe();
    void HideMe();
    void CloseMe();
    // Places the small voice panel on a layer or voice: program layer A row 0,
    // layer B row 1, combo voice v row v - 1.
    void placeMiniPanel(int layerBase);
    // What a record shown while the page is up refreshes (nothing is sent):
    // the steps and the sequencer controls of the shown layer or voice.
    void displayShownRecord();

    // SequencerPageView
    void Display_Voice(int offset, int value, int base) override;
    void Set_SeqSlider(int step) override;
    // SequencerPanelView
    void PS_Parameter(int part, int number, int value) override;
    void CS_Parameter(int part, int number, int value) override;
    void MS_Parameter(int part, int number, int value) override;
    // SequencerPageTarget
    int panelLayer() const override { return m_panelLayer; }
    int panelRow() const override { return m_panelRow; }
    void Disp_Param(int number, int value, int part) override;
    void LCD_M_Set_Cat(const QString &category) override;
    void LCD_M_Set_Prg(const QByteArray &name) override;
    void statusFrom(int row, int offset) override;
    // SequenceTemplateListView
    void clearRows() override;
    void addRow(const QString &number, const QByteArray &name) override;
    void setListVisible(bool visible) override;
    void setListHeight(int height) override;
    // LinkFlagsView: the page's link LEDs show Program_Module::SyncV.
    void linkFlagsChanged() override;

    void StatAE_Caption(const QString &text);
    // The status line as drawn: a text set, or the control that statusFrom
    // named with the value it shows now.
    QString statusText() const;
    // The value shown by the sequencer control of parameter p (101, 102,
    // 105-110), or -1 before one was shown.
    int controlValue(int p) const;
    // The parameter (101-110) of the visible drawn control strictly inside
    // whose rectangle the page point (x, y) lies, the lowest first; -1 none.
    int FindControl(int x, int y) const;

    // Handlers.
    void SeqC_Label_Click(int track, int step, int x, int y);
    void SeqC_ValueChanged(int index, int value);
    void ButR_Click(int track);
    void ResetTrack(int track);
    void ButF_Click(int track);
    void ButE_Click(int track);
    void TBarL_Click(int index);
    void TBarS_Click();
    void ButG_Click();
    // Sets the draw mode (0 "Sliders", 1 "Pen") and the tracks' pointer.
    void SelectPenMode(int mode);
    void BevelB_Action(int item);
    void BevelButton2_Action();
    void BevelButton3_Action();
    void LBGrid_CellClick(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void ParV_SetValue(int p, int value);
    void buildTemplateArea();

    Host m_host;
    SequencerMiniPanel *m_miniPanel = nullptr;
    int m_panelLayer = 0;
    int m_panelRow = 0;
    QString m_status;
    // The control the status line names (statusFrom), read when drawn: the
    // road shows a value on the page's own control after it asked for the
    // status line.
    int m_statusRow = -1;
    int m_statusOffset = -1;
    std::array<int, 10> m_controlValues{}; // parameters 101-110
    std::array<SequencerPageControl *, 10> m_controls{};
    bool m_dragging = false; // the last press was taken by a control
    QImage m_backdrop; // made at the first paint

    // The road's page and panel and the template list's view while the page
    // lives.
    Views::Registration<SequencerPageView> m_pageRegistration{this};
    Views::Registration<SequencerPanelView> m_panelRegistration{this};
    Views::Registration<SequenceTemplateListView> m_listRegistration{this};
    Views::Registration<LinkFlagsView> m_linksRegistration{this};
};
