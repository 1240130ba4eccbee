#pragma once

// The "V-Piano" window: a piano keyboard (GrandP) to play the synth with the
// mouse on the current part's channel, a pitch-bend strip (WheelC11) and a
// modulation strip (ModC11) at its left, and at its right the channel, the
// note velocity and the octave, the last two set with a pop-up slider (Slid).
// The keys also light for notes played on the computer keyboard and for notes
// received on the part's channel. There is one window for the whole run;
// closing it only hides it, so its octave and lit keys stay.

#include "core/ViewRegistry.h"
#include "midi/VPianoView.h"

#include <QWidget>

#include <array>
#include <optional>

class GrandPiano_Class;
class ParameterP;
class QLabel;
class QSlider;

class VPiano : public QWidget, public VPianoKeysView
{
    Q_OBJECT
public:
    // The window, made (and shown) on first use.
    static VPiano *accessor();
    // The window, or null before it was first opened.
    static VPiano *current();
    // Shows the window in front with the keyboard (the router's 504).
    static void showWindow();
    // Ends what the mouse plays on the keyboard (the program is quitting).
    static void releaseMouseNotes();
    // Lets the window close for good while the application quits.
    static void install();

    int Transp = 36; // note of the keyboard's leftmost key
    int Adj = 0;     // what Slid sets: 0 nothing, 2 the velocity, 3 the octave

    GrandPiano_Class *GrandP = nullptr;
    // The pitch-bend strip (resting at 64) and the modulation strip, values 0-127.
    ParameterP *WheelC11 = nullptr;
    ParameterP *ModC11 = nullptr;
    QLabel *MIDIbox = nullptr;
    QLabel *LabVol = nullptr;
    QLabel *LabOct = nullptr;
    QWidget *CTrans = nullptr;
    QSlider *Slid = nullptr;

    // VPianoKeysView: lights or clears the key of a note played elsewhere.
    void NoteON(int note) override;
    void NoteOFF(int note) override;
    // Sends a note-on on the current part's channel; notes above 127 are not sent.
    void FirePiano(int note, int velocity);
    // Lays the controls out for the window's width.
    void ResizeMe();

    void GrandP_Key_ON(int key);
    void GrandP_Key_OFF(int key);
    void ModC11_ValueChanged(int value);
    void WheelC11_ValueChanged(int value);
    void WheelC11_MouseUp();
    void LabVol_MouseUp();
    void LabOct_MouseUp();
    void Slid_ValueChanged(int value);
    void Slid_MouseExit();
    void CTrans_MouseDown();

    ~VPiano() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VPiano();
    void showChannelAndVelocity();

    // What the mouse's note-on of each key sent, so that its note-off goes there.
    struct SentNote
    {
        int note;
        int channel;
    };
    std::array<std::optional<SentNote>, 128> m_sent;
    Views::Registration<VPianoKeysView> m_keysRegistration;
};
