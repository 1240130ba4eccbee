#pragma once

// A value control of an ordinary window: holds an integer between Min and
// Max and tells its window through ValueChanged. Of its kinds only the two
// vertical strips draw and follow the mouse: 30 (a strip with a thumb) and 31
// (the same, centred at 64 when opened, as the pitch-bend strip). The other
// kinds show an empty picture and step by the arrow keys (1-4, 10-13, 20-23)
// and the wheel (every kind but the strips).
//
// The window sets Min, Max and CntType (and the other fields) and then calls
// Event_Open. Releases are passed on through MouseUp.

#include <QString>
#include <QWidget>

class ParameterP : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripKind = 30;
    static constexpr int CentredStripKind = 31;
    static constexpr int StripCentre = 64;

    explicit ParameterP(QWidget *parent = nullptr);

    int Value = 0;
    int Min = 0;
    int Max = 0;
    QString Caption;         // not drawn
    int mValue = 0;          // the value drawn; -99 after opening
    float Range = 0;         // value units per pixel of thumb travel (strips)
    int ValueLabWidth = 0;
    QString ValueLabel;
    int Param = 0;
    int CntType = 0;
    int ValueLabIndex = 0;
    int Offset = 0;

    bool Event_KeyDown(const QString &key);
    void Event_Open();
    void Event_MouseDrag(int x, int y);
    bool Event_MouseDown(int x, int y);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    void SetMinMax(int min, int max);
    void PaintSlider() {}
    void Increment(int delta);
    void Repaint();
    // Shows a value; never raises ValueChanged.
    void SetValue(int v);
    void PaintKnob() {}
    int KnobImg_Turn(int, int, int) const { return 0; }
    void PaintVertic();

    bool isStrip() const { return CntType == StripKind || CntType == CentredStripKind; }
    // The thumb's top edge for the value shown (strips).
    int thumbTop() const;

Q_SIGNALS:
    void ValueChanged();
    void ShowMenu();
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool takesKeys() const;
    bool pressed_ = false;
};
