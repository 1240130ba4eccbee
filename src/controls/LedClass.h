#pragma once

// An on/off LED switch on a window: each click flips it and raises
// ChangeValue; code sets it with SetValue or Value without raising it.

#include <QWidget>

class QPainter;

class LedClass : public QWidget
{
    Q_OBJECT
public:
    explicit LedClass(QWidget *parent = nullptr);

    bool mValue = false;
    // A rectangle of the LED's own, used only by IsMe.
    int Top = 0;
    int Height = 0;
    int Left = 0;
    int Width = 0;

    bool Value() const { return mValue; }
    void Value(bool value);
    void SetValue(bool value);
    void PaintSwitch();

    bool IsMe(int x, int y) const;
    // Stores the rectangle for IsMe and the visibility; the caption, number,
    // colour, flag and drawing surface are accepted and not used.
    void Constructor(int Left_, int Top_, int Width_, int Height_, const QString &caption, int number, int colour,
                     bool flag, QPainter *GX, bool visible);

Q_SIGNALS:
    void ChangeValue(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
