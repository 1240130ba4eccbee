#pragma once

// The voice panel: one canvas that shows one program layer, combo voice or
// multi part as a skinned front panel, at a zoom factor (ScaleWN). It owns
// its drawn sub-widgets (three envelopes, seven buttons, five labels, four
// link LEDs, the layer-mode LEDs, the zone strip and the LCD) and shows the
// parameter controls of one row of the control table (Par_Module::KVRPAR row
// VoiceNo), which panels of different modes with the same index share.
//
// Two layouts: the full panel, 1148 x 670 panel units (H_O_R false), and the
// compact strip, 4840 x 172 (H_O_R true). Every place and size is kept in
// panel units; drawing multiplies by ScaleWN, the mouse divides by it.
//
// Drawing: paintEvent draws everything from state over a background made once
// per layout and scale. Showing one value changes the state of its element
// and repaints only that element's rectangle; a whole record repaints once.
// Showing never sends: a parameter leaves the panel only through a control,
// an envelope or the layer-mode LEDs, by Program_Module::PRG_Parameter.
//
// A window places the panel (Left, Top, Visible) and calls ConstructorX once,
// then SetMe / HideMe as the editor's view, layer and page change.

#include "ControlOwner.h"

#include <QWidget>

#include <array>
#include <memory>

class ButtonClass_V;
class EnvClassV;
class KvrCon;
class LabelClass_V;
class LCDClass_V;
class LedClass_V;
class ParaLedClass_V;
class ZoneKeyClass_V;

class Voice_Class : public QWidget, public ControlOwner
{
    Q_OBJECT
public:
    // Button command codes (FUNCT).
    static constexpr int SelectVoice1 = 100; // .. 103
    static constexpr int SelectLayerA = 110;
    static constexpr int SelectLayerB = 111;
    static constexpr int PushItOn = 120;
    static constexpr int PushItOff = 121;
    static constexpr int SwitchPage = 140;
    static constexpr int ToggleView = 150;
    // Hit codes of Cur_Cnt above the parameter controls' 0-114.
    static constexpr int EnvelopeCodes = 1000;
    static constexpr int ButtonCodes = 2000;
    static constexpr int LabelCodes = 3000;
    static constexpr int LedCodes = 4000;
    // The push-it box of the full panel, panel units.
    static constexpr QRect PushItBox{1009, 174, 128, 183};
    static constexpr QPoint LogoPlace{617, 20};

    explicit Voice_Class(QWidget *parent = nullptr);
    ~Voice_Class() override;

    int Cur_Cnt = -1;
    std::array<std::unique_ptr<EnvClassV>, 3> EnvC;
    std::shared_ptr<ParaLedClass_V> ParS;
    float ScaleWN = 1.0f;
    std::array<std::shared_ptr<LedClass_V>, 4> SLed;
    std::array<std::shared_ptr<LabelClass_V>, 8> StatT;
    std::array<std::shared_ptr<ButtonClass_V>, 7> TBarL;
    int VoiceNo = 0;
    std::shared_ptr<ZoneKeyClass_V> Zones;
    std::unique_ptr<LCDClass_V> LCD_M;
    int L_ID = 0;
    int CHANX = 0;
    bool DoNot = false;
    bool H_O_R = false;
    bool SAM = false;

    // Construction and re-targeting.
    void ConstructorX(int index, float scale, int layerID, int a, int b, int width, int height);
    void SetMe(int index, int layerID, bool compact);
    void setBounds(int left, int top, int width, int height);
    void HideMe();
    void PARAMETERSMAKE() {}

    // Layouts.
    void Change_VH(bool compact);
    void SyncLed(int index, bool on);

    // Push-it and assign mode.
    void PushItMode(bool on);

    // Record display.
    void Disp_Voice(int chanx, const QByteArray &data);
    void Disp_Param(int parameter, int value, int chanx);
    void LCD_M_Set_Cat(const QString &category);
    void LCD_M_Set_Prg(const QString &name);
    void LCD_M_Set_Names(const QString &bankAndNumber, const QString &name, const QString &category);

    // Mouse input, in canvas pixels (what the platform's events give).
    bool E_MouseDown(int x, int y, bool contextual = false);
    void E_MouseDrag(int x, int y);
    void E_MouseUp(int x, int y);
    bool E_MouseWheel(int x, int y, int deltaX, int deltaY);
    void E_MouseEnter();
    // The hit code of the envelope or control at a panel-unit point, or -1.
    int FindControl(int x, int y) const;

    // The LCD's caption of a category byte: its name, none above 23.
    static QString categoryCaption(int value);

    // The control of this panel's row at a layer offset (0-114), or null.
    KvrCon *control(int offset) const;
    // The panel drawn whole into a picture of its size (what paintEvent draws).
    QImage rendered();

    // ControlOwner
    float ownerScale() const override { return ScaleWN; }
    void repaintArea(const QRect &unscaledArea) override;
    std::optional<int> popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft) override;
    QPoint pointerScreenPosition() const override;
    QRect windowGeometry() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void PaintMe(QPainter &g);
    // Draws what meets `dirty` (panel pixels).
    void PaintMe(QPainter &g, const QRect &dirty);
    void TBarL_Paint(int index);
    void TBarL_Caption(int index, const QString &caption);
    void ClearBackG(int left, int top, int width, int height);
    void Initialize_V();
    void Initialize_H();
    void Layer_Disp(int offset, int value, int layerID);
    void ParV_SetValue(int offset, int value);
    // Shows a layer offset's control and, for an envelope's offset, moves
    // that envelope's point; false for an offset without a control here.
    bool showControlOrEnvelope(int offset, int value);
    void StatT_Caption(int index, const QString &caption);

    void TBarL_Click(int code);
    void SLed_Click(int index);
    void StatT_Click(int index);
    void LCD_M_Click(int field);
    void ZoneS_Click();

    void makeCommonButtons();
    void makeLayerHead(bool afterConstruction);
    void makeVoiceLabels();
    void applyVisibility(bool compact);
    bool layerPanel() const { return L_ID == 0 || L_ID == 200; }

    // The picture under everything that changes with the sound: the
    // background, the logo, the controls' captions and the fixed texts, as
    // the panel's layout and state place them now. Panels that look the same
    // there share one; it is made again when that look changes.
    const QImage &staticLayer();
    // The picture for the look the panel has now, when one is made already.
    const QImage *madeStaticLayer();
    size_t staticLayerKey() const;
    QImage makeStaticLayer() const;
    // What that picture holds, drawn onto g.
    void paintStatic(QPainter &g) const;

    int pressedButton_ = -1;  // the button drawn pressed while the mouse is down
    bool composing_ = false;  // a whole record is being shown: one repaint at the end
    std::shared_ptr<const QImage> staticLayer_;
    size_t staticLayerKey_ = 0;
    bool staticLayerDue_ = false; // its picture is to be made once the paint is shown
};
