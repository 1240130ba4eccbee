/*
 * Works out new values for the steps of one track and writes them through ChangeStep. ApplyChord
 * and ApplyFunction both start with pushUndo, which saves the track on the shared stack
 * Seq_Module::SeqFunUndo and hands back the same values as the source for the calculation. Undo
 * takes the newest item off that stack and writes it by the same route. The target layer comes
 * from setLayer, so it has to be set before a function is applied.
 */
#include "StepFunctions.h"

#include "SequencerSteps.h"

#include <QByteArray>

namespace {

using Seq_Module::TrackSteps;

struct Chord
{
    const char *name;
    std::array<int, 6> offsets; // semitones
    // How many offsets count; the rest are zero-filled and not read, since ApplyChord takes the
    // position modulo this length.
    int length;
};

const Chord chords[] = {
    {"Basic", {0, 4}, 2},
    {"Major", {0, 4, 7}, 3},
    {"Minor", {0, 3, 7}, 3},
    {"Major(2)", {0, 7, 12, 16, 19}, 5},
    {"Minor(2)", {0, 7, 12, 15, 19}, 5},
    {"Major 7", {0, 4, 7, 10}, 4},
    {"Minor 7", {0, 3, 7, 10}, 4},
    {"Major 7 (2)", {0, 7, 10, 12, 16, 19}, 6},
    {"Minor 7 (2)", {0, 7, 10, 12, 15, 19}, 6},
};
constexpr int ChordCount = static_cast<int>(std::size(chords));

// Two step units make a semitone.
constexpr int UnitsPerSemitone = 2;

int trackIndex(int track, int step)
{
    // The steps of a track lie side by side: track 2, step 3 is 2 x 16 + 3 = 35.
    return track * TrackSteps + step;
}

} // namespace

const QStringList &StepFunctions::chordNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Chord &chord : chords)
            list.append(QLatin1String(chord.name));
        return list;
    }();
    return names;
}

const QStringList &StepFunctions::functionNames()
{
    static const QStringList names{QStringLiteral("Copy"),        QStringLiteral("Paste"),
                                   QStringLiteral("Reverse"),     QStringLiteral("Invert"),
                                   QStringLiteral("Randomize"),   QStringLiteral("Randomize Q"),
                                   QStringLiteral("Step Up"),     QStringLiteral("Step Q"),
                                   QStringLiteral(" ")};
    return names;
}

StepFunctions::StepFunctions()
    : m_random(std::random_device{}())
{
}

void StepFunctions::setLayer(int base)
{
    if (base != m_layer)
        Seq_Module::SeqFunUndo.reset();
    m_layer = base;
}

std::array<int, 16> StepFunctions::pushUndo(int track)
{
    std::array<int, 16> old{};
    QByteArray item(Seq_Module::UndoItemSize, '\0');
    item[0] = static_cast<char>(track);
    for (int s = 0; s < TrackSteps; ++s) {
        const int index = trackIndex(track, s);
        // A track outside the store is saved as zeros instead of being read past the array's end.
        old[static_cast<size_t>(s)] =
            index >= 0 && index < Seq_Module::Steps ? Seq_Module::SEQ_PARM[static_cast<size_t>(index)] : 0;
        // Byte 0 is the track and bytes 1 to 16 are its steps. Undo reads them back as unsigned
        // char, so values up to 255 survive the cast.
        item[1 + s] = static_cast<char>(old[static_cast<size_t>(s)]);
    }
    // setLayer leaves the optional empty, so the list may have to be created again here.
    if (!Seq_Module::SeqFunUndo)
        Seq_Module::SeqFunUndo.emplace();
    Seq_Module::SeqFunUndo->append(item);
    return old;
}

int StepFunctions::draw(int highest)
{
    // Both ends are included: draw(50) gives 0 to 50.
    return std::uniform_int_distribution<int>(0, highest)(m_random);
}

void StepFunctions::ApplyChord(int chord)
{
    const int t = Seq_Module::SeqFunSeq;
    const int from = Seq_Module::SeqFunFrom;
    const int to = Seq_Module::SeqFunTo;
    const std::array<int, 16> old = pushUndo(t);
    if (chord < 0 || chord >= ChordCount || from < 0 || from >= TrackSteps)
        return;
    const Chord &c = chords[chord];
    const int root = old[static_cast<size_t>(from)];
    for (int i = from; i <= to && i < TrackSteps; ++i) {
        const int p = i - from;
        // The pattern repeats when the range is longer than the chord. Minor on a root of 40 from
        // step 2 gives 40, 46 and 54, then 40 again at step 5.
        ChangeStep(trackIndex(t, i), root + UnitsPerSemitone * c.offsets[static_cast<size_t>(p % c.length)]);
    }
}

void StepFunctions::ApplyFunction(int code)
{
    const int t = Seq_Module::SeqFunSeq;
    // Clamping keeps i a valid index into old and CopyST; a range that ends before it starts
    // changes nothing.
    const int from = std::max(Seq_Module::SeqFunFrom, 0);
    const int to = std::min(Seq_Module::SeqFunTo, TrackSteps - 1);
    const std::array<int, 16> old = pushUndo(t);
    const int first = old[0];

    switch (code) {
    case Copy:
        // Copy takes the whole track whatever the range is, and Paste reads the same positions:
        // pasting steps 4 to 7 uses copied steps 4 to 7.
        CopyST = old;
        break;
    case Paste:
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), CopyST[static_cast<size_t>(i)]);
        break;
    case Reverse:
        // Mirrors about the middle of the track, not of the range: step 2 takes old step 13.
        // Reading from the snapshot matters, as the second half would otherwise pick up values
        // just written.
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), old[static_cast<size_t>(TrackSteps - 1 - i)]);
        break;
    case Invert:
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), Seq_Module::HighestValue - old[static_cast<size_t>(i)]);
        break;
    case Randomize:
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), draw(Seq_Module::HighestValue));
        break;
    case RandomizeQ:
        // Doubling gives even values from 0 to 100, so each is a whole number of semitones.
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), UnitsPerSemitone * draw(50));
        break;
    case StepUp:
    case StepQ: {
        // The ramp starts at the value of the track's step 0, wherever the range begins. With 60
        // there and a range from step 4, StepQ writes 60, 62, 64 and so on.
        const int rise = code == StepUp ? 1 : 2;
        int v = first;
        for (int i = from; i <= to; ++i) {
            // Steps left when the ramp passes the top keep their old values.
            if (v > Seq_Module::HighestValue)
                break;
            ChangeStep(trackIndex(t, i), v);
            v += rise;
        }
        break;
    }
    case NudgeUp:
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), std::min(old[static_cast<size_t>(i)] + 1, Seq_Module::HighestValue));
        break;
    case NudgeDown:
        for (int i = from; i <= to; ++i)
            ChangeStep(trackIndex(t, i), std::max(old[static_cast<size_t>(i)] - 1, 0));
        break;
    default:
        break;
    }
}

void StepFunctions::ChangeStep(int index, int value)
{
    Seq_Module::writeStep(m_layer, index, value);
}

bool StepFunctions::Undo()
{
    if (!Seq_Module::SeqFunUndo)
        Seq_Module::SeqFunUndo.emplace();
    if (Seq_Module::SeqFunUndo->isEmpty())
        return false;
    const QByteArray item = Seq_Module::SeqFunUndo->constLast();
    const int t = static_cast<unsigned char>(item.at(0));
    // Goes straight to ChangeStep without pushUndo, so an undo adds no item of its own.
    for (int i = 0; i < TrackSteps; ++i)
        ChangeStep(trackIndex(t, i), static_cast<unsigned char>(item.at(1 + i)));
    Seq_Module::SeqFunUndo->removeLast();
    return true;
}

bool StepFunctions::canUndo()
{
    return Seq_Module::SeqFunUndo && !Seq_Module::SeqFunUndo->isEmpty();
}
