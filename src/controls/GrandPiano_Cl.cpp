/*
 * Turns mouse input on the strip into key numbers and draws one pressed-key marker over a
 * ready-made picture. PianoZone converts a point to a key and leaves that key's marker in CurK and
 * CurX; PaintKey copies the pair into the drawn state that paintEvent reads. A hover runs
 * PianoZone too, so PaintKey has to follow its own lookup directly.
 */
#include "GrandPiano_Cl.h"

#include "KeyPictures.h"

#include "core/Catalogue.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int HighestKey = 127;
constexpr int StripRight = 676; // the last x the hit test answers for

// Marker shape of each semitone: 0 C/F, 1 sharp, 2 D/G/A, 3 E/B.
constexpr std::array<int, 12> MarkerKind{0, 1, 2, 1, 3, 0, 1, 2, 1, 2, 1, 3};
constexpr std::array<int, 7> WhiteKeys{0, 2, 4, 5, 7, 9, 11};

const QImage &marker(int kind)
{
    switch (kind) {
    case 1:
        return Skin::keyGS();
    case 2:
        return Skin::keyGD();
    case 3:
        return Skin::keyGB();
    default:
        return Skin::keyGC();
    }
}

bool isKey(int key)
{
    return key >= 0 && key <= HighestKey;
}

} // namespace

GrandPiano_Cl::GrandPiano_Cl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Skin::OctaveStripSize);
    // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent drops
    // those, so ShowKey would never be raised.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void GrandPiano_Cl::makeCurrent(int octave, int semitone)
{
    CurK = MarkerKind[static_cast<size_t>(semitone)];
    CurX = Skin::StripMarkerLeft[static_cast<size_t>(semitone)] + Skin::StripOctaveWidth * octave;
}

void GrandPiano_Cl::PaintKey(int)
{
    m_markerKind = CurK;
    m_markerLeft = CurX;
    update(QRect(QPoint(CurX, 0), marker(CurK).size()));
}

void GrandPiano_Cl::SetValue(int key)
{
    if (key == Value || key < 0)
        return;
    Value = key;
    makeCurrent(key / 12, key % 12);
}

int GrandPiano_Cl::PianoZone(int x, int y)
{
    if (x < 0 || x > StripRight)
        return -1;
    // At x 100, o is 1 and lx is 37: row 10 hits the sharp at 33-40 and gives key 18, row 40 falls
    // through to the white key at 36-45 and gives key 19.
    const int o = x / Skin::StripOctaveWidth;
    const int lx = x - Skin::StripOctaveWidth * o;
    int found = -1;
    if (y < Skin::StripSharpRows) {
        for (int s : {1, 3, 6, 8, 10}) {
            const int left = Skin::StripMarkerLeft[static_cast<size_t>(s)];
            if (lx >= left && lx <= left + Skin::StripSharpWidth - 1) {
                found = s;
                break;
            }
        }
    }
    if (found < 0) {
        // Each border pixel belongs to the key on its left.
        for (size_t w = 0; w < WhiteKeys.size(); ++w) {
            const int left = Skin::StripWhiteKeyWidth * static_cast<int>(w);
            if (lx >= left && lx <= left + Skin::StripWhiteKeyWidth) {
                found = WhiteKeys[w];
                break;
            }
        }
    }
    // lx is 0-62 and the white keys cover 0-63, so found is a legal index by now. At x 676, o is
    // 10 and lx 46: the answer is 128 in the sharp rows, 129 below.
    makeCurrent(o, found);
    return 12 * o + found;
}

void GrandPiano_Cl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, Skin::OctaveLG127());
    if (m_markerKind >= 0)
        p.drawImage(m_markerLeft, 0, marker(m_markerKind));
}

void GrandPiano_Cl::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Every button counts; a press at the x of the last one is declined.
    if (at.x() == xqx) {
        event->ignore();
        return;
    }
    xqx = at.x();
    const int key = PianoZone(at.x(), at.y());
    if (!isKey(key)) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressing = true;
    // Value, KON and the marker are set before the signal, so a directly connected slot sees the
    // new state.
    Value = key;
    KON[static_cast<size_t>(key)] = true;
    PaintKey(key);
    Q_EMIT KeyON(key);
}

void GrandPiano_Cl::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_pressing)
        return; // the press was declined
    m_pressing = false;
    // KeyOFF goes out while the key's KON entry is still set. With several buttons down, the first
    // release ends every held key.
    for (int key = 0; key <= HighestKey; ++key) {
        if (KON[static_cast<size_t>(key)]) {
            Q_EMIT KeyOFF(key);
            KON[static_cast<size_t>(key)] = false;
        }
    }
    m_markerKind = -1;
    update();
    xqx = -1;
}

void GrandPiano_Cl::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        return; // dragging is not handled
    const QPoint at = event->position().toPoint();
    const int key = PianoZone(at.x(), at.y());
    if (isKey(key))
        Q_EMIT ShowKey(Key_Piano_Module::noteName(key));
}
