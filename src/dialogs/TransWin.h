#pragma once

// A small pop-up without title bar whose slider sets how opaque another window
// is, from 10 % to 100 %. The last value chosen for each opener index is kept
// in TransPar for the rest of the run and presets the slider. The pop-up hides
// as soon as it stops being the active window.

#include <QPointer>
#include <QWidget>

class QLabel;
class QSlider;

class TransWin : public QWidget
{
    Q_OBJECT
public:
    static TransWin *accessor();

    // Remembers the target window and the TransPar index (0-50), presets the
    // slider from TransPar when a value was kept, and shows the pop-up.
    void ShowMe(QWidget *target, int index);

    QSlider *Slider1 = nullptr;
    QLabel *StaticT = nullptr;
    QPointer<QWidget> FFF;
    int PIndex = 0;

    void Slider1_ValueChanged(int value);
    void Event_Deactivate();

protected:
    void changeEvent(QEvent *event) override;

private:
    TransWin();
};
