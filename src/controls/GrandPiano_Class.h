#pragma once

// A piano keyboard of up to 128 keys with one line of status text under the
// keys. It knows nothing of MIDI: a mouse press raises Key_ON with the key
// number (key 0 is the C at the left edge), the release raises Key_OFF for
// every lit key; the host gives the keys their meaning, lights keys with
// PaintKeyDN and clears them with PaintKeyUP.
//
// With DragMe on, dragging plays the keys under the pointer one after the
// other: the key left behind is released (Key_OFF) before the next one is
// pressed (Key_ON), so a glissando never holds two notes of one key. A key
// started by the mouse always gets its Key_OFF, even when the host cleared its
// light while it was held.
//
// With MouseEndsLitKeys off, the mouse plays and ends only its own keys: a key
// lit by the host (a note played elsewhere) is neither started by a press or a
// drag over it nor ended by the release, and stays lit; so each source of
// notes ends its own notes.
//
// A press ends as its release would when the keyboard loses the mouse before
// the release comes: a modal window opens, its window is hidden or
// deactivated, a pop-up takes the mouse, or the control is disabled. The
// release that then arrives, wherever it goes, ends nothing more.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

class GrandPiano_Class : public QWidget
{
    Q_OBJECT
public:
    explicit GrandPiano_Class(QWidget *parent = nullptr);

    // The keys occupy rows 0-95; the status band lies below them.
    static constexpr int KeyRows = 96;
    static constexpr int SharpRows = 63;

    int xqx = -1;         // x of the press or drag position last tested; -1 after the release
    bool DragMe = false;  // dragging presses further keys
    bool MouseEndsLitKeys = true; // the release also ends the keys the host lit
    std::array<bool, 228> KON{}; // the key is lit
    std::array<QImage, 13> Key_DN; // pressed picture of each semitone
    std::array<QImage, 13> Key_UP; // released picture of each semitone
    QColor Backcolor{41, 41, 41};
    std::array<int, 201> kLeft{};  // left edge of each key's picture
    std::array<int, 201> kIndex{}; // semitone of each key
    int LastN = -1;                // the key last lit by PaintKeyDN; -1 none

    // Lights a key 0-127 (others are ignored) and makes it LastN.
    virtual void PaintKeyDN(int key);
    // The key under x, y (control coordinates, x 0..width-1, y 0..95):
    // rows 0-62 find a sharp first, then the white key beneath; -1 none.
    virtual int PianoZone(int x, int y);
    // Clears a key 0-127 (others are ignored); LastN becomes -1.
    virtual void PaintKeyUP(int key);
    // Fills the picture and layout tables.
    virtual void InitializeMe();
    // Redraws every key in its current state.
    virtual void PaintKeyALL();
    // Shows the text in the status band under the keys.
    virtual void SetParamerStat(const QString &text);

    QString statusText() const { return m_status; }
    // Ends a press in progress as its release would (Key_OFF for every lit
    // key); nothing when no press is under way.
    void endPress();
    // The area of a key's picture in control coordinates.
    QRect keyRect(int key) const;

Q_SIGNALS:
    void Key_ON(int key);
    void Key_OFF(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool insideKeys(int x, int y) const;
    // A key lit by the host that the mouse leaves alone.
    bool litByHost(int key) const;
    // Releases every lit key, as the mouse-up does.
    void releaseAll();

    QString m_status;
    bool m_pressing = false; // a press was accepted and its release is due
    int m_mouseKey = -1;     // the key the current press or drag started; -1 none
};
