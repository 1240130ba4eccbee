#pragma once

// The combo bank manager and librarian, "Rodev Combo Bank Manager": the one
// combo bank on the left, the combo library on the right (BankManager.h).

#include "BankManager.h"

class CBANK final : public BankManager<ComboShelf>
{
    Q_OBJECT
public:
    // The one window: created, opened and shown on first use.
    static CBANK *accessor();
    // The window if it exists, else null.
    static CBANK *current();
    // Registers the window's opener with the command router (code 501 in
    // combo mode) and what the window follows while it exists.
    static void install();
    // True while the application quits, so that closing really closes.
    static void setQuitting(bool quitting);

private:
    CBANK();
};
