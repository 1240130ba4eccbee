#pragma once

// The working half of the sequencer functions window, without its widgets:
// chord fills and step functions on a range of one track, and their undo.
//
// Every application works on track Seq_Module::SeqFunSeq, steps SeqFunFrom to
// SeqFunTo, reading the values from Seq_Module::SEQ_PARM as they are when it
// starts (a value written earlier in the same application never feeds a later
// step). It first pushes an undo item (the track and its 16 values), then
// writes the steps it reaches in ascending order through ChangeStep, each
// held within its own step's limits and sent.
//
// Steps are written into the layer or voice at LayerID. The undo items belong
// to that layer: giving the functions another layer discards them, so an undo
// never writes one layer's values into another.

#include <QStringList>

#include <array>
#include <cstdint>
#include <random>

class StepFunctions
{
public:
    // Function codes: the rows of the function list, then the nudge arrows.
    enum Code {
        Copy = 0,
        Paste = 1,
        Reverse = 2,
        Invert = 3,
        Randomize = 4,
        RandomizeQ = 5,
        StepUp = 6,
        StepQ = 7,
        Blank = 8,
        NudgeUp = 101,
        NudgeDown = 102,
    };

    // The rows of the chord list ("Basic" ... "Minor 7 (2)") and of the
    // function list ("Copy" ... "Step Q", then one blank row).
    static const QStringList &chordNames();
    static const QStringList &functionNames();

    // A generator seeded from the system; seedRandom fixes its sequence.
    StepFunctions();

    // The copy buffer of "Copy" and "Paste": the 16 positions of a track.
    std::array<int, 16> CopyST{};

    int layer() const { return m_layer; }
    // Makes `base` the layer or voice that the functions write; a change of
    // layer discards the undo stack.
    void setLayer(int base);

    // Fills the range with chord `chord` (0-8) built on the range's first
    // step: step i = root + 2 x offset[(i - from) mod n].
    void ApplyChord(int chord);
    // Applies a function code; a code outside the table changes no step.
    void ApplyFunction(int code);
    // Holds value within step index's limits and writes it into LayerID.
    void ChangeStep(int index, int value);

    // Writes the newest undo item back (all 16 steps of its track) and
    // removes it. False when there was nothing to undo.
    bool Undo();
    // True while the undo stack holds an item.
    static bool canUndo();

    void seedRandom(std::uint32_t seed) { m_random.seed(seed); }

private:
    std::array<int, 16> pushUndo(int track);
    int draw(int highest);

    int m_layer = 0;
    std::mt19937 m_random;
};
