#pragma once

class Rodev_program;
class Rodev_Combo;

// Registered by whoever shows a whole record at once (the bank browser's LCD
// and the editor's panels): Rodev_program::Display and Rodev_Combo::Display
// hand it the edit buffer whose contents were just replaced. The view sets
// GONOT while it refreshes, so that nothing it touches is sent.
struct RecordDisplayView
{
    virtual ~RecordDisplayView() = default;
    virtual void displayProgram(Rodev_program &program) = 0;
    virtual void displayCombo(Rodev_Combo &combo) = 0;
};
