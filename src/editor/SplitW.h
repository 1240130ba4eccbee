#pragma once

// The split-point picker: a small window with the key-range strip of the 128
// MIDI keys. A key pressed sets the parameter it was opened for (ParAdj) at once,
// through the parameter road: the program's split point (99, no higher than
// key 120) or a layer's or voice's push-it note (offset 96 plus its base).
// Releasing the same key twice in a row closes it; so does activating the
// editor window. Each opening brings it to the front and makes it the active
// window. One picker at a time; closing it discards it.

#include <QWidget>

namespace Declaration_Module {
// 1 while a picker exists, else 0.
extern int Win_split;
} // namespace Declaration_Module

class GrandPiano_Cl;

class SplitW : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PickerWidth = 676;
    static constexpr int PickerHeight = 48;

    // The picker, made (hidden) on first use.
    static SplitW *accessor();
    // The picker if one exists, else null.
    static SplitW *current();
    // Closes the picker if one is open.
    static void closePicker();
    // Makes the picker the parameter controls' keyboard picker.
    static void install();

    ~SplitW() override;

    int ParAdj = 0;  // the parameter a key sets
    int mValue = 0;  // the key released last

    void ShowMe(int parameter, int left, int top);
    void GrandPiano_Cl1_KeyON(int key);
    void GrandPiano_Cl1_KeyOFF(int key);

    GrandPiano_Cl *GrandPiano_Cl1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SplitW();
};
