#pragma once

// The editor's displays that the parameter and step roads refresh, reached
// through view interfaces (a Views::Registration). With none registered the
// road's refresh does nothing; the store and the send happen all the same.
// Every method is called after the byte is in the edit buffer and before
// anything is sent; none of them may write a record or send.

// The parameter page: the panels of program, combo and multi mode. The road
// calls the member of the current mode while Declarations::Panel_Mode is 0,
// with its own three arguments unchanged (part, parameter number, value).
struct ParameterPanelsView
{
    virtual ~ParameterPanelsView() = default;
    virtual void P_Parameter(int part, int number, int value) = 0;
    virtual void C_Parameter(int part, int number, int value) = 0;
    virtual void M_Parameter(int part, int number, int value) = 0;
};

// The sequencer page's own voice panel and status label: the same family for
// any other Panel_Mode (the page is shown).
struct SequencerPanelView
{
    virtual ~SequencerPanelView() = default;
    virtual void PS_Parameter(int part, int number, int value) = 0;
    virtual void CS_Parameter(int part, int number, int value) = 0;
    virtual void MS_Parameter(int part, int number, int value) = 0;
};

// The link flags (Program_Module::SyncV) that make an edit of one layer or
// voice reach the linked ones too: every LED that shows them (the panels',
// the sequencer page's) follows a change.
struct LinkFlagsView
{
    static constexpr bool severalListeners = true;
    virtual ~LinkFlagsView() = default;
    virtual void linkFlagsChanged() = 0;
};

// The sequencer page itself (its tracks and knobs), shown or not.
struct SequencerPageView
{
    virtual ~SequencerPageView() = default;
    // Layer offset 100-183 of the layer or voice at `base` changed. The page
    // acts only when base is the layer or voice it shows (Layer_ID): 101, 102,
    // 105, 106 and 107-110 on its own controls, a step (120-183) handed to
    // Program_Module::SEQ_Parameter (base, offset - 120, value).
    virtual void Display_Voice(int offset, int value, int base) = 0;
    // Step 0-63 changed: redraw position step mod 16 of track step div 16
    // from Seq_Module::SEQ_PARM.
    virtual void Set_SeqSlider(int step) = 0;
};
