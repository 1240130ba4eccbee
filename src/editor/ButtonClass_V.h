#pragma once

// A skinned push button without a window area of its own. Its owner (a voice
// panel, the editor toolbar) keeps it in a list, hit-tests it in the owner's
// unscaled coordinates and lets it draw into the owner's picture at the
// owner's zoom factor; the owner then shows the changed area.
//
// Owner protocol: on a press, ask IsMe of each button and call MouseDown on
// the first hit. On the release, ask that button IsMe again: inside, act on
// its FUNCT; outside, call MouseUp; then Paint either way. Repaint: Paint on
// every button.

#include <QImage>
#include <QString>
#include <functional>

class QPainter;

class ButtonClass_V
{
public:
    QString mCaption;
    int TextColor = 0;     // 0xRRGGBB
    bool Bold = false;
    int CapLeft = 0;       // not read
    bool NotCentered = false; // not read
    int RC = 0;            // not read
    int GC = 0;            // not read
    int BC = 0;            // not read
    bool mValue = false;   // toggle state: true rests in the down look
    int FUNCT = 0;         // command code the owner acts on after a click
    int TextSize = 0;
    int Offset = 0;
    int altTextColor = 0;  // 0 switches the hover look off
    int width = 0;
    int Height = 0;
    int LEFT = 0;
    int TOP = 0;
    bool mVisible = false; // not read
    bool Visible = false;
    bool Pic_ON = false;
    QImage Bit_map;

    // Raised by MouseUp for a release inside the button.
    std::function<void()> Click;
    // Raised by MouseDown; true means the handler dealt with the press itself.
    std::function<bool(int x, int y)> MenuSet;

    void Constructor(int Left, int Top, int Width, int Height_, const QString &Caption_, int TextSize_,
                     int TextColor_, int AltTextColor, int RC_, int GC_, int BC_, int FUNCT_, bool Visible_);

    bool IsMe(int x, int y) const;
    bool MouseDown(int x, int y, QPainter &g, float scale);
    void E_MouseDrag(int x, int y);
    void MouseUp(int x, int y, QPainter &g, float scale);
    void E_MouseEnter(QPainter &g, float scale);
    void E_MouseExit(QPainter &g, float scale);
    void Paint(QPainter &g, float scale);
    void SetValue(bool value, QPainter &g, float scale);
    void SetCaption(const QString &text, QPainter &g, float scale);
    void Set_Picture(const QImage &picture);

    void PicUp(QPainter &g, float scale);
    void PicDn(QPainter &g, float scale);
    void PicAlt(QPainter &g, float scale);

    QString Caption() const { return mCaption; }
    void Caption(const QString &text) { mCaption = text; }

private:
    void drawLook(int look, QPainter &g, float scale);
};
