#pragma once

// The "Sequencer Functions" tool window of the sequencer page: it works on
// one track of the layer or voice the page shows and, within it, on a range
// of steps. From it the user chooses the track and the range (highlighted on
// the page while the window is active), fills the range with a chord
// pattern, applies a step function, nudges the range by one and undoes these
// changes one by one. The changes themselves are StepFunctions'.
//
// The window follows the layer or voice the page shows: every change goes to
// it, and a switch to another layer or voice drops the undo history (an undo
// never writes one layer's values into another). Another sound in the edit
// buffer drops the history too (Seq_Module::dropFunctionsHistory).

#include "core/SequencerSteps.h"
#include "core/StepFunctions.h"
#include "core/ViewRegistry.h"

#include <QWidget>

#include <array>

class LittleArrows;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

class SeqFn : public QWidget, public FunctionsHistoryView
{
    Q_OBJECT
public:
    // The window, made (and shown) on first use.
    static SeqFn *accessor();
    // The window, or null when none is open.
    static SeqFn *current();
    ~SeqFn() override;

    std::array<QPushButton *, 4> SeqNu{};
    std::array<QSlider *, 2> qSv{};
    std::array<QLabel *, 2> Qsp{};
    QListWidget *List1 = nullptr; // chords
    QListWidget *List2 = nullptr; // functions
    LittleArrows *LittleArrows1 = nullptr;
    QPushButton *BevelButton1 = nullptr; // "Undo"
    QPushButton *BevelButton2 = nullptr; // "Done"

    StepFunctions functions;

    // Works on the layer or voice at `layer` and shows the window over
    // `parent`.
    void ShowMe(QWidget *parent, int layer);
    // The page now shows the layer or voice at `layer`.
    void followLayer(int layer);
    // Chooses the track and highlights the range on it.
    void SeqNu_Click(int track);

    void qSv_ValueChanged(int index);
    void List1_CellClick(int row);
    void List2_CellClick(int row);
    void BevelButton1_Action();
    void BevelButton2_Action();
    void ApplyChord(int chord);
    void ApplyFunction(int code);

    void Event_Activate();
    void Event_Deactivate();

    // FunctionsHistoryView: nothing is left to undo.
    void functionsHistoryDropped() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SeqFn();
    void clearPageHighlight();

    bool m_placed = false; // placed over its parent once
    Views::Registration<FunctionsHistoryView> m_history;
};
