#include "banks/WriteDialogs.h"
#include "controls/GrandPiano_Class.h"
#include "controls/ParameterP.h"
#include "core/Catalogue.h"
#include "dialogs/MesQ.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/TransWin.h"
#include "midi/InputPorts.h"
#include "midi/Key_Piano_Module.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/PortLayer.h"
#include "midi/gui/MIDI_IO.h"
#include "piano/StatWin.h"
#include "piano/VPiano.h"
#include "piano/VirtualPiano.h"
#include "platform/KeyStateTracker.h"
#include "platform/SkinPictures.h"
#include "support/ShortMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

using TestMidi::hex;
using TestPiano::messages;

namespace {

// The middle of a key of the keyboard, in its lower rows for a white key.
QPoint keyAt(const GrandPiano_Class *piano, int key)
{
    const QRect area = piano->keyRect(key);
    return {area.left() + 4, area.height() > 70 ? 80 : 30};
}

} // namespace

class VPianoWindow : public TestMidi::MidiFixture
{
protected:
    VPiano *window = nullptr;

    void SetUp() override
    {
        Declarations::LoadLabels();
        VirtualPiano::install();
        MidiFixture::SetUp();
        r7.reset(); // the window lights its own keys
        Key_Piano_Module::MIDI_CH = {0, 1, 2, 3};
        Program_Module::CUR_CHANNEL = 0;
        window = VPiano::accessor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        world->clearSent();
    }
    void TearDown() override
    {
        delete VPiano::current();
        if (StatWin *popup = StatWin::current())
            delete popup;
        NoteReleaseTimer::stop();
        Program_Module::CUR_CHANNEL = 0;
        MidiFixture::TearDown();
    }

    void press(int key) { QTest::mousePress(window->GrandP, Qt::LeftButton, Qt::NoModifier, keyAt(window->GrandP, key)); }
    void release(int key) { QTest::mouseRelease(window->GrandP, Qt::LeftButton, Qt::NoModifier, keyAt(window->GrandP, key)); }
    void drag(int key)
    {
        const QPointF at = keyAt(window->GrandP, key);
        QMouseEvent move(QEvent::MouseMove, at, window->GrandP->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window->GrandP, &move);
    }
    void dragStrip(ParameterP *strip, int y)
    {
        const QPointF at(8, y);
        QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
    }
    void clickLabel(QLabel *label)
    {
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 40)); // released elsewhere
    }
};

TEST_F(VPianoWindow, OpensWithItsDesignedLayout)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("V-Piano"));
    EXPECT_EQ(window->size(), QSize(900, 120));
    EXPECT_EQ(window->GrandP->geometry(), QRect(70, 11, 744, 108));
    EXPECT_TRUE(window->GrandP->DragMe);
    EXPECT_EQ(Key_Piano_Module::VPiano_Win, 1);
    EXPECT_EQ(window->Transp, 36);
    EXPECT_EQ(window->Adj, 0);
    EXPECT_EQ(window->LabOct->text(), QStringLiteral(" Oct + 3"));
    EXPECT_EQ(window->MIDIbox->toolTip(), QStringLiteral("MIDI Channel"));
    EXPECT_EQ(window->LabVol->toolTip(), QStringLiteral("Piano Note Velocity"));
    EXPECT_EQ(window->CTrans->toolTip(), QStringLiteral("Window Transparency"));
    EXPECT_FALSE(window->Slid->isVisible());
    EXPECT_EQ(VPiano::accessor(), window);
}

TEST_F(VPianoWindow, TheStripsFitTheWindowAndShowTheirThumbAtEveryValue)
{
    EXPECT_EQ(window->WheelC11->geometry(), QRect(11, 13, 18, 90));
    EXPECT_EQ(window->ModC11->geometry(), QRect(39, 13, 18, 90));
    // The modulation strip at its lowest and highest values: the thumb is
    // drawn whole inside the window.
    const QImage thumb = Skin::ThumbBlue();
    const QPoint middle(thumb.width() / 2, thumb.height() / 2);
    for (int value : {0, 127}) {
        window->ModC11->SetValue(value);
        const QRect drawn(window->ModC11->pos() + QPoint(4, window->ModC11->thumbTop()), thumb.size());
        EXPECT_TRUE(window->rect().contains(drawn)) << value;
        EXPECT_EQ(window->grab().toImage().pixel(drawn.topLeft() + middle), thumb.pixel(middle)) << value;
    }
}

TEST_F(VPianoWindow, TheLeftmostKeyPlaysC1AndItsReleaseEndsItWithVelocityZero)
{
    Key_Piano_Module::MIDIVolume = 90;
    Program_Module::CUR_CHANNEL = 2;
    press(0);
    EXPECT_EQ(toSynth(), messages("92 24 5A"));
    EXPECT_EQ(toVirtualSource(), toSynth());
    EXPECT_EQ(window->GrandP->statusText(), QStringLiteral("Play Chn: 3 Key: C1 Vel: 90"));
    release(0);
    EXPECT_EQ(toSynth(), messages("92 24 5A 82 24 00"));
}

TEST_F(VPianoWindow, NotesAbove127AreNotSent)
{
    clickLabel(window->LabOct);
    window->Slid->setValue(6);
    EXPECT_EQ(window->Transp, 72);
    press(55);
    release(55);
    EXPECT_EQ(toSynth(), messages("90 7F 64 80 7F 00"));
    window->GrandP->SetParamerStat(QStringLiteral("before"));
    press(56);
    release(56);
    EXPECT_EQ(toSynth().size(), 2);
    EXPECT_EQ(window->GrandP->statusText(), QStringLiteral("before"));
}

TEST_F(VPianoWindow, AGlissandoEndsEachNoteBeforeTheNextStarts)
{
    press(0);
    drag(2);
    drag(4);
    release(4);
    EXPECT_EQ(toSynth(), messages("90 24 64 80 24 00 90 26 64 80 26 00 90 28 64 80 28 00"));
}

TEST_F(VPianoWindow, TheMouseNoteEndsOnTheChannelItStartedOn)
{
    press(0);
    Key_Piano_Module::MIDI_CH[0] = 5; // the synth's channel changed meanwhile
    release(0);
    EXPECT_EQ(toSynth(), messages("90 24 64 80 24 00"));
    // Closing the window with the button held ends the note too.
    press(2);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(toSynth(), messages("90 24 64 80 24 00 95 26 64 85 26 00"));

    // The synth's own keys play and end the same note while the mouse holds
    // it: the mouse's note still ends at its release.
    VPiano::showWindow();
    Key_Piano_Module::MIDI_CH[0] = 0;
    world->clearSent();
    press(0);
    fromSynth(hex("90 24 50"));
    fromSynth(hex("80 24 00"));
    EXPECT_FALSE(window->GrandP->KON[0]);
    release(0);
    EXPECT_EQ(toSynth(), messages("90 24 64 80 24 00"));
}

// A modal window that opens while the mouse holds a key takes the mouse, and
// the release goes nowhere: the key ends as the window opens, on the note and
// channel it started on, and the next click plays one note and ends it.
TEST_F(VPianoWindow, AKeyHeldWhenAModalWindowOpensEndsThereOnItsNoteAndChannel)
{
    TestRecords::fillBanks();
    MesQ::install();
    struct Case
    {
        const char *window;
        // Opens the modal window, calls whileOpen inside it, then closes it.
        std::function<void(const std::function<void()> &whileOpen)> open;
    };
    const Case cases[] = {
        {"the Write dialog (Ctrl+W)",
         [](const std::function<void()> &whileOpen) {
             writesnd *dialog = writesnd::accessor();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
             whileOpen();
             dialog->close();
         }},
        {"a question that comes up by itself (a receive time-out)",
         [](const std::function<void()> &whileOpen) {
             QTimer::singleShot(0, [whileOpen] {
                 whileOpen();
                 MesQ::current()->cmdOK_Action(1);
             });
             ZZZZZ::MOKBox(QStringLiteral("Data not received or received incomplete - request again?"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        VPiano::showWindow();
        Program_Module::CUR_CHANNEL = 2;
        Key_Piano_Module::MIDI_CH = {0, 1, 2, 3};
        window->Transp = 36;
        world->clearSent();
        press(0);
        EXPECT_EQ(toSynth(), messages("92 24 64"));
        // Channel and octave change while the key is held.
        Key_Piano_Module::MIDI_CH[2] = 5;
        window->Transp = 48;
        QList<QByteArray> sentWhileOpen;
        c.open([&] {
            sentWhileOpen = toSynth();
            release(0); // the release the modal window took
        });
        EXPECT_EQ(sentWhileOpen, messages("92 24 64 82 24 00"));
        EXPECT_FALSE(window->GrandP->KON[0]);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));

        world->clearSent();
        press(2);
        release(2);
        EXPECT_EQ(toSynth(), messages("95 32 64 85 32 00")) << "one note, no stray note-off";
    }
}

// Three sources play at once: the mouse on the keyboard, the note keys of the
// computer keyboard and the held keys of a controller keyboard (passed through
// to the synth). Each ends only its own notes: every note-on gets exactly one
// note-off, on its note and channel, and no note-off comes for a note that is
// already off. A key lit by another source stays lit until that source ends
// its note.
TEST_F(VPianoWindow, EachSourceOfNotesEndsOnlyItsOwnNotes)
{
    // The note release asks which computer keys are held: the ones this test holds.
    struct HeldKeys : ComputerKeyState
    {
        std::set<int> down;
        bool TestForAsciiKeyDown(int asciiCode) override { return down.count(asciiCode) > 0; }
    } held;
    const Views::Registration<ComputerKeyState> heldRegistration(&held);
    world->sources.append({QStringLiteral("keys"), QStringLiteral("Keys:out")});
    MIDI_OSX_Module::GetDeviceNamesOSX();
    MIDI_Module::MIDI_KBD_NUMBER = 1;
    MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();

    // One step of a case: m+K presses the mouse on key K, m>K drags it there,
    // m- lets it go, h hides the window with the mouse held; x+C / x-C press
    // and let go the note key C; k+N / k-N are a controller keyboard's
    // note-on and note-off of note N (hex) on the part's channel; c+ moves
    // the part to channel 6 (the notes sounding keep theirs).
    struct Case
    {
        const char *name;
        std::vector<const char *> steps;
        const char *sent;       // what the synth receives, in order
        std::vector<int> litAt; // keys still lit after the step marked "!"
    };
    const Case cases[] = {
        {"mouse, then a note key; the mouse goes first",
         {"m+7", "x+x", "m-", "!", "x-x"},
         "90 2B 64 90 26 64 80 2B 00 80 26 64",
         {2}},
        {"a note key, then the mouse; the note key goes first",
         {"x+x", "m+7", "x-x", "!", "m-"},
         "90 26 64 90 2B 64 80 26 64 80 2B 00",
         {7}},
        {"the mouse on keys the note keys lit plays nothing of its own",
         {"x+x", "x+c", "m+2", "m-", "m+4", "m-", "!", "x-x", "x-c"},
         "90 26 64 90 28 64 80 26 64 80 28 64",
         {2, 4}},
        {"a glissando passes a lit key and leaves it sounding",
         {"x+z", "m+2", "m>0", "m>4", "m-", "!", "x-z"},
         "90 24 64 90 26 64 80 26 00 90 28 64 80 28 00 80 24 64",
         {0}},
        {"a held key of the controller keyboard outlives the mouse",
         {"k+30", "m+7", "m-", "!", "k-30"},
         "90 30 64 90 2B 64 80 2B 00 80 30 40",
         {12}},
        {"all three, the part's channel changing while they sound",
         {"k+30", "x+c", "m+7", "c+", "m-", "x-c", "c-", "!", "k-30"},
         "90 30 64 90 28 64 90 2B 64 80 2B 00 80 28 64 80 30 40",
         {12}},
        {"the window hides with the mouse and a note key held",
         {"m+7", "x+x", "h", "!", "x-x"},
         "90 2B 64 90 26 64 80 2B 00 80 26 64",
         {2}},
    };
    const auto keyOf = [](char letter) { return static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VPiano::showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        Key_Piano_Module::MIDI_CH = {0, 1, 2, 3};
        world->clearSent();
        std::vector<int> lit;
        for (const std::string step : c.steps) {
            const std::string arg = step.size() > 2 ? step.substr(2) : std::string();
            if (step == "m-") {
                release(0);
            } else if (step.rfind("m+", 0) == 0) {
                press(std::stoi(arg));
            } else if (step.rfind("m>", 0) == 0) {
                drag(std::stoi(arg));
            } else if (step == "h") {
                window->hide();
            } else if (step.rfind("x+", 0) == 0) {
                held.down.insert(arg[0]);
                QTest::keyPress(window, keyOf(arg[0]));
            } else if (step.rfind("x-", 0) == 0) {
                held.down.erase(arg[0]);
                QTest::keyRelease(window, keyOf(arg[0]));
                NoteReleaseTimer::TimerNote_Action();
            } else if (step.rfind("k+", 0) == 0) {
                world->inject(MidiPlatform::Input::Keyboard, hex(("90 " + arg + " 64").c_str()));
            } else if (step.rfind("k-", 0) == 0) {
                world->inject(MidiPlatform::Input::Keyboard, hex(("80 " + arg + " 40").c_str()));
            } else if (step == "c+") {
                Key_Piano_Module::MIDI_CH[0] = 5;
            } else if (step == "c-") {
                Key_Piano_Module::MIDI_CH[0] = 0;
            } else if (step == "!") {
                for (int key = 0; key < 128; ++key)
                    if (window->GrandP->KON[static_cast<size_t>(key)])
                        lit.push_back(key);
            }
        }
        const QList<QByteArray> sent = toSynth();
        EXPECT_EQ(sent, messages(c.sent));
        EXPECT_EQ(lit, c.litAt);

        // Counted per note and channel: a note-off only for a sounding note,
        // and nothing left sounding.
        std::map<std::pair<int, int>, int> sounding;
        for (const QByteArray &m : sent) {
            const int status = static_cast<unsigned char>(m.at(0));
            const std::pair<int, int> where{status & 0x0F, m.at(1)};
            if ((status & 0xF0) == 0x90 && m.at(2) != 0) {
                ++sounding[where];
            } else if ((status & 0xF0) == 0x80) {
                EXPECT_GT(sounding[where], 0) << "a note-off for a note already off: " << m.toHex(' ').toStdString();
                --sounding[where];
            }
        }
        for (const auto &[where, count] : sounding)
            EXPECT_EQ(count, 0) << "channel " << where.first + 1 << " note " << where.second << " still sounds";
        for (int key = 0; key < 128; ++key)
            EXPECT_FALSE(window->GrandP->KON[static_cast<size_t>(key)]) << key;
        EXPECT_FALSE(NoteReleaseTimer::isActive());
    }
}

TEST_F(VPianoWindow, NotesPlayedElsewhereLightTheirKeys)
{
    window->NoteON(30); // below the keyboard
    window->NoteON(36);
    EXPECT_TRUE(window->GrandP->KON[0]);
    window->NoteOFF(36);
    EXPECT_FALSE(window->GrandP->KON[0]);
    window->Transp = 72;
    window->NoteON(40);
    window->NoteON(72);
    window->NoteON(200);
    std::vector<int> lit;
    for (int key = 0; key < 128; ++key) {
        if (window->GrandP->KON[static_cast<size_t>(key)])
            lit.push_back(key);
    }
    EXPECT_EQ(lit, std::vector<int>{0});

    // Received notes on the part's channel reach it; a note-on of velocity 0 clears.
    window->Transp = 36;
    fromSynth(hex("90 3C 64"));
    EXPECT_TRUE(window->GrandP->KON[24]);
    fromSynth(hex("90 3C 00"));
    EXPECT_FALSE(window->GrandP->KON[24]);
    fromSynth(hex("91 3C 64"));
    EXPECT_FALSE(window->GrandP->KON[24]);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(VPianoWindow, ComputerKeysPlayInTheWindowAndLightTheKeys)
{
    QTest::keyPress(window, Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(toSynth(), messages("90 28 64"));
    EXPECT_TRUE(window->GrandP->KON[4]);
    Key_Piano_Module::PlayNoteOff('c');
    EXPECT_FALSE(window->GrandP->KON[4]);
    EXPECT_EQ(toSynth(), messages("90 28 64 80 28 64"));
}

// A key held in the window ends on the next tick of the note release once the
// program can no longer see it, although no release of it arrived. (Closing
// the window with a key held is played in the whole-program test: only a real
// window system moves the keys away from a closed window.)
TEST_F(VPianoWindow, AHeldKeyEndsWhenTheProgramLosesTheKeys)
{
    MIDI_IO::install(); // the release asks the tracked keys
    QWidget other;
    struct Case
    {
        const char *loss;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"another of its windows takes the keys, the key goes up there",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             QTest::keyRelease(&other, Qt::Key_Z);
         }},
        {"another application takes the keys",
         [] {
             QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
             QApplication::sendEvent(qApp, &inactive);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loss);
        VPiano::showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        world->clearSent();
        QTest::keyPress(window, Qt::Key_Z);
        NoteReleaseTimer::TimerNote_Action();
        EXPECT_EQ(toSynth(), messages("90 24 64")) << "held: it sounds";
        c.apply();
        NoteReleaseTimer::TimerNote_Action();
        EXPECT_EQ(toSynth(), messages("90 24 64 80 24 64"));
        EXPECT_FALSE(NoteReleaseTimer::isActive());
        other.hide();
    }
}

// Under X11 a held key repeats as a release and a press, which Qt marks as a
// repeat only when the press is already there at the release; on a busy
// machine the two come apart and the release comes unmarked. Such a release
// ends the note only when the window system says the key is up; where it
// cannot say, Qt's mark decides. Held through three repeats, with the note
// release ticking between each release and its press, the key sends one
// note-on, and its last release the note-off.
TEST_F(VPianoWindow, AHeldKeyKeepsItsNoteThroughRepeatsThatComeUnmarked)
{
    MIDI_IO::install(); // the release asks the tracked keys
    std::optional<bool> heldNow;
    KeyStateTracker::setHeldQuery([&heldNow](const QKeyEvent &) { return heldNow; });
    const std::shared_ptr<void> restore(nullptr, [](void *) { KeyStateTracker::setHeldQuery({}); });
    const auto keyEvent = [this](QEvent::Type type, bool marked) {
        QKeyEvent key(type, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), marked);
        QApplication::sendEvent(window, &key);
        NoteReleaseTimer::TimerNote_Action();
    };
    struct Case
    {
        const char *name;
        std::optional<bool> held; // what the window system says at a repeat's release
        bool marked;              // Qt marked the repeat
    };
    const Case cases[] = {
        {"unmarked, the key still down (a busy X11)", true, false},
        {"marked by Qt, the key still down", true, true},
        {"marked by Qt, the window system cannot say", std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VPiano::showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        world->clearSent();
        heldNow = c.held;
        keyEvent(QEvent::KeyPress, false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            keyEvent(QEvent::KeyRelease, c.marked);
            keyEvent(QEvent::KeyPress, c.marked);
        }
        EXPECT_EQ(toSynth(), messages("90 26 64")) << "one note";
        EXPECT_TRUE(NoteReleaseTimer::isActive());
        // Let go: the window system has the key up.
        heldNow = false;
        keyEvent(QEvent::KeyRelease, false);
        EXPECT_EQ(toSynth(), messages("90 26 64 80 26 64"));
        EXPECT_FALSE(NoteReleaseTimer::isActive());
    }

    // Where the window system cannot say, a release Qt did not mark ends the note.
    world->clearSent();
    heldNow = std::nullopt;
    keyEvent(QEvent::KeyPress, false);
    keyEvent(QEvent::KeyRelease, false);
    EXPECT_EQ(toSynth(), messages("90 26 64 80 26 64"));
}

TEST_F(VPianoWindow, ThePitchStripReturnsToTheCentreAndModulationStays)
{
    ParameterP *bend = window->WheelC11;
    EXPECT_EQ(bend->Value, 64) << "it rests at the centre";
    EXPECT_EQ(window->ModC11->Value, 0);

    // Up from the centre to the top: one bend for each new value, then the
    // release brings the strip back to 64 and says so to the synth once.
    QTest::mousePress(bend, Qt::LeftButton, Qt::NoModifier, QPoint(8, 49));
    EXPECT_TRUE(toSynth().isEmpty()) << "a press alone bends nothing";
    for (int y : {49, 48, 47, 47, 30, 10, 0})
        dragStrip(bend, y);
    EXPECT_EQ(toSynth(), messages("E0 00 42 E0 00 43 E0 00 5F E0 00 7F"));
    EXPECT_EQ(window->GrandP->statusText(), QStringLiteral("Pitch: 127"));
    QTest::mouseRelease(bend, Qt::LeftButton, Qt::NoModifier, QPoint(8, 0));
    EXPECT_EQ(toSynth(), messages("E0 00 42 E0 00 43 E0 00 5F E0 00 7F E0 00 40"));
    EXPECT_EQ(bend->Value, 64);
    EXPECT_EQ(bend->mValue, 64) << "drawn at the centre";
    EXPECT_EQ(window->GrandP->statusText(), QStringLiteral("Pitch: 127"));

    // Modulation on part 2's channel stays where it is let go.
    world->clearSent();
    Program_Module::CUR_CHANNEL = 1;
    ParameterP *modulation = window->ModC11;
    QTest::mousePress(modulation, Qt::LeftButton, Qt::NoModifier, QPoint(8, 80));
    dragStrip(modulation, 33); // 127 - floor(23 x 127 / 78)
    QTest::mouseRelease(modulation, Qt::LeftButton, Qt::NoModifier, QPoint(8, 33));
    EXPECT_EQ(toSynth(), messages("B1 01 5A"));
    EXPECT_EQ(modulation->Value, 90);
    EXPECT_EQ(window->GrandP->statusText(), QStringLiteral("Modul: 90"));

    // The letters still play with a strip in the keyboard focus.
    modulation->setFocus();
    QTest::keyPress(modulation, Qt::Key_Z);
    EXPECT_EQ(toSynth(), messages("B1 01 5A 91 24 64"));
}

TEST_F(VPianoWindow, TheSliderSetsTheVelocityOrTheOctaveNeverBoth)
{
    clickLabel(window->LabVol);
    EXPECT_TRUE(window->Slid->isVisible());
    EXPECT_EQ(window->Adj, 2);
    EXPECT_EQ(window->Slid->maximum(), 127);
    EXPECT_EQ(window->Slid->value(), 100);
    window->Slid->setValue(127);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 127);
    EXPECT_EQ(window->LabVol->text(), QStringLiteral("Vel.127"));

    clickLabel(window->LabOct);
    EXPECT_EQ(window->Adj, 3);
    EXPECT_EQ(window->Slid->maximum(), 6);
    EXPECT_EQ(window->Slid->value(), 3);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 127) << "opening the octave slider leaves the velocity";
    window->Slid->setValue(1);
    EXPECT_EQ(window->Transp, 12);
    EXPECT_EQ(window->LabOct->text(), QStringLiteral(" Oct + 1"));

    clickLabel(window->LabVol);
    EXPECT_EQ(window->Transp, 12) << "opening the velocity slider leaves the octave";

    // The computer keyboard plays with the same velocity, and i stops there.
    Key_Piano_Module::PlayNoteON(QStringLiteral("i"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 127);
    press(0);
    EXPECT_EQ(toSynth(), messages("90 0C 7F"));
    release(0);

    // The pointer leaving the slider puts it away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->Slid, &leave);
    EXPECT_FALSE(window->Slid->isVisible());

    // The channel label does nothing.
    clickLabel(window->MIDIbox);
    EXPECT_FALSE(window->Slid->isVisible());
}

TEST_F(VPianoWindow, WideningMovesTheControlsWithTheKeyboard)
{
    window->resize(1000, 120);
    EXPECT_EQ(window->GrandP->width(), 854);
    for (QLabel *label : {window->MIDIbox, window->LabOct, window->LabVol})
        EXPECT_EQ(label->x(), 930);
    EXPECT_EQ(window->CTrans->x(), 974);
    EXPECT_EQ(window->Slid->x(), 978);
    window->resize(100, 300);
    EXPECT_EQ(window->size(), QSize(200, 120)) << "its height is fixed, its width at least 200";
}

TEST_F(VPianoWindow, TheTransparencyCornerOpensTheTransparencyDialogForIt)
{
    QTest::mousePress(window->CTrans, Qt::LeftButton);
    TransWin *dialog = TransWin::accessor();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->FFF, window);
    EXPECT_EQ(dialog->PIndex, 9);
    dialog->Slider1->setValue(60);
    EXPECT_NEAR(window->windowOpacity(), 0.6, 0.01);
    dialog->hide();
    window->setWindowOpacity(1.0);
}

TEST_F(VPianoWindow, ClosingOnlyHidesItAndKeepsItsState)
{
    clickLabel(window->LabOct);
    window->Slid->setValue(2);
    window->NoteON(30);
    window->close();
    EXPECT_FALSE(window->isVisible());
    VPiano::showWindow();
    EXPECT_EQ(VPiano::current(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Transp, 24);
    EXPECT_EQ(window->Adj, 3);
    EXPECT_TRUE(window->GrandP->KON[6]);
}

TEST_F(VPianoWindow, ComingToTheFrontShowsChannelAndVelocity)
{
    Key_Piano_Module::MIDI_CH[0] = 6;
    Key_Piano_Module::MIDIVolume = 77;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->MIDIbox->text(), QStringLiteral("Chn. 7"));
    EXPECT_EQ(window->LabVol->text(), QStringLiteral("Vel.77"));
}

// ---- The octave and velocity pop-up ----

class KeyStatusPopup : public VPianoWindow
{
};

TEST_F(KeyStatusPopup, ShowsEachChangeForASecondAfterTheLast)
{
    EXPECT_EQ(StatWin::current(), nullptr);
    Key_Piano_Module::PlayNoteON(QStringLiteral("u"));
    StatWin *popup = StatWin::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(275, 20));
    EXPECT_EQ(popup->Stat->text(), QStringLiteral("Note Velocity: 95"));
    EXPECT_TRUE(popup->Timer1->isSingleShot());

    QTest::qWait(300);
    Key_Piano_Module::PlayNoteON(QStringLiteral("u"));
    EXPECT_EQ(StatWin::current(), popup) << "one pop-up";
    EXPECT_EQ(popup->Stat->text(), QStringLiteral("Note Velocity: 90"));
    EXPECT_GT(popup->Timer1->remainingTime(), 900);
    EXPECT_TRUE(QTest::qWaitFor([] { return StatWin::current() == nullptr; }, 1500));

    Key_Piano_Module::PlayNoteON(QStringLiteral("p"));
    ASSERT_NE(StatWin::current(), nullptr);
    EXPECT_EQ(StatWin::current()->Stat->text(), QStringLiteral("Octave 2"));
}

TEST_F(KeyStatusPopup, KeysTypedInThePopupPlayNotes)
{
    Key_Piano_Module::PlayNoteON(QStringLiteral("o"));
    ASSERT_NE(StatWin::current(), nullptr);
    QTest::keyPress(StatWin::current(), Qt::Key_Z);
    EXPECT_EQ(toSynth(), messages("90 18 64"));
}

// ---- Keys typed into text fields ----

TEST_F(VPianoWindow, KeysTypedIntoATextFieldTypeTextAndPlayNoNote)
{
    TestRecords::fillBanks();
    writesnd *dialog = writesnd::accessor();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->sper->setFocus();
    dialog->sper->clear();
    QTest::keyClicks(dialog->sper, "zsx p");
    EXPECT_EQ(dialog->sper->text(), QStringLiteral("zsx p"));
    // Even a key the field passes on to its window plays nothing while it types.
    Views::notify<ComputerKeyNotesView>([](ComputerKeyNotesView &notes) { notes.PlayNoteON('z'); });
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(Key_Piano_Module::octave, 36);

    // Out of the field, the same keys play.
    dialog->setFocus();
    QTest::keyClick(dialog, Qt::Key_Z);
    EXPECT_EQ(toSynth(), messages("90 24 64"));
    dialog->close();
}
