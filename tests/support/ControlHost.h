#pragma once

// A small canvas that owns a few drawn controls and drives them as a voice
// panel does: the contract of ControlOwner (editor/ControlOwner.h) in its
// simplest form. It
// - divides mouse positions by its scale (fractions dropped) and hit-tests
//   in unscaled pixels: envelopes first, then the parameter controls in the
//   order they were added, then labels and LEDs, then the zone strip and the
//   mode selector;
// - hands a control its press and, after true, the drags; an envelope its
//   press, drags and release; an LED the click when the release falls on the
//   LED pressed (and copies the LED to Program_Module::SyncV of its index);
// - hands a wheel turn to the control under the pointer;
// - paints everything at its scale in paintEvent;
// - is the parameter panel view of the road while it lives: a refreshed
//   parameter of its part and layer or voice reaches the control of that
//   offset (SetValue, and a repaint when it answers true), an envelope, the
//   zone strip (99) or the selector (100).
// Menus do not pop up: `chooseFromMenu` answers in the user's place.

#include "editor/ControlOwner.h"
#include "editor/EnvClassV.h"
#include "editor/KvrCon.h"
#include "editor/LabelClass_V.h"
#include "editor/LedClass_V.h"
#include "editor/ParaLedClass_V.h"
#include "editor/ValueMenus.h"
#include "editor/ZoneKeyClass_V.h"

#include "core/ParameterViews.h"
#include "core/ViewRegistry.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ControlHost : public QWidget, public ControlOwner, public ParameterPanelsView
{
public:
    // A canvas of `size` (unscaled) showing the layer or voice at layerBase
    // of part `part`, at zoom `scale`. It registers as the road's parameter
    // panel view for its life.
    ControlHost(int layerBase, int part = 0, float scale = 1.0f, QSize size = QSize(1148, 670));
    ~ControlHost() override;

    int layerBase() const { return m_layerBase; }
    int part() const { return m_part; }

    // What it shows. Controls of the table are not owned; the others are.
    void addControl(KvrCon *control);
    EnvClassV &addEnvelope(int type, int left, int top);
    LabelClass_V &addLabel();
    LedClass_V &addLed(int left, int top, int width, int height);
    ParaLedClass_V selector;
    ZoneKeyClass_V zones;

    // Sets every control, envelope, the strip and the selector from the edit
    // buffer, as a whole-record display does.
    void showStoredValues();

    // The same as a mouse at canvas pixel (x, y), scaled as the screen shows.
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton);
    void drag(QPointF at);
    void release(QPointF at);
    // deltaY > 0: scrolled down.
    void wheel(QPointF at, int deltaY);

    // ControlOwner
    float ownerScale() const override { return m_scale; }
    void repaintArea(const QRect &unscaledArea) override;
    std::optional<int> popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft) override;
    QPoint pointerScreenPosition() const override { return pointer; }
    QRect windowGeometry() const override { return editorWindow; }

    // ParameterPanelsView
    void P_Parameter(int part, int number, int value) override { showParameter(part, number, value); }
    void C_Parameter(int part, int number, int value) override { showParameter(part, number, value); }
    void M_Parameter(int part, int number, int value) override { showParameter(part, number, value); }

    // Draws the whole canvas into an image of its scaled size.
    QImage rendered();

    // What the tests set and read.
    std::function<std::optional<int>(const ValueMenuItem &)> chooseFromMenu;
    std::vector<ValueMenuItem> menusShown;
    std::vector<QPoint> menuPlaces;
    std::vector<QRect> repaintedAreas; // unscaled
    QPoint pointer{600, 400};
    QRect editorWindow{100, 50, 1148, 700};
    int zoneClicks = 0;
    std::vector<int> labelClicks;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void showParameter(int part, int number, int value);
    // The controls and envelopes of one layer or voice offset.
    void showOffset(int offset, int value);
    void pressAt(QPoint at, bool contextual);
    void dragAt(QPoint at);
    void releaseAt(QPoint at);
    void paintAll(QPainter &painter);
    KvrCon *controlAt(QPoint at) const;

    int m_layerBase;
    int m_part;
    float m_scale;
    Views::Registration<ParameterPanelsView> m_panelsRegistration;
    std::vector<KvrCon *> m_controls;
    std::deque<EnvClassV> m_envelopes;
    std::deque<LabelClass_V> m_labels;
    std::deque<LedClass_V> m_leds;

    // The element that took the press.
    KvrCon *m_dragControl = nullptr;
    EnvClassV *m_dragEnvelope = nullptr;
    int m_pressedLabel = -1;
    int m_pressedLed = -1;
};
