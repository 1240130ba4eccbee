/*
 * Hands the record itself, by reference, to the registered RecordDisplayView listeners, through a
 * separate call for each kind.
 */
#include "RecordDisplay.h"

#include "Rodev_Combo.h"
#include "Rodev_program.h"
#include "ViewRegistry.h"

void Rodev_program::Display()
{
    Views::notify<RecordDisplayView>([this](RecordDisplayView &view) { view.displayProgram(*this); });
}

void Rodev_Combo::Display()
{
    Views::notify<RecordDisplayView>([this](RecordDisplayView &view) { view.displayCombo(*this); });
}
