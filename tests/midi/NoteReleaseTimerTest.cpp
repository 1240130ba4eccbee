/*
 * Checks the timer that ends notes played on the computer keyboard. A note is marked as sounding
 * in Key_Piano_Module::notes, and each tick asks the registered key state which keys are still
 * down and sends a note-off for those that are up. Most tests call TimerNote_Action themselves to
 * get exact ticks; the last one lets the event loop run the timer.
 */
#include "core/ViewRegistry.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/KeyPianoState.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeKeys : ComputerKeyState
{
    // Codes of the keys held now; the tests change the set between ticks.
    QSet<int> down;
    bool TestForAsciiKeyDown(int code) override { return down.contains(code); }
};

// Records each note-off and, as the virtual piano does, clears the key's flag.
struct FakeNoteOff : ComputerKeyNoteOff
{
    std::vector<int> released;
    void PlayNoteOff(int code) override
    {
        released.push_back(code);
        // Later ticks must not release the same key again, and the expected lists, which name each
        // key once, count on the flag being 0 by then.
        Key_Piano_Module::notes[static_cast<size_t>(code)] = 0;
    }
};

// Marks the key as sounding without holding it down; that is set apart in keys.down.
void play(int code)
{
    Key_Piano_Module::notes[static_cast<size_t>(code)] = 1;
}

} // namespace

class NoteRelease : public ::testing::Test
{
protected:
    FakeKeys keys;
    FakeNoteOff piano;
    // Optional so that a test can take the key state away halfway.
    std::optional<TestMidi::Registration<ComputerKeyState>> keyRegistration{&keys};
    TestMidi::Registration<ComputerKeyNoteOff> pianoRegistration{&piano};

    void SetUp() override { Key_Piano_Module::initializeNoteState(); }
    void TearDown() override
    {
        // The timer is not owned by the fixture, so it is stopped while the fakes it calls still
        // exist.
        NoteReleaseTimer::stop();
        Key_Piano_Module::initializeNoteState();
    }
};

TEST_F(NoteRelease, ReleasesEachKeyAtTheTickAfterItIsUpAndStopsWhenNoneIsHeld)
{
    play('z');
    play('x');
    keys.down = {'z', 'x'};
    NoteReleaseTimer::start();

    keys.down.remove('z');
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, std::vector<int>{'z'});
    EXPECT_TRUE(NoteReleaseTimer::isActive());

    keys.down.remove('x');
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, (std::vector<int>{'z', 'x'}));
    EXPECT_FALSE(NoteReleaseTimer::isActive());
}

TEST_F(NoteRelease, LooksOnlyAtTheKeysFromBToZ)
{
    // "o" plays no note but is held: the release keeps running.
    play('c');
    keys.down = {'o'};
    NoteReleaseTimer::start();
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, std::vector<int>{'c'});
    EXPECT_TRUE(NoteReleaseTimer::isActive());

    // "a" and the keys outside the range neither sound a note-off nor keep it running.
    play('a');
    keys.down = {'a', '1'};
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, std::vector<int>{'c'});
    EXPECT_FALSE(NoteReleaseTimer::isActive());
}

TEST_F(NoteRelease, ReleasesInAscendingOrder)
{
    // Played as z, m, b, s with no key held, so a single tick releases all four, sorted by code
    // and not by when they were played.
    for (int code : {'z', 'm', 'b', 's'})
        play(code);
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, (std::vector<int>{'b', 'm', 's', 'z'}));
}

TEST_F(NoteRelease, WithoutKeyStateEveryKeyCountsAsUp)
{
    keyRegistration.reset();
    play('v');
    NoteReleaseTimer::start();
    NoteReleaseTimer::TimerNote_Action();
    EXPECT_EQ(piano.released, std::vector<int>{'v'});
    EXPECT_FALSE(NoteReleaseTimer::isActive());
}

TEST_F(NoteRelease, RunsEveryTenMillisecondsOnItsOwn)
{
    play('n');
    keys.down = {'n'};
    NoteReleaseTimer::start();
    NoteReleaseTimer::start(); // starting it again keeps it running
    // Long enough for several ticks, none of which may release a key that is still held.
    TestSupport::runEventsFor(40);
    EXPECT_TRUE(piano.released.empty());
    EXPECT_TRUE(NoteReleaseTimer::isActive());

    keys.down.clear();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !NoteReleaseTimer::isActive(); }, 2000));
    EXPECT_EQ(piano.released, std::vector<int>{'n'});
}
