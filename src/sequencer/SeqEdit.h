#pragma once

// The step entry window "Sequencer Edit": enters the 16 step values of one
// track of one layer or voice. A value reaches the selected step from a note
// played on a controller keyboard (received from the synth's input on the
// current part's channel), from a key of the window's piano keyboard, from
// the step's slider, or from the transposition arrows, which move all 16
// steps. With "Auto Increment" on, every note entered selects the next step,
// so a phrase played on the keyboard fills the track.
//
// Every value goes through the one step road into the edit buffer, the page
// and the synth, and stays within its track's limits: 0-127 on track 1,
// 0-126 on tracks 2-4.

#include "core/ViewRegistry.h"
#include "midi/MidiViews.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class LittleArrows;

class SeqEdit : public QWidget, public StepEntryView
{
    Q_OBJECT
public:
    // The window, made and shown on first use.
    static SeqEdit *accessor();
    // The window, or null when none is open.
    static SeqEdit *current();
    ~SeqEdit() override;

    static constexpr int KeyboardKeys = 72;

    // The piano keyboard the window hosts in its place GrandP (57, 250,
    // 754 x 92). makeKeyboard, installed once, makes the keyboard for a new
    // window (the window places it), connects its key presses and releases
    // to GrandP_Key_ON / GrandP_Key_OFF, and answers with `light`, which
    // lights or clears a key. Without one the place stays an empty dark band
    // and the window takes notes from the synth, the sliders and the arrows
    // only.
    struct HostedKeyboard
    {
        QWidget *widget = nullptr;
        std::function<void(int key, bool lit)> light;
    };
    static std::function<HostedKeyboard(SeqEdit &window)> makeKeyboard;
    // The piano keyboard control as the window's keyboard, without dragging:
    // a key pressed enters its note into the selected step, and the window
    // lights the keys of the values it writes.
    static HostedKeyboard pianoKeyboard(SeqEdit &window);
    // Installs pianoKeyboard as makeKeyboard. Once at start.
    static void hostPianoKeyboard();

    int transp = 0;           // octave shift of the keyboard, 0-5
    int Cur_Pos = 0;          // the selected step, 0-15
    std::array<int, 16> StepVal{};
    int L_ID = 0;             // the layer or voice edited
    int SeqN = 0;             // the track edited, 0-3
    int KeyOffset = 0;        // octave offset of received notes, -4..4
    bool GO_NOT = false;      // set while a track is loaded: nothing is written

    std::array<QSlider *, 16> Slid{};
    std::array<QWidget *, 16> ButS{};
    std::array<QWidget *, 16> ButN{};
    std::array<QWidget *, 2> ButO{};
    QWidget *KBar = nullptr;
    QWidget *NBar = nullptr;
    QWidget *GrandP = nullptr;
    LittleArrows *TransS = nullptr;
    LittleArrows *TransO = nullptr;
    QComboBox *OfsKey = nullptr;
    QCheckBox *AutoI = nullptr;
    QPushButton *PushButton1 = nullptr;

    // Loads track `track` of the layer or voice at `base` (nothing is sent),
    // selects step 0 and shows the window.
    void ShowMe(int base, int track);
    // A note received from the synth: 2 x (note + 12 x KeyOffset) into the
    // selected step, then the next step with Auto Increment.
    void ChangeByKey(int note) override;
    // Writes value into step `step` (0-15): ignored outside 0-127 and above
    // the track's highest value. While a track loads, a step takes its byte
    // as stored, also one above the track's highest value (the slider then
    // stands at its top).
    void ChangeStepVal(int step, int value);
    void ChangeStepNo(int step);
    void IncrementSteps();
    void ChangeTrans(int delta);
    // Transposition: by 1 (TransS) or 12 (TransO) units, up or down.
    void transpose(int shift);

    // The keyboard: key k pressed enters note k + 12 x transp; its release
    // (Key_OFF for every lit key) clears the lights and enters nothing.
    void GrandP_Key_ON(int key);
    void GrandP_Key_OFF(int key);
    // Keys lit by the writes (the key that enters a step's value).
    bool keyLit(int key) const;

    // What step `step`'s button reads: its value as the sequencer page shows
    // it in note names ("OFF" for a rest, "RST" for a reset).
    QString stepButtonText(int step) const;
    // The pictures of the drawn parts, for tests.
    void drawStepButton(QPainter &g, int step) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SeqEdit();
    void slid_ValueChanged(int step, int value);
    void slid_ActionTriggered(int step, int action);
    void lightKey(int value, bool on);
    void setKeyLight(int key, bool on);
    int stepTop(int step) const;

    std::array<bool, KeyboardKeys> m_lit{};
    std::function<void(int key, bool lit)> m_lightKey;
    Views::Registration<StepEntryView> m_stepEntry;
};
