/*
 * Drives two on-screen keyboards, GrandPiano_Class and the narrower GrandPiano_Cl strip, with
 * synthetic mouse events and checks the notes they signal. Each fixture opens its control in a
 * shown window and connects the on and off signals to one KeyLog, so a test reads a single list in
 * which both kinds of event keep their order. Input is delivered before the helper returns, so the
 * log can be compared on the next line. Tests also read public state such as KON, LastN and CurX,
 * and compare grabbed pixels with the skin's pictures.
 */
#include "controls/GrandPiano_Cl.h"
#include "controls/GrandPiano_Class.h"
#include "controls/KeyPictures.h"
#include "core/Catalogue.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Every Key_ON and Key_OFF in the order raised: +key for on, -(key + 1) for off.
struct KeyLog
{
    std::vector<int> events;
    void on(int key) { events.push_back(key); }
    void off(int key) { events.push_back(-(key + 1)); }
};

// Lets an expectation be written as ons({0}): a bare braced list cannot be an argument of
// EXPECT_EQ.
std::vector<int> ons(std::initializer_list<int> keys)
{
    return keys;
}

// The 1 is added before negating so that key 0 has an off event of its own: off(0) is -1 and
// off(2) is -3, while a plain -0 would read as key 0 going on.
int off(int key)
{
    return -(key + 1);
}

} // namespace

class PianoKeyboard : public ::testing::Test
{
protected:
    // Parent and owner of the keyboard, which is why piano is never deleted here.
    QWidget window;
    GrandPiano_Class *piano = nullptr;
    KeyLog log;

    void SetUp() override
    {
        window.resize(900, 120);
        piano = new GrandPiano_Class(&window);
        piano->setGeometry(70, 11, 744, 108);
        QObject::connect(piano, &GrandPiano_Class::Key_ON, [this](int k) { log.on(k); });
        QObject::connect(piano, &GrandPiano_Class::Key_OFF, [this](int k) { log.off(k); });
        window.show();
        // A fatal failure here makes gtest skip the test body, so no test sends input to a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void press(int x, int y) { QTest::mousePress(piano, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    // Builds the move by hand so that the left button counts as held. The button that caused the
    // event is NoButton, as Qt has it for moves.
    void drag(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), piano->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(piano, &move);
    }
    void release(int x, int y) { QTest::mouseRelease(piano, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    // Grabbing renders the widget on the spot, so the pixel reflects the current state without
    // waiting for a paint event.
    QRgb shown(int x, int y) const { return piano->grab().toImage().pixel(x, y); }
};

TEST_F(PianoKeyboard, FindsTheKeyUnderThePointerWithSharpsInTheUpperRows)
{
    struct Case
    {
        int x, y, key;
    };
    // White keys are 18 pixels wide and an octave is 126. For example, x = 43 lies in the third
    // white key (43 / 18 = 2), which is key 4, and 126 * 5 + 108 is five octaves plus the seventh
    // white key, 60 + 11 = 71. The pairs in rows 0 and 30 sit on both sides of each sharp's edges.
    const Case cases[] = {
        // White keys in the lower rows.
        {0, 80, 0}, {17, 80, 0}, {18, 80, 2}, {43, 80, 4}, {54, 95, 5}, {125, 80, 11}, {126, 80, 12},
        // C sharp's zone starts one pixel left of its picture.
        {9, 0, 0}, {10, 0, 1}, {21, 0, 1}, {22, 0, 2}, {31, 0, 2}, {32, 0, 3}, {42, 0, 3}, {43, 0, 4},
        {64, 30, 5}, {65, 30, 6}, {75, 30, 6}, {76, 30, 7}, {83, 30, 7}, {84, 30, 8}, {94, 30, 8},
        {95, 30, 9}, {103, 30, 9}, {104, 30, 10}, {114, 30, 10}, {115, 30, 11},
        // Row 62 is the sharp's last, row 63 the white key beneath.
        {10, 62, 1}, {10, 63, 0}, {32, 62, 3}, {32, 63, 2},
        // Further octaves.
        {126 * 2 + 10, 10, 25}, {126 * 5 + 108, 90, 71},
    };
    for (const Case &c : cases)
        EXPECT_EQ(piano->PianoZone(c.x, c.y), c.key) << c.x << ", " << c.y;
}

TEST_F(PianoKeyboard, APressPlaysTheKeyAndTheReleaseEndsIt)
{
    const QRgb released = shown(5, 80);
    press(5, 80); // right after opening, key 0
    EXPECT_EQ(log.events, ons({0}));
    EXPECT_TRUE(piano->KON[0]);
    EXPECT_EQ(piano->LastN, 0);
    const QRgb pressed = shown(5, 80);
    // Key 0 begins at the widget's left edge, so the same coordinates serve for the widget and for
    // the key's picture.
    EXPECT_EQ(pressed, Skin::pianoKey(0, true).pixel(5, 80));
    EXPECT_NE(pressed, released);
    release(5, 80);
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0)}));
    EXPECT_FALSE(piano->KON[0]);
    EXPECT_EQ(piano->LastN, -1);
    EXPECT_EQ(piano->xqx, -1);
    EXPECT_EQ(shown(5, 80), released);
}

TEST_F(PianoKeyboard, PressesOutsideTheKeysOrWithTheOtherButtonAreDeclined)
{
    // Row 95 still belongs to a key and row 96 does not; x = width() is one past the last column.
    // The release at the end has no accepted press before it and must stay silent as well.
    press(5, 96);
    press(piano->width(), 10);
    QTest::mousePress(piano, Qt::RightButton, Qt::NoModifier, QPoint(5, 10));
    release(5, 96);
    EXPECT_TRUE(log.events.empty());
}

// Dragging plays the keys one after the other: each key ends before the next
// one starts, so a key is never played twice over itself.
TEST_F(PianoKeyboard, AGlissandoEndsEachKeyBeforeTheNext)
{
    // Without this flag a drag plays nothing new, as WithoutDragMeOnlyThePressedKeyPlays shows.
    piano->DragMe = true;
    press(5, 80);
    drag(6, 80); // the same key
    drag(25, 80);
    drag(40, 80);
    drag(41, 96); // outside: ignored
    drag(5, 80);  // back to C, which was released
    release(5, 80);
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2), 4, off(4), 0, off(0)}));
    for (int key = 0; key < 128; ++key)
        EXPECT_FALSE(piano->KON[static_cast<size_t>(key)]) << key;
}

// The same note ended elsewhere clears the key's light while the mouse holds
// it; the mouse's own note still ends when the mouse leaves the key or lets go.
TEST_F(PianoKeyboard, AKeyTheMouseStartedEndsEvenWhenTheHostClearedIt)
{
    piano->DragMe = true;
    press(5, 80);
    // Puts out the light of the key the mouse is holding. The log must still get off(0) exactly
    // once, so ending the mouse's note cannot depend on KON alone.
    piano->PaintKeyUP(0);
    drag(25, 80);
    piano->PaintKeyUP(2);
    release(25, 80);
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2)}));
    release(25, 80); // a second release ends nothing
    EXPECT_EQ(log.events.size(), 4u);
}

TEST_F(PianoKeyboard, WithoutDragMeOnlyThePressedKeyPlays)
{
    // DragMe keeps its initial value here. The pointer ends over key 4, yet the release has to end
    // key 0, the one that was pressed.
    press(5, 80);
    drag(25, 80);
    drag(40, 80);
    release(40, 80);
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0)}));
}

TEST_F(PianoKeyboard, KeysLitByTheHostAreReleasedWithTheMouse)
{
    // Lighting a key from the host raises no signal, but the key still counts as down: the press
    // on it starts nothing, and the release ends both lit keys, 5 before 7 although 7 was lit
    // first.
    piano->PaintKeyDN(7);
    piano->PaintKeyDN(5); // the last one lit
    EXPECT_TRUE(log.events.empty());
    press(60, 80); // F, lit by the host: no second start
    EXPECT_TRUE(log.events.empty());
    release(60, 80);
    EXPECT_EQ(log.events, (std::vector<int>{off(5), off(7)}));

    // Valid keys run from 0 to 127. Numbers outside that range must be ignored by both calls,
    // leaving LastN at -1 and every light out.
    for (int key : {128, -1, 200}) {
        piano->PaintKeyDN(key);
        piano->PaintKeyUP(key);
    }
    EXPECT_EQ(piano->LastN, -1);
    for (bool lit : piano->KON)
        EXPECT_FALSE(lit);
}

TEST_F(PianoKeyboard, HidingItDuringAPressEndsTheNotes)
{
    piano->DragMe = true;
    press(5, 80);
    drag(25, 80);
    // Hiding the window hides the keyboard with it, and the note of key 2 has to end at that
    // moment, before any release arrives.
    window.hide();
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2)}));
    release(25, 80); // no second release
    EXPECT_EQ(log.events.size(), 4u);
}

// The keyboard loses the mouse before the release: the press ends then, as its
// release would, and the release that comes later ends nothing more.
TEST_F(PianoKeyboard, LosingTheMouseDuringAPressEndsTheNotes)
{
    QWidget other;
    struct Case
    {
        const char *loss;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // Each case takes the mouse away with apply and restores the window with undo, so the next
    // round starts from a usable keyboard.
    const Case cases[] = {
        {"a modal window opens",
         [] {
             // Allocated on the heap because it has to outlive this lambda; closing it in undo
             // also deletes it. It is opened with show(), since exec() would block the test.
             auto *modal = new QDialog;
             modal->setAttribute(Qt::WA_DeleteOnClose);
             modal->setModal(true);
             modal->show();
         },
         [] {
             if (QWidget *modal = QApplication::activeModalWidget())
                 modal->close();
         }},
        {"another window becomes active",
         [&] {
             other.show();
             other.activateWindow();
             // ASSERT_TRUE returns only from the lambda, which must therefore return void; the
             // test body carries on after a failure.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         },
         [&] { other.hide(); }},
        {"a pop-up takes the mouse (the keyboard hears the pointer leave)",
         [this] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(piano, &leave);
         },
         [] {}},
        {"the keyboard is disabled", [this] { piano->setEnabled(false); }, [this] { piano->setEnabled(true); }},
    };
    piano->DragMe = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loss);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        log.events.clear();
        press(5, 80);
        drag(25, 80);
        c.apply();
        EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2)}));
        // Sent while the loss is still in force, before undo, as a late release would be.
        release(25, 80);
        c.undo();
        EXPECT_EQ(log.events.size(), 4u) << "the late release ends nothing";
        // A modal window keeps input from the other windows, so the next click has to wait until
        // it is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        press(40, 80);
        release(40, 80);
        EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2), 4, off(4)})) << "the next click plays one key";
    }
}

// A press that comes while another is still under way (its release went
// elsewhere) ends that one first.
TEST_F(PianoKeyboard, APressEndsAPressWhoseReleaseWasLost)
{
    press(5, 80);
    press(25, 80);
    release(25, 80);
    EXPECT_EQ(log.events, (std::vector<int>{0, off(0), 2, off(2)}));
}

TEST_F(PianoKeyboard, TheStatusLineShowsUnderTheKeys)
{
    // Looks for any pixel that differs from the background in rows 97 to 107, the bottom of the
    // 108-pixel-high widget.
    auto bandHasText = [this] {
        const QImage image = piano->grab().toImage();
        for (int y = 97; y < 108; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (image.pixelColor(x, y) != piano->Backcolor)
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(bandHasText());
    piano->SetParamerStat(QStringLiteral("Play Chn: 1 Key: C1 Vel: 100"));
    EXPECT_EQ(piano->statusText(), QStringLiteral("Play Chn: 1 Key: C1 Vel: 100"));
    EXPECT_TRUE(bandHasText());
    piano->PaintKeyDN(3);
    // The picture of key 3 starts at x = 32, so widget column 35 is its column 3. Painting a key
    // must also leave the status text standing, which the next check covers.
    EXPECT_EQ(shown(35, 10), Skin::pianoKey(3, true).pixel(3, 10));
    EXPECT_TRUE(bandHasText());
}

class KeyRangeStrip : public ::testing::Test
{
protected:
    QWidget window;
    GrandPiano_Cl *strip = nullptr;
    KeyLog log;

    void SetUp() override
    {
        Declarations::LoadLabels();
        // Keys 0 to 127 include 75 white ones, each 9 pixels wide: 675 pixels, plus one for the
        // closing border.
        window.resize(676, 48);
        strip = new GrandPiano_Cl(&window);
        strip->move(0, 0);
        QObject::connect(strip, &GrandPiano_Cl::KeyON, [this](int k) { log.on(k); });
        QObject::connect(strip, &GrandPiano_Cl::KeyOFF, [this](int k) { log.off(k); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(strip, button, Qt::NoModifier, QPoint(x, y));
    }
    void release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(strip, button, Qt::NoModifier, QPoint(x, y));
    }
};

TEST_F(KeyRangeStrip, FindsTheKeyWithEachBorderPixelOnTheLeftKey)
{
    struct Case
    {
        int x, y, key, markerLeft, markerKind;
    };
    // An octave is 63 pixels. A border pixel goes to the key on its left, so x = 9 is still key 0
    // and x = 10 is key 2, except between octaves, where x = 63 already is key 12. Sharps reach
    // down to row 28. The marker kind follows the key's shape: 0 for C and F, 1 for sharps, 2 for
    // D, G and A, 3 for E and B.
    const Case cases[] = {
        {0, 40, 0, 0, 0},      {9, 40, 0, 0, 0},     {10, 29, 2, 9, 2},   {18, 47, 2, 9, 2},
        {19, 40, 4, 18, 3},    {5, 0, 0, 0, 0},      {6, 0, 1, 6, 1},     {13, 28, 1, 6, 1},
        {14, 0, 2, 9, 2},      {63, 40, 12, 63, 0},  {62, 40, 11, 54, 3}, {62, 0, 11, 54, 3},
        {42, 28, 8, 42, 1},    {42, 29, 7, 36, 2},   {63 + 33, 5, 18, 96, 1},
        {666, 40, 125, 657, 0}, {667, 40, 127, 666, 2}, {675, 47, 127, 666, 2},
        {672, 0, 128, 672, 1}, {676, 0, 128, 672, 1}, {676, 40, 129, 675, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // PianoZone also sets CurX and CurK, so it must run before they are read.
        EXPECT_EQ(strip->PianoZone(c.x, c.y), c.key);
        EXPECT_EQ(strip->CurX, c.markerLeft);
        EXPECT_EQ(strip->CurK, c.markerKind);
    }
    EXPECT_EQ(strip->PianoZone(677, 40), -1);
    EXPECT_EQ(strip->PianoZone(-1, 40), -1);
}

TEST_F(KeyRangeStrip, APressMarksTheKeyUntilTheRelease)
{
    const int c3 = 5 * 63 + 2; // key 60
    press(0, 40); // right after opening: key 0
    release(0, 40);
    log.events.clear();

    press(c3, 40);
    EXPECT_EQ(log.events, ons({60}));
    EXPECT_EQ(strip->Value, 60);
    EXPECT_EQ(strip->shownMarker(), 0);
    EXPECT_EQ(strip->shownMarkerLeft(), 315);
    const QImage marked = strip->grab().toImage();
    // The marker starts at 315, so strip column 317 shows column 2 of the picture.
    EXPECT_EQ(marked.pixel(c3, 40), Skin::keyGC().pixel(2, 40));
    release(c3, 40);
    EXPECT_EQ(log.events, (std::vector<int>{60, off(60)}));
    EXPECT_EQ(strip->shownMarker(), -1);
    // QImage's comparison takes the format into account, hence the conversion before the unmarked
    // strip is compared.
    EXPECT_EQ(strip->grab().toImage(), Skin::OctaveLG127().convertToFormat(marked.format()));
    EXPECT_EQ(strip->xqx, -1);

    // A contextual click picks a key too.
    press(6, 0, Qt::RightButton);
    release(6, 0, Qt::RightButton);
    EXPECT_EQ(log.events, (std::vector<int>{60, off(60), 1, off(1)}));
}

TEST_F(KeyRangeStrip, PressesPastTheLastKeyAreDeclinedAndTheirXStaysRefused)
{
    press(672, 0); // key 128
    release(672, 0);
    press(676, 40);
    release(676, 40);
    press(676, 10); // the x of the press declined last, in another row
    release(676, 10);
    EXPECT_TRUE(log.events.empty());
    // In the lower rows x = 672 is offset 42 in the last octave, which lies in G: 120 + 7 = 127.
    // The column was declined earlier in row 0, but the latest refused x is 676.
    press(672, 40); // another x: G
    release(672, 40);
    EXPECT_EQ(log.events, (std::vector<int>{127, off(127)}));
}

TEST_F(KeyRangeStrip, PointingAtAKeyNamesIt)
{
    // The pointer moves with no button held, whatever an earlier test left
    // pressed outside the window.
    auto pointAt = [this](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &move);
    };
    QSignalSpy names(strip, &GrandPiano_Cl::ShowKey);
    pointAt(QPoint(5 * 63 + 2, 40));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.at(0).at(0).toString(), QStringLiteral("C3"));
    EXPECT_EQ(names.at(0).at(0).toString(), Key_Piano_Module::KeyListCol[60]);
    // Offset 45 in the upper rows falls on the sharp after G, one past the last key.
    pointAt(QPoint(675, 10)); // key 128: no name
    EXPECT_EQ(names.size(), 1);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(KeyRangeStrip, SetValueMakesAKeyCurrentWithoutMarkingIt)
{
    // Only the current key moves, to 5 * 63 + 6 = 321 for the sharp; the marker appears once
    // PaintKey is called.
    strip->SetValue(61);
    EXPECT_EQ(strip->Value, 61);
    EXPECT_EQ(strip->CurX, 315 + 6);
    EXPECT_EQ(strip->CurK, 1);
    EXPECT_EQ(strip->shownMarker(), -1);
    strip->PaintKey(61);
    EXPECT_EQ(strip->shownMarker(), 1);
    EXPECT_EQ(strip->shownMarkerLeft(), 321);
}
