#pragma once

// The program bank manager and librarian, "Rodev Program Bank Manager": one
// of the four program banks on the left, chosen by the bank buttons, the
// program library on the right (BankManager.h).

#include "BankManager.h"

class MBANK final : public BankManager<ProgramShelf>
{
    Q_OBJECT
public:
    // The one window: created, opened and shown on first use.
    static MBANK *accessor();
    // The window if it exists, else null.
    static MBANK *current();
    // Registers the window's opener with the command router (code 501 in
    // program mode) and what the window follows while it exists.
    static void install();
    // True while the application quits, so that closing really closes.
    static void setQuitting(bool quitting);

private:
    MBANK();
};
