#pragma once

// One 16-step track of the sequencer page: 16 step columns on a dark blue
// panel, each with a small reset button, an LED bar as high as the step's
// value and, under the panel, the value as a number or a note name, or "RST"
// (reset) and "OFF" (rest).
//
// The control keeps no copy of the sequence: it draws from
// Seq_Module::SEQ_PARM and reports every change through ValueChanged; the
// page writes the step, and the write redraws it through SetSlider. So a
// change shows only once it is written.
//
// Drawing: each step is rendered into its own picture (SetSlider), and a
// paint copies the 16 pictures over the panel background.

#include "LabelObject.h"

#include <QImage>
#include <QWidget>

#include <array>

class SeqClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 458;
    static constexpr int DefaultHeight = 165;

    explicit SeqClass(int seqIndex, QWidget *parent = nullptr);

    // The last plain value (0-125) drawn at each position: what the reset
    // button gives back. Never cleared.
    std::array<int, 16> mValue{};
    std::array<LabelObject, 16> Slider;
    std::array<LabelObject, 16> Label;
    std::array<LabelObject, 16> ResetBut;
    int SeqIndex = 0;     // the track shown, 0-3
    int Cur_Slid = 0;     // the step of the current press
    int CurCnt = 0;       // what it hit: 0 nothing, 10 reset button, 11 value label, 12 slider
    int StepWidth = 0;    // width / 16
    int SliderWidth = 0;
    int ParentBackColor = 0x221E20;
    bool Drag_ON = false; // the press began on a slider
    int Assoc = 0;        // 1: values are shown as note names
    bool Initialized = false;

    // Draws step `step` (0-15) from `value` and shows it.
    void SetSlider(int step, int value);
    // Shows step `step`'s picture (its area is repainted).
    void PaintSlider(int step);
    // Redraws the 16 steps from Seq_Module::SEQ_PARM.
    void SetAllSliders();
    // Highlights steps first..last (none when first > last, all cleared when
    // on is false) and redraws the track.
    void SelectSliders(int first, int last, bool on);

    // The text of a step's value label: the number or (Assoc 1) the note
    // name of 0-125, "RST", "OFF"; the number of a value above 127 (a byte
    // no step should hold, as received or loaded); nothing for a negative one.
    QString labelText(int value) const;

    // The picture a step shows (for tests and screenshots).
    const QImage &stepPicture(int step) const { return Slider[static_cast<size_t>(step)].SliderBack; }

Q_SIGNALS:
    // A press that began on a value label was released over the label of
    // `step`; x, y: that label's place in the parent's coordinates.
    void Label_Click(int step, int x, int y);
    // Raised at the start of every press.
    void Hide_Combo();
    // The user changed step `index` (0-63, the track's steps included).
    void ValueChanged(int index, int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Initialize();
    int FindSlider(int x, int y);
    int FindReset(int x, int y);
    int FindLabel(int x, int y);
    int FindIndex(int x) const;
    int findInRow(const LabelObject &row, int extra, int code, int x, int y);
    QRect stepArea(int step) const;

    QImage m_background;
    QImage m_strip; // a step's picture before anything is drawn on it
};
