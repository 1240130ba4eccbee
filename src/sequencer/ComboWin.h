#pragma once

// The step value pop-up: a small window without title bar holding one combo
// box, from which the user picks the value of one sequencer step. It lists
// the values 0-125, as numbers or (for a track that drives a pitch) as note
// names; a choice is written into the step at once, and the pop-up stays for
// further choices until it stops being the active window.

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

private:
    ComboWin();
};
