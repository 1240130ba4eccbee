#pragma once

// A strip of all 128 MIDI keys (676 x 48 pixels, key 0 the C at the left
// edge) from which the user picks a key with the mouse: the press marks the
// key and raises KeyON, the release raises KeyOFF and clears the mark, and a
// pointer moving over the strip with no button held raises ShowKey with the
// key's note name. Dragging does nothing.
//
// A host places it at its size and connects KeyON (and KeyOFF, ShowKey when it
// needs them):
//   auto *strip = new GrandPiano_Cl(window);
//   strip->move(0, 0);
//   QObject::connect(strip, &GrandPiano_Cl::KeyON, window, [](int key) { ... });

#include <QWidget>

#include <array>

class GrandPiano_Cl : public QWidget
{
    Q_OBJECT
public:
    explicit GrandPiano_Cl(QWidget *parent = nullptr);

    int xqx = -1;  // x of the last press; -1 after the release
    int Value = 0; // the key last pressed or set
    int CurX = 0;  // left edge of the current key's marker
    int CurK = 0;  // marker shape of the current key: 0 C/F, 1 sharp, 2 D/G/A, 3 E/B
    std::array<bool, 128> KON{}; // the key is pressed

    // Draws the marker of the current key (CurK at CurX); the key is not used.
    virtual void PaintKey(int key);
    // Makes the key current (Value, CurX, CurK) without drawing; the same key
    // again changes nothing.
    virtual void SetValue(int key);
    // The key under x, y, or -1 left of the strip or right of x 676; also
    // makes the key found current (CurX, CurK). Rows 0-28 find a sharp
    // first. Near the right end it can answer 128 or 129, which no caller
    // accepts.
    virtual int PianoZone(int x, int y);

    // The marker drawn now: its shape and left edge, or shape -1 when none.
    int shownMarker() const { return m_markerKind; }
    int shownMarkerLeft() const { return m_markerLeft; }

Q_SIGNALS:
    void KeyON(int key);
    void KeyOFF(int key);
    void ShowKey(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void makeCurrent(int octave, int semitone);

    bool m_pressing = false; // a press was accepted and its release is due
    int m_markerKind = -1;
    int m_markerLeft = 0;
};
