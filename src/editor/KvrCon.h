#pragma once

// One parameter control of the sound editor: a knob, an LED switch or a value
// menu that shows and edits one byte of the layer or voice its panel shows.
//
// A control is a plain object, made once at start (Par_Module) and kept for
// the whole run; the panel rows of every mode and the sequencer page share
// them. It has no window area of its own: its owner (ControlOwner.h) draws it
// with ImageG at the owner's scale and hands it presses, drags and wheel
// turns in the owner's unscaled coordinates, relative to the control's
// top-left corner.
//
// The two directions never mix:
// - A user's edit leaves the control only through A_ValueChanged, which calls
//   Program_Module::PRG_Parameter for the edited layer or voice and every one
//   linked to it (Program_Module::SyncV). The control never writes a record.
// - A stored or received value reaches the control only through SetValue,
//   which shows it and never sends. The road's refresh calls it, so a
//   control that the user moved is redrawn by that refresh.
//
// Drawing: the control keeps state only (value shown, knob frame index, value
// text); ImageG draws its whole look from that state, the knob frames from
// the one cache of skin pictures (Skin::knobFrames), so a control holds no
// picture of its own. When SetValue answers true the owner repaints bounds().

#include "ValueMenus.h"

#include <QList>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class ControlOwner;
class QImage;
class QPainter;

class KvrCon
{
public:
    // CntType
    static constexpr int KindMenu = 0;      // value menu: a value box; a press opens the menu
    static constexpr int KindLed = 1;       // LED switch, its caption right of the LED
    static constexpr int KindKnob = 3;      // knob: drags turn it
    static constexpr int KindLedUnder = 101; // LED switch, its caption under the LED
    // mValue before the first value is shown.
    static constexpr int NotShown = -99;

    int Value = 0;          // the value last set by SetValue or stepped by Increment
    int Min = 0;
    int Max = 0;            // LED switches run 0..1 whatever they are given
    QString Caption;
    int mValue = 0;         // the value shown; NotShown after opening
    float Range = 0;        // knobs: Max - Min
    int ValueLabWidth = 0;  // value menus: the value box's width; knobs: the value text's area
    QString ValueLabel;     // the value text last set (also read for status lines)
    int Param = 0;          // caption kind (value menus, knob value texts)
    int CntType = 0;
    int Offset = 0;         // width / 2 - ValueLabWidth / 2: left of a knob's value-text area
    int KnobIndex = 0;      // the knob frame shown, 0-56
    int KnLeft = 0;         // x of the knob frame
    int CapLeft = 0;        // x of the caption
    int nValue = 0;         // the value last sent by a linear knob drag
    int BackValue = 0;      // the value shown when a linear drag began
    int sValue = 0;         // the y of that press
    int Left = 0;           // current place in the owner (unscaled)
    ValueMenuItem BaseMenu; // the value menu built last
    int xIndex = 0;         // the parameter's offset in its layer or voice; the table slot
    int width = 0;
    int Height = 0;
    bool Visible = false;   // an invisible control is neither drawn nor hit
    int Top = 0;
    int mLeft = 0;          // home place, fixed once the table is built
    int mTop = 0;
    int VoiceX = 0;         // the table row (0-3) that holds the control
    int L_ID = 0;           // layer or voice base of the last press or wheel turn: where edits go

    // Making a control: Constructor, InitBounds, then InitParams.
    void Constructor(int part);
    void InitBounds(int left, int top, int width_, int height, bool visible);
    // Stores the definition, then E_Open and SetCaption. The two last
    // integers are accepted and not used.
    void InitParams(int offset, const QString &caption, int min, int max, int kind, int param, int valueLabWidth,
                    int = 0, int = 0);
    void E_Open();
    void SetMinMax(int min, int max);

    // Shows a value from the record; never sends. False (nothing to repaint)
    // for a negative value or the value already shown.
    bool SetValue(int value);
    // Steps the value and sends it; a step out of Min..Max is dropped, and a
    // step from a value outside Min..Max (stored from the synth or a file)
    // goes to the nearer end of the range. A value menu steps to the next
    // value it lists (listedValues).
    void Increment(int delta);
    // Sends a new value for the control's layer or voice (L_ID) and every
    // linked one, each through Program_Module::PRG_Parameter (CUR_CHANNEL, ...).
    void A_ValueChanged(int value);

    // A press at (x, y) relative to the control, on the layer or voice at
    // layerBase. True asks the owner for the following drags. A contextual
    // press lists the control's properties and edits nothing.
    bool E_MouseDown(ControlOwner &owner, int layerBase, int x, int y, bool contextual = false);
    // A drag position relative to the control (knobs only).
    void E_MouseDrag(int x, int y);
    // A wheel turn: deltaY > 0 (scrolled down) steps by the wheel step, < 0
    // against it. Always false.
    bool E_MouseWheel(int layerBase, int x, int y, int deltaX, int deltaY);
    // A key as text (ControlEvents::arrowKeyText); no owner delivers keys.
    void E_KeyDown(const QString &key);
    // The knob's value offset (0..Range) for a pointer at (x, y) around the
    // centre (c, c); straight down is the dead zone's middle.
    int KnobImg_Turn(int x, int y, int c) const;

    void ChBounds(int dx, int dy);
    void ChBoundsR();
    // The owner's hit test: visible and strictly inside the rectangle.
    bool IsMe(int x, int y) const;
    QRect bounds() const { return {Left, Top, width, Height}; }

    // Drawing (the look's parts are drawn from the state these set).
    void SetCaption(const QString &caption);
    void ValueLab(const QString &text);
    void PaintKnob();
    void PaintSwitch();
    void Repaint();
    // Draws the control into the owner's painter at the owner's scale, at
    // its place; an invisible control draws nothing.
    void ImageG(QPainter &g, float scale) const;
    // The two layers of ImageG for an owner that keeps the captions in a
    // picture of its own: the caption alone, on nothing; and the rest (the
    // value's look) over that picture, without the control's fill. At scale
    // 1 ImageValue leaves the painter's pen and font changed.
    void ImageCaption(QPainter &g, float scale) const;
    void ImageValue(QPainter &g, float scale) const;
    // The knob frame shown (a picture of the shared cache), or null when the
    // control shows none.
    const QImage *knobFrame() const;
    // The value text of a knob for a value, by Param.
    QString knobText(int value) const;

    // Value menus.
    void A_ShowMenu(ControlOwner &owner);
    void setmenus(ControlOwner &owner, int x, int y);
    // The values a value menu offers within Min..Max, in ascending order:
    // those of its menu, or every value of the range for the note names.
    std::vector<int> listedValues() const;

    // The property listing: twelve rows of a label and a value.
    QList<std::pair<QString, QString>> propertyRows() const;
    void PROPERT() const;

private:
    // value within Min..Max (a knob's range, Max taken as no less than Min):
    // where the control shows a value stored outside it.
    int inRange(int value) const;
    void toggle();
    void popUpAndApply(ControlOwner &owner, int x);
    // The menu a click pops up, by Param (the note names have none).
    ValueMenuItem valueMenu() const;
    void paintCaption(QPainter &p) const;
    void paintValue(QPainter &p) const;

    bool ledLit_ = false; // the LED as last drawn by PaintSwitch
};
