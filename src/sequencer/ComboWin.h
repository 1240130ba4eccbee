#pragma once

// The step value pop-up: a small window without title bar holding one combo
// box, from which the user picks the value of one sequencer step. It lists
// the values 0-125, as numbers or (for a track that drives a pitch) as note
// names; a choice is written into the step at once, and the pop-up stays for
// further choices until it stops being the active window. A step of the box
// (the wheel, an arrow or page key) from a value it does not list (a reset,
// a rest, a byte above 127) goes to the nearer end of the list, 125.

#include <QWidget>

class QComboBox;

class ComboWin : public QWidget
{
    Q_OBJECT
public:
    static ComboWin *accessor();
    static ComboWin *current();

    QComboBox *CombB = nullptr;
    QString TyPeX;  // "S" numbers, "K" note names
    int PIndex = 0; // the step index 0-63
    int LayerID = 0;

    // Fills the list for step `index` of the layer or voice at `layer`,
    // preselects the step's value (none for a reset or a rest), and shows the
    // pop-up with its top-right corner at the screen point (left, top).
    void ShowMe(const QString &kind, int index, int left, int top, int layer);
    // A choice from the list: the value goes into the step, 0-125 only.
    void CombB_Change();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComboWin();
    // The value the step holds now, -1 for no step.
    int heldValue() const;
    // A wheel turn or step key on the box while it holds a value it does
    // not list.
    bool stepsFromUnlistedValue(const QEvent &event) const;
};
