#pragma once

// The Top Offspring stores: the kids (and other sounds) that the user keeps
// from the genetics window, Declaration_Module::TopPKids / TopCKids with
// their counts. Entries are copies made when they were appended; they live
// for the run.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QString>

namespace Genetics {

enum class TopAppend {
    Appended,
    Invalid, // not a complete record: nothing changes
    Full,    // every slot in use: nothing changes
};

// Appends a copy of the record to its store, checking validity and the
// store's limit first.
TopAppend AddToTopOfP(Rodev_program &program);
TopAppend AddToTopOfC(Rodev_Combo &combo);

// Empties the store of that mode (48 programs, 49 combos); multi mode
// changes nothing. The entries stay in place; later appends replace them.
void clearTop(int mode);

// What the user is told when a store is full.
QString topFullMessage();

} // namespace Genetics
