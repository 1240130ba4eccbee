#pragma once

// The split-point picker: a small window with a keyboard of the 128 MIDI
// keys. A key pressed sets the parameter it was opened for (ParAdj) at once,
// through the parameter road: the program's split point (99, no higher than
// key 120) or a layer's or voice's push-it note (offset 96 plus its base).
// Releasing the same key twice in a row closes it; so does activating the
// editor window. One picker at a time; closing it discards it.

#include <QWidget>

namespace Declaration_Module {
// 1 while a picker exists, else 0.
extern int Win_split;
} // namespace Declaration_Module

class SplitKeyboard;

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

    SplitKeyboard *GrandPiano_Cl1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SplitW();
};

// The picker's keyboard: keys 0-127 across its width, white keys with the
// black keys over their upper part. A press on a key raises KeyON(key); the
// release raises KeyOFF for the key pressed.
class SplitKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit SplitKeyboard(QWidget *parent = nullptr);
    // The key under a point of the keyboard, or -1.
    int keyAt(QPoint at) const;
    // Where key k is drawn.
    QRect keyRect(int key) const;

Q_SIGNALS:
    void KeyON(int key);
    void KeyOFF(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_pressed = -1;
};
