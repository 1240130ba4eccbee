#pragma once

// Where a stored program or combo lives, named by the short code that every
// window uses:
//   "BN" a program bank slot (bank 0-3, slot 0-127), "CN" a combo bank slot
//   (bank 0, slot 0-127), "LL" / "LC" a program / combo library entry (the
//   shown category, index), "SNP" / "SNC" a program / combo snapshot (0,
//   index), "PHP" / "PHC" a program / combo phantom bank slot (phantom bank
//   0-99, slot 0-127), "ED" / "CD" the current part's program edit buffer /
//   the combo edit buffer (0, 0).
//
// Bank slots, edit buffers and library entries are always there. Snapshots
// and phantom banks are kept by their own windows, which register as the
// owner of their codes; a library's window registers to show renamed
// entries. Until an owner is registered, its places hold nothing.

#include "Rodev_Combo.h"
#include "Rodev_program.h"

#include <QString>

// The rename dialog (renwin), registered by the dialog: fills itself with the
// record's name and category and shows itself; on OK it writes the new name
// (and category) into the place that `source`, bank and slot name.
struct RenameDialogView
{
    virtual ~RenameDialogView() = default;
    virtual void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) = 0;
    virtual void Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &source) = 0;
};

// The window that keeps or shows the sounds of one place code.
struct SoundPlaceOwner
{
    virtual ~SoundPlaceOwner() = default;
    // The sound at (bank, slot), or null when there is none. Owners of
    // program places answer program(), of combo places combo().
    virtual ProgramRef program(int bank, int slot);
    virtual ComboRef combo(int bank, int slot);
    // The rename dialog wrote a new name (and, for places that keep one, the
    // category) into the sound at (bank, slot); `typedName` is the name as
    // the user typed it. The owner shows it (the row of its list).
    virtual void renamed(int bank, int slot, const QString &typedName);
};

namespace SoundPlaces {

// Registers an owner for a place code while it lives. A code has one owner:
// a second registration while the first lives is refused (active() false).
class Registration
{
public:
    Registration(const QString &code, SoundPlaceOwner *owner);
    ~Registration();
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;
    bool active() const { return m_active; }

private:
    QString m_code;
    bool m_active = false;
};

// The owner registered for the code, or null.
SoundPlaceOwner *owner(const QString &code);

// The sound of a place whose owner keeps it ("SNP", "SNC", "PHP", "PHC"), or
// null when no owner is registered or it has none there.
ProgramRef ownedProgram(const QString &code, int bank, int slot);
ComboRef ownedCombo(const QString &code, int bank, int slot);

} // namespace SoundPlaces
