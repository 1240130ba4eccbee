#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The sequencer state that the sequencer page, its track controls, the step
// value pop-up, the step entry window, the functions window and the templates
// share. Every layer or voice has four tracks of 16 steps; step index
// 16 x track + position (tracks 0-3, positions 0-15) is record byte
// 120 + index of the layer or voice, and parameter number base + 120 + index.
//
// Step values: 0-125 a note (two units a semitone) or a value for the track's
// destination, 126 reset ("RST"), 127 rest ("OFF", track 1 only).
namespace Seq_Module {

constexpr int Steps = 64;
constexpr int Tracks = 4;
constexpr int TrackSteps = 16;
constexpr int FirstStepOffset = 120;
constexpr int HighestValue = 125;
constexpr int ResetValue = 126;
constexpr int RestValue = 127;

// The step values of the layer or voice that the sequencer page shows, kept
// equal to the record because every step write takes the one step road
// (Program_Module::SEQ_Parameter).
extern std::array<int, Steps> SEQ_PARM;

// The sequence templates, in list order; none until the list is first filled
// (from a bank, a file, "Add") or cleared. An item is 82 bytes: the source
// program's 16 name bytes as stored, the 64 step values in index order, its
// layer A's tempo byte and clock-divide byte.
constexpr int TemplateSize = 82;
constexpr int TemplateNameSize = 16;
constexpr int TemplateStepsAt = 16;
constexpr int TemplateTempoAt = 80;
constexpr int TemplateClockDivideAt = 81;
extern std::optional<QList<QByteArray>> SEQ_COL;

// The functions window's track (0-3) and range (first and last step, 0-15);
// SeqFunTo 0 means no range was set yet. They outlive the window.
extern int SeqFunSeq;
extern int SeqFunFrom;
extern int SeqFunTo;

// The functions window's undo stack, newest last; none until the first push,
// discarded when the window closes. An item is 17 bytes: the track, then the
// values of its steps 0-15 as they were before the change.
constexpr int UndoItemSize = 1 + TrackSteps;
extern std::optional<QList<QByteArray>> SeqFunUndo;

// The undo history belongs to the sound it was made on. Called wherever
// another sound takes the edit buffer (a dump received into it, a sound
// loaded, pasted, selected or morphed into it, a mode switch): drops the
// history, and tells the functions window (FunctionsHistoryView) when there
// was one, so that an undo never writes one sound's track into another.
void dropFunctionsHistory();

// Module initialiser: every step 0, no templates, no undo stack, track and
// range 0.
void initialize();

// True for the six layer and voice bases: 0 and 200 (program layers A, B),
// 0x200, 0x300, 0x400, 0x500 (combo voices 1-4).
bool isLayerBase(int base);

// The limits of step index 0-63, from the catalogue (sp_min and sp_max at
// 120 + index): 0-127 on track 1, 0-126 on tracks 2-4, whatever the layer.
int stepTop(int index);
int stepBottom(int index);
// The value held within the step's limits (the top tested first).
int clampStep(int index, int value);

// The byte at layer offset 0-199 of the layer or voice at base in the edit
// buffers (program layers in the current part's buffer, combo voices in the
// combo edit buffer), or -1 when there is none.
int layerByte(int base, int offset);
// The byte of step index 0-63 of the layer or voice at base, or -1.
int storedStep(int base, int index);

// Reloads SEQ_PARM from the layer or voice at base; false (and nothing
// changed) for any other base.
bool loadSteps(int base);

// Writes step index through the one step road, held within the step's own
// limits first: what the sequencer's windows write, whatever the window.
void writeStep(int base, int index, int value);

// What a step value reads as wherever a step is shown: 0-125 the number, or
// with asNote the step name (Declarations::seqStepName: "C0" ... "D5+"); 126
// "RST" (reset) and 127 "OFF" (rest) either way; nothing for any other value.
QString stepCaption(int value, bool asNote);

// True for the track destinations that drive an oscillator's pitch (1 "Osc 1
// Freq", 2 "Osc 2 Freq", 3 "Osc All Freq"): such a track shows note names.
bool isPitchDestination(int destination);

} // namespace Seq_Module

// Registered by the sequencer functions window while it is open.
struct FunctionsHistoryView
{
    virtual ~FunctionsHistoryView() = default;
    // Its undo history was dropped: there is nothing left to undo.
    virtual void functionsHistoryDropped() = 0;
};

namespace Declaration_Module {

// 1 from the functions window's open to its close, else 0.
extern int SeqFun_Win;
// How a drag edits the tracks: 0 "Sliders" (the pressed step), 1 "Pen" (the
// step under the pointer).
extern int GrMode;

} // namespace Declaration_Module
