/*
 * Checks how typed characters become notes, octave and velocity changes, or an all-notes-off.
 * Characters go straight to PlayNoteON, which starts a note and marks its key in the notes table;
 * a tick of the release timer then asks which keys are still down and ends the others. A fake key
 * state answers that question and the tests call the tick themselves, so nothing waits for a real
 * keyboard or clock. Octave, velocity, part and channel table are globals, which the tests set or
 * reset before they rely on them.
 */
#include "core/Stores.h"
#include "midi/Key_Piano_Module.h"
#include "midi/NoteReleaseTimer.h"
#include "support/ShortMessages.h"

#include <QSet>

#include <gtest/gtest.h>

using TestPiano::messages;

namespace {

// Reports a key as down exactly while its character code is in the set, which press() and
// release() maintain.
struct FakeKeys : ComputerKeyState
{
    QSet<int> down;
    bool TestForAsciiKeyDown(int code) override { return down.contains(code); }
};

// Keeps the popup texts in order, so a test can count the presses shown as well as read the last
// one.
struct FakePopup : KeyStatusPopupView
{
    QStringList texts;
    void showStatus(const QString &text) override { texts.append(text); }
};

} // namespace

class ComputerKeyNotes : public TestMidi::MidiFixture
{
protected:
    FakeKeys keys;
    FakePopup popup;
    // Optional, so that registration waits until SetUp has run the base fixture. Both stand after
    // the fakes and are therefore destroyed before them.
    std::optional<TestMidi::Registration<ComputerKeyState>> r20;
    std::optional<TestMidi::Registration<KeyStatusPopupView>> r21;

    void SetUp() override
    {
        MidiFixture::SetUp();
        Key_Piano_Module::install();
        r20.emplace(&keys);
        r21.emplace(&popup);
        // Maps each part to its MIDI channel; CUR_CHANNEL picks the part, so part 2 plays with
        // status 92h.
        Key_Piano_Module::MIDI_CH = {0, 1, 2, 3};
        Program_Module::CUR_CHANNEL = 0;
    }
    void TearDown() override
    {
        // A test may end with a key still held, and the timer would otherwise go on ticking after
        // it.
        NoteReleaseTimer::stop();
        Program_Module::CUR_CHANNEL = 0;
        MidiFixture::TearDown();
    }

    void press(char key)
    {
        // Marked down before the note starts, so a tick that follows finds the key held and leaves
        // the note alone.
        keys.down.insert(key);
        Key_Piano_Module::PlayNoteON(QString(QChar(key)));
    }
    // The key goes up; the next tick of the note release sees it.
    void release(char key)
    {
        keys.down.remove(key);
        NoteReleaseTimer::TimerNote_Action();
    }
    // Sends characters without marking the keys as down: for key repeats and for the octave,
    // velocity and space keys.
    void type(const char *keysTyped)
    {
        for (const char *k = keysTyped; *k; ++k)
            Key_Piano_Module::PlayNoteON(QString(QChar(*k)));
    }
};

TEST_F(ComputerKeyNotes, TheLetterRowsPlayOneOctaveFromTheOctaveKeys)
{
    struct Case
    {
        int octave;
        char key;
        int note; // -1: nothing played
    };
    // The note is the octave value plus the key's distance from z: c is 4 above, so 60 gives 64.
    // At 120, b gives 127, the highest MIDI note, while h would be 128 and is dropped. Capitals
    // and other keys play nothing.
    const Case cases[] = {
        {36, 'z', 36}, {36, 's', 37}, {36, 'x', 38}, {36, 'd', 39}, {36, 'c', 40}, {36, 'v', 41},
        {36, 'g', 42}, {36, 'b', 43}, {36, 'h', 44}, {36, 'n', 45}, {36, 'j', 46}, {36, 'm', 47},
        {0, 'z', 0},   {0, 'm', 11},  {60, 'c', 64},
        {120, 'z', 120}, {120, 'b', 127}, {120, 'h', -1}, {120, 'm', -1},
        {36, 'Z', -1}, {36, 't', -1}, {36, 'y', -1}, {36, 'a', -1}, {36, '1', -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " at octave " + std::to_string(c.octave));
        // No key is released in this loop, so without the reset a second z would count as held and
        // stay silent. It comes before the octave is set, because it restores the default octave
        // too.
        Key_Piano_Module::initializeNoteState();
        world->clearSent();
        Key_Piano_Module::octave = c.octave;
        Key_Piano_Module::PlayNoteON(QString(QChar(c.key)));
        if (c.note < 0) {
            EXPECT_TRUE(toSynth().isEmpty());
            // Goes through unsigned char, so a character with the high bit set could not become a
            // negative index.
            EXPECT_EQ(Key_Piano_Module::notes[static_cast<size_t>(static_cast<unsigned char>(c.key))], 0);
        } else {
            const QByteArray on{"\x90", 1};
            // Appending single chars keeps a note number of 0 as a real byte, as the row with
            // octave 0 and z needs.
            EXPECT_EQ(toSynth(), QList<QByteArray>{on + char(c.note) + char(100)});
            EXPECT_EQ(toVirtualSource(), toSynth());
            EXPECT_EQ(Key_Piano_Module::notes[static_cast<size_t>(c.key)], 1);
        }
    }
    EXPECT_TRUE(popup.texts.isEmpty());
}

TEST_F(ComputerKeyNotes, AHeldKeyPlaysOnceAndItsReleaseEndsTheNote)
{
    Program_Module::CUR_CHANNEL = 2;
    press('z');
    type("zzz"); // the key repeats while held
    NoteReleaseTimer::TimerNote_Action();
    // Four presses and one tick give a single note-on: channel index 2, note 24h = 36, velocity
    // 64h = 100.
    EXPECT_EQ(toSynth(), messages("92 24 64"));
    EXPECT_TRUE(NoteReleaseTimer::isActive());
    release('z');
    EXPECT_EQ(toSynth(), messages("92 24 64 82 24 64"));
    EXPECT_EQ(Key_Piano_Module::notes['z'], 0);
    // The timer runs only while a note sounds, and the tick that ends the last one stops it.
    EXPECT_FALSE(NoteReleaseTimer::isActive());
    // Played again after its release.
    press('z');
    EXPECT_EQ(toSynth().size(), 3);
}

TEST_F(ComputerKeyNotes, OctaveAndVelocityKeysStopAtTheirBoundsAndShowEachPress)
{
    struct Case
    {
        const char *name;
        int octave, velocity;
        const char *typed;
        int octaveAfter, velocityAfter;
        const char *lastText;
        int shown;
    };
    // p and o move the octave by 12 within 0 to 120, shown as value / 12 - 2, so 24 reads "Octave
    // 0". u and i move the velocity by 5, and a step that would pass 0 or 127 is refused whole: 3
    // stays 3, and 125 does not become 127. A refused press still shows its text.
    const Case cases[] = {
        {"p to the top", 36, 100, "ppppppp", 120, 100, "Octave 8", 7},
        {"p at the top", 120, 100, "p", 120, 100, "Octave 8", 1},
        {"o to the bottom", 36, 100, "ooo", 0, 100, "Octave -2", 3},
        {"o at the bottom", 0, 100, "o", 0, 100, "Octave -2", 1},
        {"o once", 36, 100, "o", 24, 100, "Octave 0", 1},
        {"u to zero", 36, 100, "uuuuuuuuuuuuuuuuuuuu", 36, 0, "Note Velocity: 0", 20},
        {"u below five", 36, 3, "u", 36, 3, "Note Velocity: 3", 1},
        {"i to the top", 36, 100, "iiiiiiii", 36, 125, "Note Velocity: 125", 8},
        {"i from 121", 36, 121, "i", 36, 126, "Note Velocity: 126", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        popup.texts.clear();
        Key_Piano_Module::octave = c.octave;
        Key_Piano_Module::MIDIVolume = c.velocity;
        type(c.typed);
        EXPECT_EQ(Key_Piano_Module::octave, c.octaveAfter);
        EXPECT_EQ(Key_Piano_Module::MIDIVolume, c.velocityAfter);
        ASSERT_EQ(popup.texts.size(), c.shown);
        EXPECT_EQ(popup.texts.last(), QString::fromLatin1(c.lastText));
    }
    EXPECT_TRUE(toSynth().isEmpty());

    // A velocity of 0 is sent as it is.
    Key_Piano_Module::MIDIVolume = 0;
    // The last row left the octave at 36, so x gives 38, which is 26h.
    press('x');
    EXPECT_EQ(toSynth(), messages("90 26 00"));
}

TEST_F(ComputerKeyNotes, SpaceSendsAllNotesOffOnEveryChannelAndNothingElse)
{
    press('z');
    world->clearSent();
    type(" ");
    QString expected;
    // Builds controller 7Bh, all notes off, with value 0 for status B0h to BFh, one message per
    // channel.
    for (int channel = 0; channel < 16; ++channel)
        expected += QStringLiteral("B%1 7B 00 ").arg(channel, 0, 16);
    EXPECT_EQ(toSynth(), messages(expected.toLatin1().constData()));
    EXPECT_EQ(toVirtualSource(), toSynth());
    EXPECT_EQ(Key_Piano_Module::notes['z'], 1) << "the key still counts as sounding";
    EXPECT_TRUE(popup.texts.isEmpty());
}

// Whatever changes while a key is held, its note-off ends the note its
// note-on started: same note, same channel, same velocity.
TEST_F(ComputerKeyNotes, ANoteOffGoesWhereTheNoteOnWentWhateverChangedMeanwhile)
{
    struct Case
    {
        const char *change;
        // Runs between the press and the release, while the note is sounding.
        std::function<void()> apply;
        const char *sent;
    };
    const Case cases[] = {
        {"nothing", [] {}, "90 24 64 80 24 64"},
        {"octave up", [this] { type("p"); }, "90 24 64 80 24 64"},
        {"octave down", [this] { type("o"); }, "90 24 64 80 24 64"},
        {"velocity", [this] { type("uu"); }, "90 24 64 80 24 64"},
        {"part", [] { Program_Module::CUR_CHANNEL = 3; }, "90 24 64 80 24 64"},
        {"part's channel", [] { Key_Piano_Module::MIDI_CH[0] = 9; }, "90 24 64 80 24 64"},
        {"octave, then the same key again", [this] { type("pz"); }, "90 24 64 80 24 64"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Brings octave and velocity back to 36 and 100 after a row that moved them; the channel
        // table and the part are reset separately below.
        Key_Piano_Module::initializeNoteState();
        Key_Piano_Module::MIDI_CH = {0, 1, 2, 3};
        Program_Module::CUR_CHANNEL = 0;
        world->clearSent();
        press('z');
        c.apply();
        release('z');
        EXPECT_EQ(toSynth(), messages(c.sent));
        EXPECT_FALSE(NoteReleaseTimer::isActive());
    }
}

TEST_F(ComputerKeyNotes, KeysLightAndClearOnTheVPianoOnceItExists)
{
    press('c');
    release('c');
    EXPECT_TRUE(piano.keys.empty());

    // From here on key changes reach the piano view; the press and release above left no trace
    // there.
    Key_Piano_Module::VPiano_Win = 1;
    press('c');
    // The octave goes from 36 to 48 while c is held. The release still clears 40, the note that
    // was lit, and the next press lights 48 + 4 = 52.
    type("p");
    press('c'); // held: nothing new
    release('c');
    press('c');
    EXPECT_EQ(piano.keys, (std::vector<std::pair<int, bool>>{{40, true}, {40, false}, {52, true}}));
}

TEST_F(ComputerKeyNotes, QuittingEndsEveryHeldNote)
{
    press('z');
    press('m');
    Program_Module::CUR_CHANNEL = 1;
    world->clearSent();
    Key_Piano_Module::releaseSoundingNotes();
    // m (2Fh) is ended before z (24h), although z was pressed first. Both go out on channel 0,
    // where they started, not on the part chosen since.
    EXPECT_EQ(toSynth(), messages("80 2F 64 80 24 64"));
    EXPECT_EQ(Key_Piano_Module::notes['z'], 0);
    EXPECT_EQ(Key_Piano_Module::notes['m'], 0);
    world->clearSent();
    // The first call cleared the marks, so a second one finds nothing to end.
    Key_Piano_Module::releaseSoundingNotes();
    EXPECT_TRUE(toSynth().isEmpty());
}
