#pragma once

// The place of one voice panel in the editor window (PEA, CEA, MEA), with
// the operations the window and the view switches use: ConstructorX, SetMe,
// HideMe, H_O_R, SyncLed and the displays. It draws a plain plate naming its
// layer, voice or part and, in the full view, the parameter controls of its
// row at their home places, which it edits as a panel does. The skinned
// voice panel takes its place with the same operations.

#include "ControlOwner.h"

#include <QByteArray>
#include <QWidget>

#include <array>

class KvrCon;

class VoicePanelSlot : public QWidget, public ControlOwner
{
    Q_OBJECT
public:
    static constexpr int FullWidth = 1148;
    static constexpr int FullHeight = 670;
    static constexpr int WideWidth = 4840;
    static constexpr int WideHeight = 172;

    explicit VoicePanelSlot(QWidget *parent = nullptr);

    int VoiceNo = 0;        // the control row the panel shows (0-3)
    int LayerID = 0;        // the layer or voice base it edits
    bool H_O_R = false;     // true in the wide (horizontal strip) layout
    float ScaleWN = 1.0f;
    std::array<bool, 4> syncLeds{};

    // Builds the panel once: row, scale, layer or voice; sized width x height.
    void ConstructorX(int index, float scale, int layerId, int a, int b, int width, int height);
    // Re-targets the panel and lays it out full (wide false) or as a strip.
    void SetMe(int index, int layerId, bool wide);
    // Invisible and parked at left -10000.
    void HideMe();
    void SyncLed(int index, bool on);

    // Shows the layer's or voice's bytes (offsets 0-114 read) without sending.
    void Disp_Voice(int part, const QByteArray &bytes);
    // Shows one parameter (its number, base included) without sending.
    void Disp_Param(int number, int value, int part);

    // The caption the plate shows ("Layer A", "Voice 2", "Part 3").
    QString plateCaption() const;

    // ControlOwner
    float ownerScale() const override { return ScaleWN; }
    void repaintArea(const QRect &unscaledArea) override;
    std::optional<int> popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft) override;
    QPoint pointerScreenPosition() const override;
    QRect windowGeometry() const override;

    // The control of this panel's row under a panel point, or null.
    KvrCon *controlAt(QPoint at) const;

    // True for the multi parts' panels, which show parts rather than layers.
    bool multi = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool controlsShown() const { return !H_O_R; }
    KvrCon *m_dragged = nullptr;
};
