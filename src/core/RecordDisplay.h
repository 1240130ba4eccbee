#pragma once

class Rodev_program;
class Rodev_Combo;

// A record shown: registered by every window that shows a whole record at
// once (the bank browser's LCD with the editor's panels; snapshots, genetics
// and the like): Rodev_program::Display and Rodev_Combo::Display hand each of
// them the edit buffer whose contents were just replaced. A view sets GONOT
// while it refreshes, so that nothing it touches is sent.
struct RecordDisplayView
{
    static constexpr bool severalListeners = true;
    virtual ~RecordDisplayView() = default;
    virtual void displayProgram(Rodev_program &program) = 0;
    virtual void displayCombo(Rodev_Combo &combo) = 0;
};

// The editor panels' share of showing a whole record (the parameter page or
// the sequencer page), registered by the editor window. The bank browser's
// display calls it with GONOT set, only when the record's kind is the one
// being edited.
struct EditorRecordDisplayView
{
    virtual ~EditorRecordDisplayView() = default;
    virtual void displayProgramPanels(Rodev_program &program) = 0;
    virtual void displayComboPanels(Rodev_Combo &combo) = 0;
};
