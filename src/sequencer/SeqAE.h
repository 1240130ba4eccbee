#pragma once

// The sequencer page: the editor window's second page, in its slot SQQ. It
// shows and edits the four 16-step tracks of the layer or voice being edited
// (Program_Module::Layer_ID), with a Reset, a Functions and an Edit button per
// track, the layer or voice bar with the sync LEDs, the sequencer's own
// controls (tempo, clock divide, trigger, on/off, the tracks' destinations),
// a small voice panel of the same layer or voice, a status line and the
// sequence templates.
//
// The editor window hosts it (core/HostedSequencerPage.h): it places, shows
// and hides the page, hands it its small voice panel and the sequencer's own
// controls, and reaches it through that interface only.
//
// The page is made with the editor window but builds its tracks, buttons,
// LEDs and template list only when it is first initialised or shown
// (InitializeMe, RestoreMe): the editor opens on its voice panels. Until
// then it follows the roads all the same (the mirrored steps, the controls'
// values, the links and the template list are kept) and shows what they
// hold when it is built. Its child pointers below are null until then.
//
// The page is the road's sequencer page (SequencerPageView) and sequencer
// panel (SequencerPanelView) while it lives, and the template list's view.

#include "core/HostedSequencerPage.h"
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
#include <optional>
#include <utility>
#include <vector>

class ButtonClass;
class LedClass;
class QLabel;
class QPainter;
class QPushButton;
class QTreeWidget;
class SeqClass;

class SeqAE : public QWidget,
              public HostedSequencerPage,
              public SequencerPageView,
              public SequencerPanelView,
              public SequencerPageTarget,
              public SequenceTemplateListView,
              public LinkFlagsView
{
    Q_OBJECT
public:
    explicit SeqAE(QWidget *parent = nullptr);
    ~SeqAE() override;

    // The page, or null while there is none.
    static SeqAE *current();
    // A new page for the editor window (its EditX::makeSequencerPage).
    static HostedSequencerPage *make(QWidget *parent);

    // HostedSequencerPage (InitializeMe and the others below)
    QWidget *pageWidget() override { return this; }
    void setHost(Host host) override { m_host = std::move(host); }
    QPoint miniPanelPlace() const override;
    // EAsm's empty stand-in gives way to the widget handed with the panel.
    void setMiniPanel(SequencerMiniPanel *panel, QWidget *widget = nullptr) override;
    void setControl(int p, SequencerPageControl *control) override;
    float pageScale() const override { return ScaleWN; }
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
    void InitializeMe() override;
    void Display_Sequencer();
    void RestoreMe() override;
    void HideMe() override;
    void CloseMe() override;
    void placeMiniPanel(int layerBase) override;
    void displayShownRecord() override;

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
    // Builds what the page shows, once.
    void buildPage();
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
    bool m_built = false;
    // What the template list was told before the page was built.
    struct ListBeforeBuilt
    {
        std::vector<std::pair<QString, QByteArray>> rows;
        std::optional<bool> visible;
        std::optional<int> height;
    };
    ListBeforeBuilt m_listBeforeBuilt;

    // The road's page and panel and the template list's view while the page
    // lives.
    Views::Registration<SequencerPageView> m_pageRegistration{this};
    Views::Registration<SequencerPanelView> m_panelRegistration{this};
    Views::Registration<SequenceTemplateListView> m_listRegistration{this};
    Views::Registration<LinkFlagsView> m_linksRegistration{this};
};
